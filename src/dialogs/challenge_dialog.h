#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace rz {

class TzvLan;

// The challenge of a pair picked on the ladder (`TfrmHerausforderung`): both names with "vs"
// between them and three answers: both players are here and play now (result 1), the
// challenged player is absent and a request is sent (result 6), or cancel (result 0).
//
// Object names: "frmHerausforderung", "lPlayer1", "lVs", "lPlayer2", "btnStart", "btnSend",
// "btnAbort".
class TfrmHerausforderung : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStart = 1;
    static constexpr int kSend = 6;

    explicit TfrmHerausforderung(const TzvLan* lan, QWidget* parent = nullptr);
    // Names are Windows-1252 bytes; the send button names the challenged player.
    void setPlayers(const std::string& challenger, const std::string& challenged);

private:
    QLabel* lPlayer1_ = nullptr;
    QLabel* lPlayer2_ = nullptr;
    QPushButton* btnSend_ = nullptr;
    QString sendText_;  // the translated send text with its "%s"
};

}  // namespace rz
