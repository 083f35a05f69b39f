/*
 * Records a hot key in a read-only text field. Each key press is turned into a ShortCut by
 * ShortCutFromQt, and setHotKey keeps the stored value and the shown text from shortCutToText in
 * step. Events are intercepted before QLineEdit handles them, so that Tab is recorded like any
 * other key instead of moving focus.
 */
#include "dialogs/hot_key_edit.h"

#include <QKeyEvent>

#include "dialogs/key_mapping.h"
#include "host/qt_text.h"

namespace rz {

HotKeyEdit::HotKeyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void HotKeyEdit::setHotKey(ShortCut hotKey) {
    hotKey_ = hotKey;
    setText(fromCp1252(shortCutToText(hotKey)));
}

bool HotKeyEdit::event(QEvent* event) {
    // Tab and Backtab are keys like any other here, not a move to the next field.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // Returning true ends handling here, so neither QLineEdit nor focus navigation sees the
        // key.
        return true;
    }
    return QLineEdit::event(event);
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Pressing only a modifier records nothing, so holding Ctrl before F4 ends up as Ctrl+F4.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) return;
    // The keypad bit is ignored, so any unmodified Backspace clears the field; Ctrl+Backspace is
    // recorded as a hot key instead.
    if (key == Qt::Key_Backspace && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        setHotKey({});
        return;
    }
    const ShortCut recorded = ShortCutFromQt(key, event->modifiers());
    // A key with no mapping leaves the previous hot key in place.
    if (!recorded.isNone()) setHotKey(recorded);
}

}  // namespace rz
