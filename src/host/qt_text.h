#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace rz {

// The border between the program's Windows-1252 text and the widgets' QString.
QString fromCp1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string toCp1252(const QString& text);
// True when every character of the text has a Windows-1252 byte.
bool fitsCp1252(const QString& text);

}  // namespace rz
