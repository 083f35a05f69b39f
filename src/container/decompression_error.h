#pragma once

#include <stdexcept>
#include <string>

namespace rz {

// The fixed English texts with which unpacking a compressed stream fails. The first four
// are the texts the operator may see in the host's error box; the last one names a block
// whose items do not make sense (a back-reference before the start of the block, more
// than 32768 bytes of output, an item cut off at the end of the block).
namespace unpack_error {
inline constexpr const char* kNoValidHeader =
    "Lzrw1 decompression : input stream contains no valid header !";
inline constexpr const char* kLzrw1khSizeMismatch =
    "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !";
inline constexpr const char* kLzhSizeMismatch =
    "Lzrw1 (LZH decompression) : Original and compressed sizes do not match !";
inline constexpr const char* kReadError = "Lzrw1 : Error reading from input stream !";
inline constexpr const char* kDamagedBlock =
    "Lzrw1 (decompression LZRW1/KH) : Compressed block is damaged !";
}  // namespace unpack_error

// Raised by the unpackers; what() is one of the texts above.
class DecompressionError : public std::runtime_error {
public:
    explicit DecompressionError(const char* text) : std::runtime_error(text) {}
};

}  // namespace rz
