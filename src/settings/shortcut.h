#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

// A hot key: a key code plus modifier flags; key 0 means "no hot key".
//
// Key codes are the Windows virtual key codes the settings have always been written with,
// so documents from older installations keep their meaning. Translation to Qt::Key for the
// Qt layer:
//   0x41..0x5A 'A'..'Z'      -> Qt::Key_A..Qt::Key_Z (same codes)
//   0x30..0x39 '0'..'9'      -> Qt::Key_0..Qt::Key_9 (same codes)
//   0x60..0x69 keypad 0..9   -> Qt::Key_0..Qt::Key_9 with Qt::KeypadModifier
//   0x6A * 0x6B + 0x6D - 0x6E decimal 0x6F /  -> Qt::Key_Asterisk, Key_Plus, Key_Minus,
//                                 Key_Period (or Key_Comma), Key_Slash, with Qt::KeypadModifier
//   0x70..0x87 F1..F24       -> Qt::Key_F1..Qt::Key_F24
//   0x08 Backspace, 0x09 Tab, 0x0D Enter, 0x1B Escape, 0x20 Space, 0x21 PageUp, 0x22 PageDown,
//   0x23 End, 0x24 Home, 0x25 Left, 0x26 Up, 0x27 Right, 0x28 Down, 0x2D Insert, 0x2E Delete
//                            -> Qt::Key_Backspace, Key_Tab, Key_Return (keypad Enter: Key_Enter),
//                               Key_Escape, Key_Space, Key_PageUp, Key_PageDown, Key_End,
//                               Key_Home, Key_Left, Key_Up, Key_Right, Key_Down, Key_Insert,
//                               Key_Delete
//   0x13 Pause, 0x2C Print, 0x14 CapsLock, 0x90 NumLock, 0x91 ScrollLock
//                            -> Qt::Key_Pause, Key_Print, Key_CapsLock, Key_NumLock, Key_ScrollLock
//   0xBA..0xC0, 0xDB..0xDE, 0xE2 (the punctuation keys of the German layout: Ü + , - . # Ö ß ^ ´ Ä <)
//                            -> the Qt key of the character the key types
// Modifiers: ShiftModifier = Qt::ShiftModifier, ControlModifier = Qt::ControlModifier,
// AltModifier = Qt::AltModifier.
struct ShortCut {
    enum Modifier : std::uint8_t {
        ShiftModifier = 1,
        ControlModifier = 2,
        AltModifier = 4,
    };

    std::uint16_t key = 0;
    std::uint8_t modifiers = 0;

    bool isNone() const { return key == 0; }
    friend bool operator==(const ShortCut&, const ShortCut&) = default;
};

// Virtual key codes with a name of their own in the shortcut text.
namespace vk {
inline constexpr std::uint16_t Back = 0x08;
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Return = 0x0D;
inline constexpr std::uint16_t Pause = 0x13;
inline constexpr std::uint16_t Capital = 0x14;
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t Space = 0x20;
inline constexpr std::uint16_t Prior = 0x21;
inline constexpr std::uint16_t Next = 0x22;
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t Snapshot = 0x2C;
inline constexpr std::uint16_t Insert = 0x2D;
inline constexpr std::uint16_t Delete = 0x2E;
inline constexpr std::uint16_t Numpad0 = 0x60;
inline constexpr std::uint16_t Numpad9 = 0x69;
inline constexpr std::uint16_t Multiply = 0x6A;
inline constexpr std::uint16_t Add = 0x6B;
inline constexpr std::uint16_t Subtract = 0x6D;
inline constexpr std::uint16_t Decimal = 0x6E;
inline constexpr std::uint16_t Divide = 0x6F;
inline constexpr std::uint16_t F1 = 0x70;
inline constexpr std::uint16_t F24 = 0x87;
inline constexpr std::uint16_t NumLock = 0x90;
inline constexpr std::uint16_t ScrollLock = 0x91;
}  // namespace vk

// The stored text: "Umsch+", "Strg+" and "Alt+" in that order, then the key's name
// ("Strg+F4", "Pos1", "Esc"); empty for no hot key or a key without a name.
std::string shortCutToText(ShortCut shortCut);
// Reads the same text without regard to letter case (prefixes in any order); an empty or
// unknown text gives no hot key.
ShortCut textToShortCut(std::string_view text);

}  // namespace rz
