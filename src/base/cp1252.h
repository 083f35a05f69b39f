#pragma once

#include <string>
#include <string_view>

namespace rz {

// The Windows-1252 (Western) code page in which every file, database text and language
// text of the program is held. Bytes 0x80..0x9F carry the euro sign, typographic quotes
// and the like, so this is not Latin-1. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081 and so on, which makes every byte
// string survive a trip through UTF-8 and back unchanged.

// The Unicode character of one byte; every byte has one.
char32_t cp1252ToUnicode(unsigned char byte);

// The byte of one Unicode character, or -1 when the code page cannot hold it.
int unicodeToCp1252(char32_t ch);

// Windows-1252 bytes to UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page cannot hold becomes '?'; so does each
// byte that is not part of a well-formed UTF-8 sequence (overlong forms, surrogates and
// values beyond U+10FFFF included).
std::string utf8ToCp1252(std::string_view utf8);

}  // namespace rz
