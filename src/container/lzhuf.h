#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rz {

// The published LZHUF method: LZSS over a 4096-byte window (initially filled with blanks)
// with match lengths 3 to 60, the symbols coded with an adaptive Huffman tree of 314
// symbols and the match positions with a fixed prefix code for their upper six bits.

// Decodes exactly `size` bytes from the coded data. Throws DecompressionError with the
// LZH size-mismatch text when the coded data ends before `size` bytes are decoded or a
// match runs past `size`. Memory grows with the decoded output only, never with `size`
// alone.
std::vector<std::uint8_t> lzhufDecode(std::span<const std::uint8_t> coded, std::size_t size);

// Codes the data; lzhufDecode(lzhufEncode(d), d.size()) gives d back.
std::vector<std::uint8_t> lzhufEncode(std::span<const std::uint8_t> data);

}  // namespace rz
