#pragma once

#include <vector>

namespace rz {

// One character key of the on-screen keyboard: what it types without and with shift.
struct KeyboardKey {
    char32_t plain;
    char32_t shifted;
};

using KeyboardRow = std::vector<KeyboardKey>;

// The character rows of the on-screen keyboard: German QWERTZ (with ä, ö, ü and ß) for
// language index 0, English QWERTY otherwise. Every character lies in Windows-1252.
const std::vector<KeyboardRow>& keyboardLayout(int languageIndex);

}  // namespace rz
