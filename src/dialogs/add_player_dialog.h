#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialogs/properties_rules.h"
#include "dialogs/properties_widgets.h"

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace rz {

class ContactStore;
class TzvLan;

struct AddPlayerDependencies {
    const TzvLan* lan = nullptr;       // the sort lists' texts and the dialog's section
    ContactStore* contacts = nullptr;  // thumbnails; none without
    QImage defaultPicture;             // "dgDefaultUser", drawn under every thumbnail
};

// The player choice of a running tournament (`TfrmAddPlayer`): an information text, the
// count of places still free, a multi-selection list of player entries drawn as in the
// properties dialog, its sort key and direction, "Einfügen" and "Abbrechen".
//
// "Einfügen" is enabled, after every change of the selection, when the selected entries fit
// into the free places (the count then shows the places left, never below 0), or, with the
// count hidden, when exactly one entry is selected.
//
// Object names: "frmAddPlayer", "lInfo", "lFree", "pnlCount", "lCount", "lSortLeft",
// "cbSortLeft", "cbSortLeftAsc", "ovActive", "btnOK", "btnAbort".
class TfrmAddPlayer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddPlayer(AddPlayerDependencies deps, QWidget* parent = nullptr);
    ~TfrmAddPlayer() override;

    // Texts are Windows-1252 bytes.
    void setCaption(const std::string& caption);
    void setInfo(const std::string& text);
    void setOkText(const std::string& text);
    // Shows the count of free places (the bye-filling use).
    void setFreePlaces(int places);
    // Hides the count and its frame: exactly one entry is then to be chosen.
    void hideCount();
    // The entries offered, shown sorted by the current key and direction.
    void setEntries(const std::vector<TExtInfo>& entries);
    // The dialog's top left corner on the program's screen; centred when not set.
    void setPlacement(std::optional<QPoint> topLeft) { placement_ = topLeft; }

    // The contact numbers of the selected entries, in list order.
    std::vector<int> selectedIds() const;
    // The contact numbers of all entries, in list order.
    std::vector<int> listedIds() const;
    int freePlaces() const { return freePlaces_; }
    bool countShown() const { return countShown_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();
    void SortList();
    const TExtInfo* entry(int id) const;
    const QImage* thumbnail(int id);
    QString text(int n) const;

    AddPlayerDependencies deps_;
    QLabel* lInfo_ = nullptr;
    QLabel* lFree_ = nullptr;
    QFrame* pnlCount_ = nullptr;
    QLabel* lCount_ = nullptr;
    QComboBox* cbSortLeft_ = nullptr;
    QComboBox* cbSortLeftAsc_ = nullptr;
    QListWidget* ovActive_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnAbort_ = nullptr;
    int freePlaces_ = 0;  // the count's tag
    bool countShown_ = true;
    std::optional<QPoint> placement_;
    std::unordered_map<int, TExtInfo> entries_;
    ThumbnailCache thumbnails_{nullptr};
};

}  // namespace rz
