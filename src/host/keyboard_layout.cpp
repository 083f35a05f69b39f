/*
 * Supplies the on-screen keyboard's character rows, built once per language from matching strings
 * of plain and shifted characters.
 */
#include "host/keyboard_layout.h"

#include <string_view>

namespace rz {

namespace {

// Builds a row from two strings of equal length: the plain and the shifted characters.
KeyboardRow row(std::u32string_view plain, std::u32string_view shifted) {
    KeyboardRow keys;
    // Pairing stops at the shorter string: 11 plain and 10 shifted characters give 10 keys.
    for (std::size_t i = 0; i < plain.size() && i < shifted.size(); ++i)
        keys.push_back({plain[i], shifted[i]});
    return keys;
}

}  // namespace

const std::vector<KeyboardRow>& keyboardLayout(int languageIndex) {
    // Function-local statics are built on the first call and live for the rest of the program, so
    // returning a reference to them holds.
    static const std::vector<KeyboardRow> german{
        row(U"1234567890ß", U"!\"§$%&/()=?"),
        row(U"qwertzuiopü", U"QWERTZUIOPÜ"),
        row(U"asdfghjklöä#", U"ASDFGHJKLÖÄ'"),
        row(U"yxcvbnm,.-@", U"YXCVBNM;:_€"),
    };
    static const std::vector<KeyboardRow> english{
        row(U"1234567890-", U"!@#$%^&*()_"),
        row(U"qwertyuiop", U"QWERTYUIOP"),
        row(U"asdfghjkl'", U"ASDFGHJKL\""),
        row(U"zxcvbnm,./", U"ZXCVBNM;:?"),
    };
    return languageIndex == 0 ? german : english;
}

}  // namespace rz
