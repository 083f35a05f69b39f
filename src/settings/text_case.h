#pragma once

#include <string_view>

namespace rz {

// Letter case of Windows-1252 text: the settings document and the import files compare
// element names and shortcut texts without regard to case, including the accented letters.
char lowerCase1252(char c);
bool equalsIgnoreCase1252(std::string_view a, std::string_view b);

// The blanks that element text and path parts lose at their ends: every byte up to and
// including the space, control characters and NUL among them.
inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
std::string_view trimBlanks(std::string_view s);

}  // namespace rz
