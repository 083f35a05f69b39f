#pragma once

#include <QLineEdit>

#include "settings/shortcut.h"

namespace rz {

// A field that records a hot key: the next key press (with Shift, Ctrl and Alt) becomes the
// hot key and is shown as the settings store it ("Strg+F4"); Backspace alone clears it.
// Modifier keys pressed alone change nothing.
class HotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit HotKeyEdit(QWidget* parent = nullptr);

    ShortCut hotKey() const { return hotKey_; }
    void setHotKey(ShortCut hotKey);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    ShortCut hotKey_;
};

}  // namespace rz
