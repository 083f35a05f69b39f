/*
 * Converts between Windows-1252 bytes and UTF-8: only bytes 0x80..0x9F go through the table, and
 * all others equal their code point. UTF-8 input is decoded strictly, and each byte that does not
 * start a well-formed sequence, like each character the code page lacks, becomes one '?'.
 */
#include "base/cp1252.h"

#include <array>
#include <cstdint>

namespace rz {

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Unicode.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        // Two bytes carry 11 bits: 0xE9 becomes 0xC3 0xA9.
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        // Every character of the code page lies below U+10000.
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

// Decodes one well-formed UTF-8 sequence at s[i]; returns its length, or 0 when the byte
// at s[i] does not start one.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& ch) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ch = b0;
        return 1;
    }
    std::size_t len;
    char32_t min;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward would pass U+10FFFF or start
    // nothing, so they are refused at once.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        min = 0x80;
        ch = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        min = 0x800;
        ch = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        min = 0x10000;
        ch = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is refused rather than read past it.
    if (s.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        ch = (ch << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms such as E0 80 80, and UTF-16 surrogates are no
    // characters.
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
    // Searches the 32 table entries in order; anything else, such as U+0100, has no byte.
    for (std::size_t k = 0; k < kHighControls.size(); ++k) {
        if (kHighControls[k] == ch) return static_cast<int>(0x80 + k);
    }
    return -1;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t ch = 0;
        const std::size_t len = decodeUtf8(utf8, i, ch);
        if (len == 0) {
            // One '?' per bad byte, after which decoding resumes at the next byte: a string ending
            // in a lone 0xC3 gets one '?' for it.
            out.push_back('?');
            ++i;
            continue;
        }
        const int byte = unicodeToCp1252(ch);
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        i += len;
    }
    return out;
}

}  // namespace rz
