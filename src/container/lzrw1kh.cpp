/*
 * Packs and unpacks single LZRW1/KH blocks. A block is a flag byte followed by either the raw
 * bytes or groups of up to sixteen items. Each group is led by a 16-bit big-endian control word
 * whose bits, read from the top, mark a literal byte (0) or a two-byte copy or four-byte run item
 * (1). The packer finds runs by scanning forward and finds copies through a 4096-slot table of
 * last positions, and it switches to the stored form once its output grows past the input. The
 * unpacker checks every item against the block end and the output capacity before writing.
 */
#include "container/lzrw1kh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace rz {

namespace {

// Items of the compressed form.
constexpr std::size_t kMinCopy = 3;
constexpr std::size_t kMaxCopy = 18;        // 4-bit length field + 3
constexpr std::size_t kMaxOffset = 4095;    // 12-bit offset field
// Runs shorter than this are left to literals and copies, since a run item costs four bytes.
constexpr std::size_t kMinRun = 16;
// 0x0FFF + 16 = 4111 bytes is the most one run item can hold.
constexpr std::size_t kMaxRun = 0x0FFF + 16;  // 12-bit count field + 16

constexpr unsigned kHashBits = 12;

// Builds a 24-bit value from three bytes, multiplies it by a fixed constant modulo 2^32 and keeps
// the top 12 bits, giving a slot in 0..4095. Different triples may share a slot, which the packer
// tolerates because it compares the actual bytes.
inline unsigned hash3(const std::uint8_t* p) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

bool lzrw1khUnpackBlock(std::span<const std::uint8_t> block, std::uint8_t* out,
                        std::size_t capacity, std::size_t& produced) {
    produced = 0;
    const std::size_t n = block.size();
    if (n < 2) {
        return true;
    }
    const std::uint8_t* src = block.data();
    // Any first byte other than the copied flag is taken as the compressed form.
    if (src[0] == kLzrw1khFlagCopied) {
        if (n - 1 > capacity) {
            return false;
        }
        std::memcpy(out, src + 1, n - 1);
        produced = n - 1;
        return true;
    }
    if (n < 3) {
        return true;  // a control word without items
    }

    // x walks the block and y the output. bit counts the control bits left in command, whose bit
    // 0x8000 tells the kind of the next item.
    std::size_t x = 3;
    std::size_t y = 0;
    unsigned command = (unsigned{src[1]} << 8) | src[2];
    int bit = 16;
    while (x < n) {
        if (bit == 0) {
            // A new control word needs two bytes, so a single leftover byte means the block is cut
            // off.
            if (n - x < 2) {
                produced = y;
                return false;
            }
            command = (unsigned{src[x]} << 8) | src[x + 1];
            x += 2;
            bit = 16;
            if (x == n) {
                break;  // a trailing control word announces no further items
            }
        }
        if ((command & 0x8000u) == 0) {
            if (y == capacity) {
                produced = y;
                return false;
            }
            out[y++] = src[x++];
        } else {
            if (n - x < 2) {
                produced = y;
                return false;
            }
            const unsigned b0 = src[x];
            const unsigned b1 = src[x + 1];
            // The upper 12 bits are the offset and the low nibble is the length minus 3; an offset
            // of 0 marks a run instead. Example: bytes 0x06 0x42 give offset 100 and length 5.
            const std::size_t offset = (b0 << 4) | (b1 >> 4);
            if (offset == 0) {
                if (n - x < 4) {
                    produced = y;
                    return false;
                }
                // A run item is 00 0c cc vv: a 12-bit count minus 16, then the value. The low
                // nibble of b1 holds the count's top four bits. Example: 00 00 04 41 writes twenty
                // bytes of 0x41.
                const std::size_t count = ((std::size_t{b1} << 8) | src[x + 2]) + kMinRun;
                if (count > capacity - y) {
                    produced = y;
                    return false;
                }
                std::memset(out + y, src[x + 3], count);
                y += count;
                x += 4;
            } else {
                const std::size_t length = (b1 & 0x0Fu) + kMinCopy;
                // An offset above y would read before out. Comparing against capacity - y rather
                // than y + length keeps the test from overflowing.
                if (offset > y || length > capacity - y) {
                    produced = y;
                    return false;
                }
                std::uint8_t* dst = out + y;
                const std::uint8_t* from = dst - offset;
                // memcpy is used only when source and destination cannot overlap.
                if (offset >= length) {
                    std::memcpy(dst, from, length);
                } else {
                    // Overlapping copy: byte by byte, so the last offset bytes repeat.
                    for (std::size_t k = 0; k < length; ++k) {
                        dst[k] = from[k];
                    }
                }
                y += length;
                x += 2;
            }
        }
        // Moves the next control bit to the top; bits that grow above 16 are ignored by the 0x8000
        // test.
        command <<= 1;
        --bit;
    }
    produced = y;
    return true;
}

void lzrw1khPackBlock(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    const std::size_t n = data.size();
    if (n > kLzrw1khBlockSize) {
        throw std::length_error("LZRW1/KH block larger than 32768 bytes");
    }
    const std::uint8_t* src = data.data();

    // Worst case before giving up: the data size plus one control word and one item.
    std::array<std::uint8_t, kLzrw1khBlockSize + 16> packed;
    // last maps a hash slot to the latest position with that hash, or -1 when there is none; int32
    // suffices because positions stay below 32768.
    std::array<std::int32_t, std::size_t{1} << kHashBits> last;
    last.fill(-1);

    packed[0] = kLzrw1khFlagCompressed;
    std::size_t x = 0;
    // Bytes 1 and 2 are held for the first control word, which is known only after its items are
    // chosen.
    std::size_t y = 3;
    std::size_t controlAt = 1;
    unsigned command = 0;
    int bit = 0;
    bool fits = true;

    while (x < n) {
        // Once the output has passed the input size, packing can no longer win, so the block is
        // stored instead. Testing before each item bounds how far packed can run past n.
        if (y > n) {
            fits = false;
            break;
        }
        // The full control word goes into its reserved slot and two new bytes are reserved.
        // Flushing only when another item follows avoids a control word with no items.
        if (bit == 16) {
            packed[controlAt] = static_cast<std::uint8_t>(command >> 8);
            packed[controlAt + 1] = static_cast<std::uint8_t>(command);
            controlAt = y;
            y += 2;
            bit = 0;
            command = 0;
        }

        // A run of one byte value.
        std::size_t run = 1;
        // Runs are tried before copies, and run positions are not entered in the hash table.
        const std::size_t runLimit = std::min(kMaxRun, n - x);
        while (run < runLimit && src[x + run] == src[x]) {
            ++run;
        }
        if (run >= kMinRun) {
            const std::size_t field = run - kMinRun;
            // The first byte and the high nibble of the second are zero, which is the offset 0
            // that marks a run. Example: 20 equal bytes give field 4, so the item is 00 00 04
            // followed by the value.
            packed[y] = 0;
            packed[y + 1] = static_cast<std::uint8_t>(field >> 8);
            packed[y + 2] = static_cast<std::uint8_t>(field);
            packed[y + 3] = src[x];
            y += 4;
            x += run;
            command = (command << 1) | 1u;
            ++bit;
            continue;
        }

        std::size_t matchLength = 0;
        std::size_t matchOffset = 0;
        if (n - x >= kMinCopy) {
            // Only the latest position per slot is kept, so each position has one candidate. A
            // slot filled by different bytes just yields a short comparison and no match.
            const unsigned h = hash3(src + x);
            const std::int32_t candidate = last[h];
            last[h] = static_cast<std::int32_t>(x);
            if (candidate >= 0) {
                const std::size_t offset = x - static_cast<std::size_t>(candidate);
                // The candidate always lies before x, so offsets run from 1 to 4095 and never
                // equal the run marker 0. The comparison may overlap the current position, which
                // the unpacker's byte-by-byte copy reproduces.
                if (offset <= kMaxOffset) {
                    const std::size_t limit = std::min(kMaxCopy, n - x);
                    const std::uint8_t* a = src + candidate;
                    const std::uint8_t* b = src + x;
                    std::size_t len = 0;
                    while (len < limit && a[len] == b[len]) {
                        ++len;
                    }
                    if (len >= kMinCopy) {
                        matchLength = len;
                        matchOffset = offset;
                    }
                }
            }
        }

        if (matchLength != 0) {
            // Example: offset 100 and length 5 give key 0x642, stored as 0x06 0x42.
            const std::size_t key = (matchOffset << 4) | (matchLength - kMinCopy);
            packed[y] = static_cast<std::uint8_t>(key >> 8);
            packed[y + 1] = static_cast<std::uint8_t>(key);
            y += 2;
            // Remember the positions inside the match too; later data often repeats them.
            for (std::size_t k = 1; k < matchLength && x + k + kMinCopy <= n; ++k) {
                last[hash3(src + x + k)] = static_cast<std::int32_t>(x + k);
            }
            x += matchLength;
            command = (command << 1) | 1u;
        } else {
            packed[y++] = src[x++];
            command <<= 1;
        }
        ++bit;
    }

    // Empty data also lands in the else branch: y starts at 3, which exceeds n, so the result is
    // the copied flag alone.
    if (fits && y <= n) {
        // Shifts the last, possibly partial, control word so its first item's bit sits at the top,
        // where the unpacker reads it.
        command <<= (16 - bit);
        packed[controlAt] = static_cast<std::uint8_t>(command >> 8);
        packed[controlAt + 1] = static_cast<std::uint8_t>(command);
        out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(y));
    } else {
        out.push_back(kLzrw1khFlagCopied);
        out.insert(out.end(), data.begin(), data.end());
    }
}

}  // namespace rz
