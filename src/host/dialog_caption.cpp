/*
 * Implements a caption label that follows its dialog's window title and draws it elided to its own
 * width. It also provides a helper that fits a frameless dialog to the screen and starts its
 * layout with that caption.
 */
#include "host/dialog_caption.h"
#include "host/theme.h"
#include <QVBoxLayout>
#include <QDialog>

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace rz {

DialogCaption::DialogCaption(QWidget& dialog, Qt::TextElideMode elide) : QLabel(&dialog), elide_(elide) {
    setObjectName(QStringLiteral("lCaption"));
    setTextFormat(Qt::PlainText);
    // The title is shown once here and then again on every windowTitleChanged, so later title
    // changes reach the caption.
    showTitle(dialog.windowTitle());
    connect(&dialog, &QWidget::windowTitleChanged, this, &DialogCaption::showTitle);
}

QSize DialogCaption::minimumSizeHint() const {
    const QSize hint = QLabel::minimumSizeHint();
    // The minimum width is capped at 40 pixels, so a long title cannot force a wide dialog;
    // paintEvent elides what does not fit.
    return {std::min(hint.width(), 40), hint.height()};
}

void DialogCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), elide_, area.width());
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

void DialogCaption::showTitle(const QString& title) {
    setText(title);
    // An empty caption takes no room.
    setVisible(!title.isEmpty());
}

QVBoxLayout* LayOutFramelessDialog(QDialog& dialog, QSize designedSize) {
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    // Room is the screen less one margin on each side; a 800x480 screen with margin 10 gives at
    // most 780x460.
    const QSize room = metrics.screen - QSize(2 * metrics.margin, 2 * metrics.margin);
    dialog.setFixedSize(std::min(designedSize.width(), room.width()), std::min(designedSize.height(), room.height()));
    auto* layout = new QVBoxLayout(&dialog);
    // The top margin is half of the others.
    layout->setContentsMargins(metrics.margin, metrics.margin / 2, metrics.margin, metrics.margin);
    layout->setSpacing(metrics.spacing);
    layout->addWidget(new DialogCaption(dialog));
    return layout;
}

}  // namespace rz
