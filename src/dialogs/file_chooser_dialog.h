#pragma once

#include <QDialog>
#include <QString>

#include <string>

#include "dialogs/small_modal.h"

class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace rz {

// The option flags of the simple file chooser.
namespace select_file {
constexpr int kFolders = 1;      // folders listed too; double-clicking one lists it
constexpr int kThumbnails = 2;   // picture thumbnails instead of icons, taller entries
constexpr int kLevelUp = 4;      // a "One Level Up" button
constexpr int kPathBar = 8;      // a clickable path bar above the list
constexpr int kShellIcons = 16;  // the desktop's file icons
}  // namespace select_file

// The simple file chooser: the caption shows the listed folder; the list holds the files whose
// extension (lower-cased, with its dot) occurs anywhere in the filter text, in the order the
// file system returns them. A double click on a file, or OK, closes with OK; the chosen path
// is the folder followed by the selected entry's name (none without a selection). Names the
// program's code page cannot hold are not offered.
//
// Object names: "lvFiles", "btnUp", "pnlPath" (its buttons "btnPath0", "btnPath1", ...),
// "btnOK", "btnCancel". Each row keeps whether it is a folder under Qt::UserRole.
class TfrmDlgSelectFile : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFolderRole = Qt::UserRole;

    // An empty folder means the root folder; "|" is appended to the filter.
    TfrmDlgSelectFile(const QString& folder, const QString& filter, int flags, QWidget* parent = nullptr);

    // Always ends in "/".
    QString folder() const { return folder_; }
    QString filter() const { return filter_; }
    void listFolder(const QString& folder);
    // The parent folder; nothing at the root.
    void levelUp();
    // The listed names, in list order.
    QStringList entries() const;
    // Selects the entry with this name; false when it is not listed.
    bool selectEntry(const QString& name);
    // As a double click on the entry.
    void activateEntry(const QString& name);
    // The folder followed by the selected entry's name; empty without a selection.
    QString chosenPath() const;

private:
    void activate(QListWidgetItem* item);
    void fillPathBar();
    bool matchesFilter(const QString& fileName) const;

    QString folder_;
    QString filter_;
    int flags_;
    QListWidget* list_;
    QPushButton* up_ = nullptr;
    QWidget* pathBar_ = nullptr;
    QHBoxLayout* pathLayout_ = nullptr;
};

// File choice: returns the modal result; on OK with an entry selected, path is the folder
// followed by the entry's name (Windows-1252 bytes), otherwise path is left as it was.
int FileChoice(QWidget* owner, const std::string& folder, const std::string& filter, int flags, std::string& path,
               const ModalRunner& runner = ExecRunner());

}  // namespace rz
