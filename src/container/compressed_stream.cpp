/*
 * Reads and writes compressed streams: a little-endian signature selects LZRW1/KH or LZHUF,
 * followed by the unpacked size and the method's body. unpackStream dispatches on the signature.
 * For LZRW1/KH it walks the length-prefixed blocks itself and hands each one to
 * lzrw1khUnpackBlock. For LZHUF it hands the whole coded rest to lzhufDecode. The packers write
 * the same header, and for LZRW1/KH one block per kLzrw1khBlockSize bytes, ending with a short
 * block that tells the reader to stop.
 */
#include "container/compressed_stream.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "container/decompression_error.h"
#include "container/lzhuf.h"
#include "container/lzrw1kh.h"

namespace rz {

namespace {

std::uint32_t readLe32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// Called before the size is narrowed to the 32-bit header field.
void checkStreamSize(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("data too large for a compressed stream (4 GiB or more)");
    }
}

std::vector<std::uint8_t> unpackLzrw1kh(std::span<const std::uint8_t> stream,
                                        const UnpackProgress& progress) {
    const std::size_t n = stream.size();
    if (n < 8) {
        throw DecompressionError(unpack_error::kReadError);
    }
    const std::size_t declared = readLe32(stream.data() + 4);

    // A block that unpacks to a full 32768 bytes takes at least 37 bytes of input (length,
    // flag, control word, eight runs), so this bounds what the input can give.
    const std::size_t reachable = (n / 37 + 1) * kLzrw1khBlockSize;
    // Example: a 100-byte stream can reach (100 / 37 + 1) * 32768 = 98304 bytes, so a header
    // claiming 4 GiB reserves no more than that plus one block.
    std::vector<std::uint8_t> out;
    // One block more than the data, since each block is unpacked into a full-size slot.
    out.reserve(std::min(declared, reachable) + kLzrw1khBlockSize);

    std::size_t pos = 8;
    std::size_t total = 0;
    for (;;) {
        // pos never exceeds n, since it only advances past lengths already checked against n -
        // pos, so these subtractions cannot wrap.
        if (n - pos < 2) {
            throw DecompressionError(unpack_error::kReadError);
        }
        const std::size_t length = std::size_t{stream[pos]} | (std::size_t{stream[pos + 1]} << 8);
        pos += 2;
        if (n - pos < length) {
            throw DecompressionError(unpack_error::kReadError);
        }
        // Grows the output by a full block so the unpacker always has kLzrw1khBlockSize bytes to
        // write into; the final resize cuts the unused tail.
        out.resize(total + kLzrw1khBlockSize);
        std::size_t produced = 0;
        if (!lzrw1khUnpackBlock(stream.subspan(pos, length), out.data() + total,
                                kLzrw1khBlockSize, produced)) {
            throw DecompressionError(unpack_error::kDamagedBlock);
        }
        pos += length;
        total += produced;
        if (total > declared) {
            // More data than announced; stop before a lying stream fills memory.
            throw DecompressionError(unpack_error::kLzrw1khSizeMismatch);
        }
        if (progress) {
            // An empty declared size reports 100 at once instead of dividing by zero.
            progress(declared == 0 ? 100 : static_cast<int>(total * 100 / declared));
        }
        // A short block, one of 0 bytes included, ends the stream; a block that fills its slot
        // means another block follows.
        if (produced < kLzrw1khBlockSize) {
            break;
        }
    }
    out.resize(total);
    // A stream that ends early gets the same size-mismatch text as one that overruns.
    if (total != declared) {
        throw DecompressionError(unpack_error::kLzrw1khSizeMismatch);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> unpackStream(std::span<const std::uint8_t> stream,
                                       const UnpackProgress& progress) {
    if (stream.size() < 4) {
        throw DecompressionError(unpack_error::kReadError);
    }
    const std::uint32_t signature = readLe32(stream.data());
    if (signature == kSignatureLzrw1kh) {
        return unpackLzrw1kh(stream, progress);
    }
    if (signature == kSignatureLzhuf) {
        if (stream.size() < 8) {
            throw DecompressionError(unpack_error::kReadError);
        }
        // The LZHUF body is the declared size at offset 4 and the coded bits from offset 8; no
        // progress is reported for this method.
        return lzhufDecode(stream.subspan(8), readLe32(stream.data() + 4));
    }
    throw DecompressionError(unpack_error::kNoValidHeader);
}

std::vector<std::uint8_t> packLzrw1khStream(std::span<const std::uint8_t> data) {
    checkStreamSize(data.size());
    std::vector<std::uint8_t> out;
    // Only a capacity hint; the vector grows if packing expands the data.
    out.reserve(data.size() / 2 + 64);
    appendLe32(out, kSignatureLzrw1kh);
    appendLe32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t pos = 0;
    for (;;) {
        // Empty data and sizes that are multiples of the block size still end with a short block,
        // the end marker the unpacker waits for. Example: 70000 bytes give blocks of 32768, 32768
        // and 4464.
        const std::size_t chunk = std::min(kLzrw1khBlockSize, data.size() - pos);
        // Two placeholder bytes, patched with the packed length once the block is written.
        const std::size_t lengthAt = out.size();
        out.push_back(0);
        out.push_back(0);
        lzrw1khPackBlock(data.subspan(pos, chunk), out);
        const std::size_t length = out.size() - lengthAt - 2;  // at most 32769
        out[lengthAt] = static_cast<std::uint8_t>(length);
        out[lengthAt + 1] = static_cast<std::uint8_t>(length >> 8);
        pos += chunk;
        if (chunk < kLzrw1khBlockSize) {
            break;
        }
    }
    return out;
}

std::vector<std::uint8_t> packLzhufStream(std::span<const std::uint8_t> data) {
    checkStreamSize(data.size());
    std::vector<std::uint8_t> out;
    appendLe32(out, kSignatureLzhuf);
    appendLe32(out, static_cast<std::uint32_t>(data.size()));
    const std::vector<std::uint8_t> coded = lzhufEncode(data);
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

}  // namespace rz
