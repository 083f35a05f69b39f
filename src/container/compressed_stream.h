#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace rz {

// A compressed stream: a 4-byte little-endian method signature, then the body of the
// method. Both methods start their body with the unpacked size (4 bytes, little-endian).
inline constexpr std::uint32_t kSignatureLzrw1kh = 0x4C5A5257;  // bytes "WRZL"
inline constexpr std::uint32_t kSignatureLzhuf = 0x4C5A4821;    // bytes "!HZL"

// Told the unpacked share in percent (0..100) after each LZRW1/KH block.
using UnpackProgress = std::function<void(int percent)>;

// Unpacks a whole compressed stream of either method. Throws DecompressionError with one
// of the fixed texts of decompression_error.h on a bad signature, a short stream, a
// damaged block or a size that does not match. Memory is bounded by what the input can
// really unpack to, never by the size field alone.
std::vector<std::uint8_t> unpackStream(std::span<const std::uint8_t> stream,
                                       const UnpackProgress& progress = {});

// Packs data with the LZRW1/KH method: the signature, the size, then one block per 32768
// bytes, each prefixed by its 16-bit packed length; when the size is a multiple of 32768
// (zero included) a last block unpacks to 0 bytes. Throws std::length_error for data of
// 4 GiB or more, which the size field cannot hold.
std::vector<std::uint8_t> packLzrw1khStream(std::span<const std::uint8_t> data);

// Packs data with the LZHUF method (signature, size, coded data).
std::vector<std::uint8_t> packLzhufStream(std::span<const std::uint8_t> data);

}  // namespace rz
