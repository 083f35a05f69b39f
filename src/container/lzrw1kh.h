#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rz {

// One block of the LZRW1/KH method: at most 32768 bytes of data, packed on their own
// (back-references never reach into an earlier block).
inline constexpr std::size_t kLzrw1khBlockSize = 32768;

// First byte of a packed block: the items follow, or the data is stored as it is.
inline constexpr std::uint8_t kLzrw1khFlagCompressed = 0x40;
inline constexpr std::uint8_t kLzrw1khFlagCopied = 0x80;

// Unpacks one packed block into out[0 .. capacity). Returns false when the block is
// damaged: an item is cut off, a back-reference points before the start of the block's
// output, or the output would not fit into capacity. produced holds the bytes written.
bool lzrw1khUnpackBlock(std::span<const std::uint8_t> block, std::uint8_t* out,
                        std::size_t capacity, std::size_t& produced);

// Packs up to kLzrw1khBlockSize bytes into one block and appends it to out. When packing
// would not make the data smaller the block is stored (flag 0x80 and the bytes), so a
// packed block is never longer than the data plus one byte.
void lzrw1khPackBlock(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);

}  // namespace rz
