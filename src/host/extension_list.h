#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rz {

// An extension list as the callers pass it: extensions each followed by '|', for example
// ".bmp|.jpg|.png|". Returns the extensions in lower case, each with its leading '.'
// ("*.xml" and "xml" are taken as ".xml"); empty pieces are dropped. An empty result
// means every file is offered.
std::vector<std::string> parseExtensionList(std::string_view list);

// True when the file name ends in one of the extensions (ASCII case ignored), or when
// the list is empty.
bool matchesExtension(std::string_view fileName, const std::vector<std::string>& extensions);

}  // namespace rz
