#include "host/file_name_cleaner.h"

namespace rz {

namespace {

bool isReplacedByUnderscore(unsigned char c) {
    switch (c) {
    case '"': case '*': case '.': case '/': case ':': case '<': case '>': case '?': case '\\':
    // The set inherited from the suite holds the broken bar 0xA6 here, a byte that is a
    // harmless letter-like sign in Windows-1252. The character that file systems (and the
    // shell) actually trip over is the vertical bar, so that is the one replaced; 0xA6 is
    // kept as typed.
    case '|':
        return true;
    default:
        // A control byte would cut the path short (NUL) or split it across lines.
        return c < 0x20 || c == 0x7F;
    }
}

}  // namespace

std::string CleanFileName(std::string_view name) {
    if (name.empty())
        return "unknown";
    std::string cleaned(name);
    for (char& ch : cleaned) {
        const auto c = static_cast<unsigned char>(ch);
        if (isReplacedByUnderscore(c))
            ch = '_';
        else if (c == '\'')
            ch = static_cast<char>(0xB4);
    }
    return cleaned;
}

}  // namespace rz
