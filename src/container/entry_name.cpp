/*
 * Case-folds Windows-1252 bytes and compares entry names under that folding, byte by byte.
 */
#include "container/entry_name.h"

namespace rz {

unsigned char lowerCp1252(unsigned char c) {
    // ASCII capitals, and the upper-range capitals apart from one excluded code, sit 0x20 below
    // their lowercase forms.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    switch (c) {
        case 0x8A: return 0x9A;  // Š
        case 0x8C: return 0x9C;  // Œ
        case 0x8E: return 0x9E;  // Ž
        case 0x9F: return 0xFF;  // Ÿ
        default: return c;
    }
}

bool sameEntryName(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so names of different lengths never match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerCp1252(static_cast<unsigned char>(a[i])) !=
            lowerCp1252(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace rz
