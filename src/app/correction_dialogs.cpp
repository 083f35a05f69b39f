/*
 * Runs the correction dialog modally with the prompt's match and players; accepting means swapping
 * the winner.
 */
#include "app/correction_dialogs.h"

#include "dialogs/correction_dialog.h"

namespace rz {

bool QtCorrectionDialogs::AskSwap(const CorrectionPrompt& prompt) {
    TfrmCorrection dialog(&lan_);
    dialog.setMatch(prompt.match);
    dialog.setPlayers(prompt.player1, prompt.player2, prompt.winnerSide);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rz
