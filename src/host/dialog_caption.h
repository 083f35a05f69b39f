#pragma once

#include <QLabel>
#include <QSize>

class QDialog;
class QVBoxLayout;

namespace rz {

// The caption line of a frameless dialog, which has no title bar to show its window title:
// a label named "lCaption" that always shows the dialog's window title, so translating or
// changing the title changes the caption too. A caption wider than the dialog is drawn
// elided (at the end given) instead of widening the dialog; text() stays the whole title.
class DialogCaption : public QLabel {
    Q_OBJECT
public:
    explicit DialogCaption(QWidget& dialog, Qt::TextElideMode elide = Qt::ElideRight);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showTitle(const QString& title);

    Qt::TextElideMode elide_;
};

// Lays out a frameless touch dialog: its designed size, shrunk to fit the program's screen
// with a margin, and a vertical layout in the theme's margins and spacing that starts with the
// dialog's caption line. Returns the layout for the dialog's own rows.
QVBoxLayout* LayOutFramelessDialog(QDialog& dialog, QSize designedSize);

}  // namespace rz
