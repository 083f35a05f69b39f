#pragma once

#include <QLabel>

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

}  // namespace rz
