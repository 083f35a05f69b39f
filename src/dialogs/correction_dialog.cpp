/*
 * Builds the frameless, modal dialog that asks whether a finished match's result is to be swapped,
 * and fills in its texts. The constructor lays out the match line, the two player names around a
 * ":" label, a winner row and two buttons, then applies the translation if one is given. The swap
 * button accepts the dialog and the cancel button rejects it, so the caller reads the decision
 * from the dialog's result. The setters take Windows-1252 bytes, convert them for display, and
 * mark the winner in bold.
 */
#include "dialogs/correction_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/small_translation.h"
#include "host/dialog_caption.h"
#include "host/qt_text.h"
#include "host/theme.h"

namespace rz {

namespace {

constexpr QSize kDesignedSize{520, 330};

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

TfrmCorrection::TfrmCorrection(const TzvLan* lan, QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmCorrection"));
    setWindowTitle(QStringLiteral("Ergebnis korrigieren"));
    setModal(true);
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* layout = LayOutFramelessDialog(*this, kDesignedSize);

    lblMatch_ = namedLabel(this, "lblMatch");
    lblMatch_->setWordWrap(true);
    layout->addWidget(lblMatch_);

    // Both players side by side, the winner's name in bold.
    auto* players = new QHBoxLayout;
    lblPlayer1_ = namedLabel(this, "lblPlayer1");
    lblPlayer2_ = namedLabel(this, "lblPlayer2");
    for (QLabel* l : {lblPlayer1_, lblPlayer2_}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setMinimumHeight(metrics.touch);
        players->addWidget(l, 1);
    }
    // The two player labels sit at positions 0 and 1, so inserting at 1 puts the ":" between them.
    players->insertWidget(1, namedLabel(this, "lblVersus", QStringLiteral(":")));
    layout->addLayout(players);

    auto* winner = new QHBoxLayout;
    winner->addWidget(namedLabel(this, "lblWinnerTitle", QStringLiteral("Sieger:")));
    lblWinner_ = namedLabel(this, "lblWinner");
    lblWinner_->setWordWrap(true);
    winner->addWidget(lblWinner_, 1);
    layout->addLayout(winner);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    btnSwap_ = new QPushButton(QStringLiteral("Sieger tauschen"), this);
    btnSwap_->setObjectName(QStringLiteral("btnSwap"));
    btnCancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    // A slip of the finger cancels: the swap is never the default.
    btnCancel_->setDefault(true);
    for (QPushButton* b : {btnSwap_, btnCancel_}) {
        b->setMinimumHeight(metrics.touch);
        buttons->addWidget(b, 1);
    }
    layout->addLayout(buttons);
    // Accepting means "swap"; Escape and the default cancel button both end in reject.
    connect(btnSwap_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last, after every child widget and object name exists; with a null lan the German texts
    // stay.
    if (lan) TranslateQtDialog(*lan, *this);
}

TfrmCorrection::~TfrmCorrection() = default;

void TfrmCorrection::setMatch(const std::string& text) { lblMatch_->setText(fromCp1252(text)); }

void TfrmCorrection::setPlayers(const std::string& player1, const std::string& player2, int winnerSide) {
    lblPlayer1_->setText(fromCp1252(player1));
    lblPlayer2_->setText(fromCp1252(player2));
    // The loser gets the plain dialog font back, so a winner marked by an earlier call loses its
    // bold.
    QFont bold = font();
    bold.setBold(true);
    lblPlayer1_->setFont(winnerSide == 1 ? bold : font());
    lblPlayer2_->setFont(winnerSide == 2 ? bold : font());
    // Any winnerSide other than 1 names player2 here.
    lblWinner_->setText(fromCp1252(winnerSide == 1 ? player1 : player2));
}

}  // namespace rz
