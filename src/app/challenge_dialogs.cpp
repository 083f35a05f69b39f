/*
 * Shows the ladder's challenge dialogs with Qt. AskChallenge maps the exit code of
 * TfrmHerausforderung to an answer, ChooseRequester builds TfrmChallengeMsg from the language, the
 * contacts and a default picture and returns the chosen contact, and AskPlayRecorded asks a yes/no
 * question through the dialog host.
 */
#include "app/challenge_dialogs.h"

#include <QImage>

#include "app/tdata.h"
#include "dialogs/challenge_dialog.h"
#include "dialogs/challenge_message_dialog.h"
#include "host/dialog_host.h"
#include "host/message_box.h"

namespace rz {

namespace {

// The request list as the choice of a guest challenger: its caption and both answers.
constexpr int kGuestCaption = 70, kGuestOther = 71, kGuestOk = 72;

}  // namespace

ChallengeAnswer QtChallengeDialogs::AskChallenge(const std::string& challenger, const std::string& challenged) {
    TfrmHerausforderung dialog(&d_.lan);
    dialog.setPlayers(challenger, challenged);
    // Any exit code other than kStart or kSend, closing the dialog included, gives Cancel.
    switch (dialog.exec()) {
        case TfrmHerausforderung::kStart: return ChallengeAnswer::BothPresent;
        case TfrmHerausforderung::kSend: return ChallengeAnswer::SendRequest;
        default: return ChallengeAnswer::Cancel;
    }
}

bool QtChallengeDialogs::ChooseRequester(const ChallengeRequestChoice& choice, int& chosen) {
    ChallengeMessageDependencies deps;
    deps.lan = &d_.lan;
    deps.contacts = d_.contacts.get();
    // The picture path is the dat folder joined directly to the file name, with no separator
    // added.
    deps.defaultPicture = QImage(QString::fromStdString(d_.folders.dat + "dgDefaultUser.png"));
    TfrmChallengeMsg dialog(std::move(deps));
    // Only a guest choice replaces the caption and both button texts with language texts 70 to 72.
    if (choice.guest) {
        dialog.setCaption(d_.lan.text(kGuestCaption));
        dialog.setOtherText(d_.lan.text(kGuestOther));
        dialog.setOkText(d_.lan.text(kGuestOk));
    }
    dialog.setEntries(choice.entries);
    // An accepted dialog whose selected id is zero or less also counts as no choice; `chosen` is
    // left untouched whenever false is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedId() <= 0) return false;
    chosen = dialog.selectedId();
    return true;
}

bool QtChallengeDialogs::AskPlayRecorded(const std::string& caption, const std::string& message,
                                         const std::string& description) {
    return host_.Question(caption, message, description, kButtonsYesNo, static_cast<int>(MessageIcon::Question)) ==
           mr::Yes;
}

}  // namespace rz
