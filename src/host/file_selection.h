#pragma once

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace rz {

// The touch file selection: a title, the current folder, one big row per sub-folder and
// per file whose name ends in one of the extensions asked for, and the buttons "btnUp"
// (parent folder), "btnOK" and "btnCancel". Touching a folder opens it; touching a file
// selects it, touching it twice (or OK) chooses it. Hidden entries and names that the
// program's code page cannot hold are not offered.
//
// Object names: "lTitle", "lFolder", "lvFiles", "btnUp", "btnOK", "btnCancel". Every row
// keeps its absolute path under Qt::UserRole and whether it is a folder under
// Qt::UserRole + 1.
class TfrmFileSelection : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kFolderRole = Qt::UserRole + 1;

    // initialName may name a folder (opened) or a file (its folder opened, the file
    // selected); when it names neither, the home folder is opened.
    TfrmFileSelection(const QString& title, const QString& initialName, std::string_view extensionList,
                      int languageIndex, QWidget* parent = nullptr);

    QString folder() const { return folder_; }
    void openFolder(const QString& folder);
    // The absolute path of the chosen file; empty until one is chosen.
    QString chosenName() const { return chosen_; }

private:
    void fill();
    void rowTouched(QListWidgetItem* item);
    void rowActivated(QListWidgetItem* item);
    void chooseSelected();
    void updateOk();

    std::vector<std::string> extensions_;
    QString folder_;
    QString chosen_;
    QLabel* title_;
    QLabel* folderLabel_;
    QListWidget* list_;
    QPushButton* up_;
    QPushButton* ok_;
};

// Shows the file selection modally. Returns 1 when a file was chosen, with its absolute
// path (Windows-1252 bytes) in name; 0 otherwise, name left as it was. The flags of the
// callers (33 picture selection, 1 contact import) change nothing here.
int ShowFileSelection(std::string_view title, std::string& name, std::string_view extensionList, int flags,
                      int languageIndex, QWidget* parent = nullptr);

}  // namespace rz
