#include "base/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace rz {
namespace {

TEST(Cp1252, HighControlBytesFollowTheWindowsTable) {
    struct Row {
        unsigned char byte;
        char32_t ch;
        const char* utf8;
    };
    const Row rows[] = {
        {0x80, U'\u20AC', "\xE2\x82\xAC"},  // euro sign, not a C1 control
        {0x8A, U'\u0160', "\xC5\xA0"},
        {0x93, U'\u201C', "\xE2\x80\x9C"},
        {0x99, U'\u2122', "\xE2\x84\xA2"},
        {0x9F, U'\u0178', "\xC5\xB8"},
        {0x81, U'\u0081', "\xC2\x81"},  // undefined bytes keep their own value
        {0x9D, U'\u009D', "\xC2\x9D"},
        {0xE4, U'\u00E4', "\xC3\xA4"},  // ä: the upper half is Latin-1
        {0xA0, U'\u00A0', "\xC2\xA0"},
        {0x41, U'A', "A"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.byte));
        EXPECT_EQ(cp1252ToUnicode(r.byte), r.ch);
        EXPECT_EQ(unicodeToCp1252(r.ch), r.byte);
        const std::string one(1, static_cast<char>(r.byte));
        EXPECT_EQ(cp1252ToUtf8(one), r.utf8);
        EXPECT_EQ(utf8ToCp1252(r.utf8), one);
    }
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(unicodeToCp1252(cp1252ToUnicode(static_cast<unsigned char>(b))), b);
    }
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(unicodeToCp1252(U'\u0080'), -1);  // C1 control the code page replaced by the euro
    EXPECT_EQ(unicodeToCp1252(U'\u0100'), -1);
    EXPECT_EQ(unicodeToCp1252(U'\U0001F3AF'), -1);
    // "Zoë 🎯 Ł" : the dart emoji (4 bytes) and Ł (2 bytes) each become one '?'.
    EXPECT_EQ(utf8ToCp1252("Zo\xC3\xAB \xF0\x9F\x8E\xAF \xC5\x81"), "Zo\xEB ? ?");
}

TEST(Cp1252, MalformedUtf8BecomesOneQuestionMarkPerBadByte) {
    struct Row {
        std::string in;
        std::string out;
    };
    const Row rows[] = {
        {"a\x80z", "a?z"},                       // stray continuation byte
        {"a\xE2\x82", "a??"},                    // sequence cut off at the end
        {"\xE2\x82z", "??z"},                    // sequence cut off by a plain byte
        {"\xC0\xAF", "??"},                      // overlong '/'
        {"\xE0\x80\xAF", "???"},                 // overlong, three bytes
        {"\xED\xA0\x80", "???"},                 // UTF-16 surrogate
        {"\xF4\x90\x80\x80", "????"},            // beyond U+10FFFF
        {"\xFF\xFE", "??"},                      // never valid
        {std::string("x\0y", 3), std::string("x\0y", 3)},  // NUL is a plain character
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(utf8ToCp1252(r.in), r.out);
    }
}

}  // namespace
}  // namespace rz
