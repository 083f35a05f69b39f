/*
 * Converts hot keys between the key code plus modifier flags and the text kept in the settings, in
 * both directions. keyName and keyFromName map one key code to and from its name, using the letter
 * and digit ranges, the F-key range and then the two name tables in turn. shortCutToText puts the
 * modifier prefixes in table order before the name. textToShortCut strips prefixes in any order
 * until none is left, then looks up the rest. Names are compared without regard to Windows-1252
 * letter case.
 */
#include "settings/shortcut.h"

#include <array>

#include "settings/text_case.h"

namespace rz {

namespace {

// One table row: a virtual key code and its stored name as Windows-1252 bytes.
struct KeyName {
    std::uint16_t key;
    const char* name;
};

// Names of the special keys, in Windows-1252. "Left" is the name the settings have always
// used for the left arrow (beside "Rechts", "Nach oben", "Nach unten"); it is kept so old
// documents still read.
constexpr std::array<KeyName, 15> kSpecialKeys{{
    {vk::Back, "R\xFC" "ck"},
    {vk::Tab, "Tab"},
    {vk::Escape, "Esc"},
    {vk::Return, "Enter"},
    {vk::Space, "Leertaste"},
    {vk::Prior, "BildAuf"},
    {vk::Next, "BildAb"},
    {vk::End, "Ende"},
    {vk::Home, "Pos1"},
    {vk::Left, "Left"},
    {vk::Up, "Nach oben"},
    {vk::Right, "Rechts"},
    {vk::Down, "Nach unten"},
    {vk::Insert, "Einfg"},
    {vk::Delete, "Entf"},
}};

// Names of further keys as the German keyboard layout gives them.
constexpr std::array<KeyName, 22> kLayoutKeys{{
    {vk::Multiply, "Num *"},
    {vk::Add, "Num +"},
    {vk::Subtract, "Num -"},
    {vk::Decimal, "Num ,"},
    {vk::Divide, "Num /"},
    {vk::Pause, "Pause"},
    {vk::Capital, "Feststell"},
    {vk::Snapshot, "Druck"},
    {vk::NumLock, "Num"},
    {vk::ScrollLock, "Rollen"},
    {0xBA, "\xDC"},  // Ü
    {0xBB, "+"},
    {0xBC, ","},
    {0xBD, "-"},
    {0xBE, "."},
    {0xBF, "#"},
    {0xC0, "\xD6"},  // Ö
    {0xDB, "\xDF"},  // ß
    {0xDC, "^"},
    {0xDD, "\xB4"},  // ´
    {0xDE, "\xC4"},  // Ä
    {0xE2, "<"},
}};

struct Prefix {
    std::uint8_t modifier;
    std::string_view text;
};

// The order of this table is the order in which shortCutToText writes the prefixes; textToShortCut
// tries all three on every pass.
constexpr std::array<Prefix, 3> kPrefixes{{
    {ShortCut::ShiftModifier, "Umsch+"},
    {ShortCut::ControlModifier, "Strg+"},
    {ShortCut::AltModifier, "Alt+"},
}};

// Letters and digits are their own codes, so the name is that one character. Keypad digits become
// '0' plus the offset, so 0x63 gives "3". F keys count from F1, so 0x7B gives "F" plus (0x7B -
// 0x70 + 1) = "F12". A code found in neither table gives an empty name.
std::string keyName(std::uint16_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    if (key >= vk::Numpad0 && key <= vk::Numpad9)
        return std::string(1, static_cast<char>('0' + (key - vk::Numpad0)));
    if (key >= vk::F1 && key <= vk::F24) return "F" + std::to_string(key - vk::F1 + 1);
    for (const auto& k : kSpecialKeys)
        if (k.key == key) return k.name;
    for (const auto& k : kLayoutKeys)
        if (k.key == key) return k.name;
    return {};
}

// A single letter is folded first, so "q" and "Q" both give 0x51.
std::uint16_t keyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = lowerCase1252(name[0]);
        if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(c - 'a' + 'A');
        if (c >= '0' && c <= '9') return static_cast<std::uint16_t>(c);
    }
    if (name.size() >= 2 && name.size() <= 3 && lowerCase1252(name[0]) == 'f') {
        unsigned n = 0;
        bool digits = true;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') digits = false;
            else n = n * 10 + static_cast<unsigned>(name[i] - '0');
        }
        // The name must be two or three bytes, all digits after the F, with no leading zero and a
        // value from 1 to 24. "F10" gives 0x70 + 9 = 0x79. "F0", "F05" and "F25" fall through to
        // the tables and then to 0.
        if (digits && name[1] != '0' && n >= 1 && n <= 24)
            return static_cast<std::uint16_t>(vk::F1 + n - 1);
    }
    for (const auto& k : kSpecialKeys)
        if (equalsIgnoreCase1252(name, k.name)) return k.key;
    for (const auto& k : kLayoutKeys)
        if (equalsIgnoreCase1252(name, k.name)) return k.key;
    return 0;
}

}  // namespace

// A key without a name gives empty text even when modifiers are set. {0x73, Shift|Control} gives
// "Umsch+Strg+F4".
std::string shortCutToText(ShortCut shortCut) {
    const std::string name = keyName(shortCut.key);
    if (name.empty()) return {};
    std::string text;
    for (const auto& p : kPrefixes)
        if (shortCut.modifiers & p.modifier) text += p.text;
    return text + name;
}

ShortCut textToShortCut(std::string_view text) {
    ShortCut result;
    bool found = true;
    // Passes repeat until one strips nothing, so "alt+strg+f4" still reads as modifiers 6 and key
    // 0x73. A repeated prefix only sets the same flag again.
    while (found) {
        found = false;
        for (const auto& p : kPrefixes) {
            // A prefix only counts when a key name follows it ("Strg++" is Ctrl and the plus key).
            if (text.size() > p.text.size() &&
                equalsIgnoreCase1252(text.substr(0, p.text.size()), p.text)) {
                result.modifiers = static_cast<std::uint8_t>(result.modifiers | p.modifier);
                text.remove_prefix(p.text.size());
                found = true;
            }
        }
    }
    result.key = keyFromName(text);
    // An unknown key name drops any modifiers already read and gives the empty record.
    if (result.key == 0) return {};
    return result;
}

}  // namespace rz
