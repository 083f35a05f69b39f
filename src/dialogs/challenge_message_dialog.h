#pragma once

#include <QDialog>
#include <QImage>

#include <string>
#include <unordered_map>
#include <vector>

#include "dialogs/properties_rules.h"
#include "dialogs/properties_widgets.h"

class QListWidget;
class QPushButton;

namespace rz {

class ContactStore;
class TzvLan;

struct ChallengeMessageDependencies {
    const TzvLan* lan = nullptr;
    ContactStore* contacts = nullptr;  // thumbnails; none without
    QImage defaultPicture;             // drawn under every thumbnail
};

// The players who asked to challenge the picked player, or the contacts who may enter as a
// guest (`TfrmChallengeMsg`): a single-selection list of player entries, "Anderer
// Gegenspieler" (closes without a choice) and "Spiel annehmen" (closes with OK, enabled only
// while an entry is selected; a double press on an entry acts as it).
//
// Object names: "frmChallengeMsg", "ovPlayer", "btnOther", "btnOK".
class TfrmChallengeMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChallengeMsg(ChallengeMessageDependencies deps, QWidget* parent = nullptr);
    ~TfrmChallengeMsg() override;

    // Texts are Windows-1252 bytes.
    void setCaption(const std::string& caption);
    void setOtherText(const std::string& text);
    void setOkText(const std::string& text);
    void setEntries(const std::vector<TExtInfo>& entries);
    // The selected contact number, 0 when none is selected.
    int selectedId() const;

private:
    const TExtInfo* entry(int id) const;

    ChallengeMessageDependencies deps_;
    QListWidget* ovPlayer_ = nullptr;
    QPushButton* btnOther_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    std::unordered_map<int, TExtInfo> entries_;
    ThumbnailCache thumbnails_{nullptr};
};

}  // namespace rz
