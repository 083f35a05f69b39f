/*
 * Builds a modal, frameless challenge prompt that shows two player names around "vs" and offers
 * three answers. The constructor lays out the labels and buttons, wires each answer to a dialog
 * result and translates the dialog. It then moves each long answer's text into a wrapping label
 * inside its button and keeps the send text with its "%s". setPlayers must run after construction:
 * it decodes both names and writes the challenged name into that kept text, so calling it again
 * replaces the name instead of adding to it.
 */
#include "dialogs/challenge_dialog.h"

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

constexpr QSize kDesignedSize{560, 420};

}  // namespace

TfrmHerausforderung::TfrmHerausforderung(const TzvLan* lan, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmHerausforderung"));
    setWindowTitle(QStringLiteral("Herausforderung"));
    setModal(true);
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* layout = LayOutFramelessDialog(*this, kDesignedSize);

    QFont large = font();
    large.setPixelSize(metrics.captionText + 4);
    large.setBold(true);
    auto addLabel = [&](const char* name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        return label;
    };
    // The stretches above and below the names keep them centred in the room the buttons leave.
    layout->addStretch(1);
    lPlayer1_ = addLabel("lPlayer1", {});
    addLabel("lVs", QStringLiteral("vs"));
    lPlayer2_ = addLabel("lPlayer2", {});
    for (QLabel* l : {lPlayer1_, lPlayer2_}) l->setFont(large);
    layout->addStretch(1);

    auto addButton = [&](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // One and a half touch heights, e.g. 60 pixels for a touch height of 40, leaves room for
        // an answer that wraps onto two lines.
        button->setMinimumHeight(metrics.touch + metrics.touch / 2);
        // Long answers wrap inside the button instead of widening the dialog.
        auto* inner = new QLabel(text, button);
        inner->setObjectName(QString());
        inner->setWordWrap(true);
        inner->setAlignment(Qt::AlignCenter);
        // Presses pass through the label to the button, so the whole button area still clicks.
        inner->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* innerLayout = new QVBoxLayout(button);
        innerLayout->setContentsMargins(metrics.spacing, 2, metrics.spacing, 2);
        innerLayout->addWidget(inner);
        layout->addWidget(button);
        return button;
    };
    QPushButton* btnStart = addButton("btnStart", QStringLiteral("Beide Spieler sind anwesend und das Spiel kann sofort gestartet werden"));
    btnSend_ = addButton("btnSend", QString::fromUtf8("Spieler \"%s\" ist nicht anwesend, eine Aufforderung wird gesendet."));
    QPushButton* btnAbort = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnAbort->setMinimumHeight(metrics.touch);
    layout->addWidget(btnAbort);

    // Start ends the dialog with kStart (1) and send with kSend (6); abort rejects, which gives 0.
    connect(btnStart, &QPushButton::clicked, this, [this] { done(kStart); });
    connect(btnSend_, &QPushButton::clicked, this, [this] { done(kSend); });
    connect(btnAbort, &QPushButton::clicked, this, &QDialog::reject);

    if (lan) TranslateQtDialog(*lan, *this);
    // The buttons show their texts through the wrapping label inside them.
    sendText_ = btnSend_->text();
    for (QPushButton* b : {btnStart, btnSend_}) {
        // findChild finds the wrapping label made in addButton, the only label child of the
        // button. The button's own text is then emptied so it is not drawn twice, while the
        // accessible name keeps it.
        b->findChild<QLabel*>()->setText(b->text());
        b->setAccessibleName(b->text());
        b->setText(QString());
    }
}

void TfrmHerausforderung::setPlayers(const std::string& challenger, const std::string& challenged) {
    lPlayer1_->setText(fromCp1252(challenger));
    lPlayer2_->setText(fromCp1252(challenged));
    QString send = sendText_;
    // Every "%s" becomes the challenged name as the label shows it. The result goes both to the
    // visible inner label and to the accessible name.
    send.replace(QStringLiteral("%s"), lPlayer2_->text());
    btnSend_->setAccessibleName(send);
    btnSend_->findChild<QLabel*>()->setText(send);
}

}  // namespace rz
