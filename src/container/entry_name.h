#pragma once

#include <string_view>

namespace rz {

// Entry names are 8-bit Windows-1252 text; lookups ignore letter case, for the ASCII
// letters and for the accented letters of the code page (Ä/ä, Š/š, Ÿ/ÿ and the like).
unsigned char lowerCp1252(unsigned char c);

bool sameEntryName(std::string_view a, std::string_view b);

}  // namespace rz
