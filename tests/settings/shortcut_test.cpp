/*
 * Checks the conversion between ShortCut values (a key code plus modifier bits) and the German key
 * texts stored in the settings file. Modifiers are written in the fixed order Umsch, Strg, Alt.
 * Reading ignores letter case and modifier order, and any text it does not understand gives no hot
 * key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/shortcut.h"

namespace rz {
namespace {

constexpr std::uint8_t kShift = ShortCut::ShiftModifier;
constexpr std::uint8_t kCtrl = ShortCut::ControlModifier;
constexpr std::uint8_t kAlt = ShortCut::AltModifier;

// One key paired with its exact written text.
struct Row {
    ShortCut shortCut;
    std::string text;
};

// Keys that are written with a name and read back to the same key.
const std::vector<Row> kBothWays{
    {{'A', 0}, "A"},
    {{'Z', kCtrl}, "Strg+Z"},
    {{'0', 0}, "0"},
    {{'9', kShift | kCtrl | kAlt}, "Umsch+Strg+Alt+9"},
    {{vk::F1, 0}, "F1"},
    {{vk::F1 + 3, kCtrl}, "Strg+F4"},
    {{vk::F24, kAlt}, "Alt+F24"},
    {{vk::Back, 0}, "R\xFC" "ck"},
    {{vk::Tab, kShift}, "Umsch+Tab"},
    {{vk::Escape, 0}, "Esc"},
    {{vk::Return, 0}, "Enter"},
    {{vk::Space, kCtrl}, "Strg+Leertaste"},
    {{vk::Prior, 0}, "BildAuf"},
    {{vk::Next, 0}, "BildAb"},
    {{vk::End, 0}, "Ende"},
    {{vk::Home, 0}, "Pos1"},
    {{vk::Left, 0}, "Left"},
    {{vk::Up, 0}, "Nach oben"},
    {{vk::Right, kShift | kAlt}, "Umsch+Alt+Rechts"},
    {{vk::Down, 0}, "Nach unten"},
    {{vk::Insert, 0}, "Einfg"},
    {{vk::Delete, kCtrl | kAlt}, "Strg+Alt+Entf"},
    {{vk::Decimal, kCtrl}, "Strg+Num ,"},
    {{0xBB, kCtrl}, "Strg++"},
    {{0xDE, 0}, "\xC4"},
};

TEST(ShortCutText, WrittenAndReadBothWays) {
    // Each row must hold in both directions: writing gives the text, and reading that text gives
    // the same key back.
    for (const auto& row : kBothWays) {
        EXPECT_EQ(shortCutToText(row.shortCut), row.text) << row.text;
        EXPECT_EQ(textToShortCut(row.text), row.shortCut) << row.text;
    }
}

// Keypad digits have no name of their own and are written as plain digits, so reading the text
// back gives the digit key, not the keypad key.
TEST(ShortCutText, KeypadDigitsAreWrittenAsDigits) {
    EXPECT_EQ(shortCutToText({vk::Numpad0, 0}), "0");
    EXPECT_EQ(shortCutToText({vk::Numpad9, kCtrl}), "Strg+9");
    EXPECT_EQ(textToShortCut("Strg+9"), (ShortCut{'9', kCtrl}));
}

TEST(ShortCutText, ReadingIgnoresCaseAndPrefixOrder) {
    const std::vector<Row> rows{
        {{vk::F1 + 3, kCtrl}, "strg+f4"},
        {{vk::F1 + 3, kCtrl}, "STRG+F4"},
        {{vk::Home, 0}, "pos1"},
        {{vk::Back, kAlt}, "ALT+R\xDC" "CK"},
        {{'N', kShift | kCtrl}, "strg+umsch+n"},
        {{vk::Down, 0}, "NACH UNTEN"},
    };
    for (const auto& row : rows) EXPECT_EQ(textToShortCut(row.text), row.shortCut) << row.text;
}

TEST(ShortCutText, UnknownOrEmptyMeansNoHotKey) {
    // Refused: a trailing plus, unknown names, F0 or F25 outside F1 to F24, a leading zero, a
    // repeated modifier, an unknown modifier, two characters and a leading blank.
    for (const char* text : {"", "Strg+", "Links", "F0", "F25", "F01", "Strg+Strg", "Hyper+A", "AB", " A"})
        EXPECT_TRUE(textToShortCut(text).isNone()) << text;
    EXPECT_EQ(shortCutToText({}), "");
    // Key code zero, or a key without a name, writes empty text even when modifiers are set.
    EXPECT_EQ(shortCutToText({0, kCtrl}), "");
    EXPECT_EQ(shortCutToText({0xFF, kCtrl}), "");  // a key without a name
}

}  // namespace
}  // namespace rz
