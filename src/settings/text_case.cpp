/*
 * Provides case folding for Windows-1252 bytes and trimming of blank bytes, for the settings
 * parsers. lowerCase1252 lowers ASCII and accented capitals and passes other bytes through
 * unchanged. equalsIgnoreCase1252 compares byte by byte after folding, and trimBlanks cuts isBlank
 * bytes from both ends.
 */
#include "settings/text_case.h"

namespace rz {

char lowerCase1252(char c) {
    // Reading the byte as unsigned keeps values above 0x7F from comparing as negative.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 0x20);
    // À..Þ except the multiplication sign map to à..þ.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
    switch (u) {
    case 0x8A: return static_cast<char>(0x9A);  // Š
    case 0x8C: return static_cast<char>(0x9C);  // Œ
    case 0x8E: return static_cast<char>(0x9E);  // Ž
    case 0x9F: return static_cast<char>(0xFF);  // Ÿ
    default: return c;
    }
}

bool equalsIgnoreCase1252(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerCase1252(a[i]) != lowerCase1252(b[i])) return false;
    return true;
}

std::string_view trimBlanks(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

}  // namespace rz
