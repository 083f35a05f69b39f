/*
 * Packs a text's length, the kind, the exclusive-or of its bytes and its first and last bytes into
 * one 32-bit number and spells it in hexadecimal, the key suffix translateDialog uses to find a
 * caption or hint.
 */
#include "lang/element_code.h"

namespace rz {

std::uint32_t elementCodeValue(std::string_view text, unsigned kind) noexcept {
    if (text.empty()) return 0;
    std::uint32_t xorOfBytes = 0;
    for (const char c : text) xorOfBytes ^= static_cast<unsigned char>(c);
    const auto first = static_cast<std::uint32_t>(static_cast<unsigned char>(text.front()));
    const auto last = static_cast<std::uint32_t>(static_cast<unsigned char>(text.back()));
    return static_cast<std::uint32_t>(text.size() % 32) | ((kind & 7u) << 5) | (xorOfBytes << 8) |
           (first << 16) | (last << 24);
}

std::string elementCode(std::string_view text, unsigned kind) {
    if (text.empty()) return {};
    static constexpr char digits[] = "0123456789ABCDEF";
    std::uint32_t value = elementCodeValue(text, kind);
    std::string out;
    // Digits are put in front from the lowest nibble up, while bits remain or fewer than four
    // digits exist: "A" gives 0x41414121, so eight digits "41414121".
    while (value != 0 || out.size() < 4) {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    }
    return out;
}

}  // namespace rz
