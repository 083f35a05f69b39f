#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace rz {

class TzvLan;

// Asks whether the result of a finished match is to be swapped: the match, both players with
// the one who won marked, and "Sieger tauschen" (closes with OK) or "Abbrechen".
//
// Object names: "frmCorrection", "lblMatch", "lblPlayer1", "lblPlayer2", "lblWinnerTitle",
// "lblWinner", "btnSwap", "btnCancel".
class TfrmCorrection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCorrection(const TzvLan* lan, QWidget* parent = nullptr);
    ~TfrmCorrection() override;

    // Texts are Windows-1252 bytes. `winnerSide` 1 or 2.
    void setMatch(const std::string& text);
    void setPlayers(const std::string& player1, const std::string& player2, int winnerSide);

private:
    QLabel* lblMatch_ = nullptr;
    QLabel* lblPlayer1_ = nullptr;
    QLabel* lblPlayer2_ = nullptr;
    QLabel* lblWinner_ = nullptr;
    QPushButton* btnSwap_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

}  // namespace rz
