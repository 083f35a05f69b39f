#include "host/screen_area.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace rz {

namespace {

std::function<QRect()>& areaSource() {
    static std::function<QRect()> source;
    return source;
}

// Centres each dialog window just before it is mapped; the Show event comes after the
// dialog's own placement next to its parent, so this placement wins.
class DialogCentring : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && qobject_cast<QDialog*>(widget) != nullptr) CentreOnProgramScreen(*widget);
        }
        return false;
    }
};

}  // namespace

void SetProgramScreenArea(std::function<QRect()> area) { areaSource() = std::move(area); }

QRect ProgramScreenArea() {
    if (areaSource()) {
        const QRect area = areaSource()();
        if (area.isValid()) return area;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
    return QRect(0, 0, 800, 600);
}

void CentreOnProgramScreen(QWidget& window) {
    const QRect area = ProgramScreenArea();
    // A window's position is that of its frame, decoration included.
    const QRect frame = window.frameGeometry();
    int left = area.left() + (area.width() - frame.width()) / 2;
    int top = area.top() + (area.height() - frame.height()) / 2;
    left = std::max(left, area.left());
    top = std::max(top, area.top());
    window.move(left, top);
}

void CentreDialogsOnProgramScreen(QApplication& app) {
    const QString name = QStringLiteral("rzDialogCentring");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* centring = new DialogCentring(&app);
    centring->setObjectName(name);
    app.installEventFilter(centring);
}

}  // namespace rz
