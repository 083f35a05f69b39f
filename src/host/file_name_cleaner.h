#pragma once

#include <string>
#include <string_view>

namespace rz {

// Makes a tournament name usable as a file name (Windows-1252 bytes in and out):
// '"', '*', '.', '/', ':', '<', '>', '?', '\\' and '|' become '_', control bytes
// (0x00..0x1F, 0x7F) become '_' as well, each apostrophe becomes the acute accent 0xB4,
// and an empty name becomes "unknown". The length never changes otherwise.
std::string CleanFileName(std::string_view name);

}  // namespace rz
