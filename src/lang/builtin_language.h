#pragma once

#include <string_view>

namespace rz {

// The language file the program was built with (German for language index 0, English
// otherwise), byte for byte as it ships in system/lan: the texts the program carries itself.
std::string_view BuiltInLanguageFile(int languageIndex);

}  // namespace rz
