#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

// The number under which a language file keeps the caption or hint of a dialog element,
// computed from a text (a dialog's designed caption or an element's component name):
// bits 0-4 the length modulo 32, bits 5-7 the kind, bits 8-15 the exclusive-or of all
// bytes, bits 16-23 the first byte, bits 24-31 the last byte. Only kind 1 is used.
std::uint32_t elementCodeValue(std::string_view text, unsigned kind = 1) noexcept;

// The code as upper-case hexadecimal with at least four digits ("abc" gives "63616023");
// empty for an empty text, which has no code.
std::string elementCode(std::string_view text, unsigned kind = 1);

}  // namespace rz
