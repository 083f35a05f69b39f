/*
 * Turns a Qt key code and its modifier flags into the virtual key code and modifier bits that
 * ShortCut stores. Shift, Ctrl and Alt are copied bit by bit, and Meta is dropped. Letters, digits
 * and function keys are mapped by range, and the remaining keys by table. The keypad flag chooses
 * between numpad codes and main-keyboard codes.
 */
#include "dialogs/key_mapping.h"

namespace rz {

ShortCut ShortCutFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    ShortCut s;
    if (modifiers & Qt::ShiftModifier) s.modifiers |= ShortCut::ShiftModifier;
    if (modifiers & Qt::ControlModifier) s.modifiers |= ShortCut::ControlModifier;
    if (modifiers & Qt::AltModifier) s.modifiers |= ShortCut::AltModifier;
    const bool keypad = modifiers & Qt::KeypadModifier;
    // Qt's codes for A to Z are their capital-letter character codes and are stored unchanged.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        s.key = static_cast<std::uint16_t>(qtKey);
    } else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // Keypad digits are counted from Numpad0, so keypad 7 gives Numpad0 + 7. Main-row digits
        // keep Qt's code.
        s.key = static_cast<std::uint16_t>(keypad ? vk::Numpad0 + (qtKey - Qt::Key_0) : qtKey);
    } else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // Function keys are counted from F1, so Key_F5 gives F1 + 4.
        s.key = static_cast<std::uint16_t>(vk::F1 + (qtKey - Qt::Key_F1));
    } else {
        switch (qtKey) {
            case Qt::Key_Backspace: s.key = vk::Back; break;
            case Qt::Key_Tab: s.key = vk::Tab; break;
            case Qt::Key_Return:
            // The main Return key and the keypad Enter key give the same code.
            case Qt::Key_Enter: s.key = vk::Return; break;
            case Qt::Key_Escape: s.key = vk::Escape; break;
            case Qt::Key_Space: s.key = vk::Space; break;
            case Qt::Key_PageUp: s.key = vk::Prior; break;
            case Qt::Key_PageDown: s.key = vk::Next; break;
            case Qt::Key_End: s.key = vk::End; break;
            case Qt::Key_Home: s.key = vk::Home; break;
            case Qt::Key_Left: s.key = vk::Left; break;
            case Qt::Key_Up: s.key = vk::Up; break;
            case Qt::Key_Right: s.key = vk::Right; break;
            case Qt::Key_Down: s.key = vk::Down; break;
            case Qt::Key_Insert: s.key = vk::Insert; break;
            case Qt::Key_Delete: s.key = vk::Delete; break;
            case Qt::Key_Pause: s.key = vk::Pause; break;
            case Qt::Key_Print: s.key = vk::Snapshot; break;
            case Qt::Key_CapsLock: s.key = vk::Capital; break;
            case Qt::Key_NumLock: s.key = vk::NumLock; break;
            case Qt::Key_ScrollLock: s.key = vk::ScrollLock; break;
            case Qt::Key_Asterisk: s.key = keypad ? vk::Multiply : 0xBB; break;
            case Qt::Key_Plus: s.key = keypad ? vk::Add : 0xBB; break;
            case Qt::Key_Minus: s.key = keypad ? vk::Subtract : 0xBD; break;
            case Qt::Key_Comma: s.key = keypad ? vk::Decimal : 0xBC; break;
            case Qt::Key_Period: s.key = keypad ? vk::Decimal : 0xBE; break;
            case Qt::Key_Slash: s.key = keypad ? vk::Divide : 0; break;
            // Any other key has no mapping and yields key 0.
            default: s.key = 0; break;
        }
    }
    // Clearing the modifiers makes an unmapped key with Ctrl give the same empty ShortCut as one
    // pressed alone.
    if (s.key == 0) s.modifiers = 0;
    return s;
}

}  // namespace rz
