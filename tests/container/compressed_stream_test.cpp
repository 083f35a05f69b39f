/*
 * Checks that both packers, LZRW1/KH and LZHUF, round-trip a set of payloads through unpackStream,
 * that the LZRW1/KH stream layout comes out byte for byte as expected, and that each
 * DecompressionError text is raised by a matching hand-made input. A stream is a four-byte
 * signature, then the unpacked size as a little-endian 32-bit value, then the data for that
 * method; le32, concat and withSize build or patch such streams. Cut or randomly damaged streams
 * must either unpack to the announced size or throw DecompressionError. The progress callback must
 * report once per block.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/random.h"
#include "container/compressed_stream.h"
#include "container/decompression_error.h"
#include "container/lzrw1kh.h"
#include "stream_test_data.h"

namespace rz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The text of the DecompressionError that unpacking raises, or "" when it succeeds.
std::string unpackError(const Bytes& stream) {
    // Only DecompressionError is caught, so any other exception escapes and fails the calling test
    // instead of passing as a clean result.
    try {
        unpackStream(stream);
    } catch (const DecompressionError& e) {
        return e.what();
    }
    return "";
}

// Low byte first: le32(32768) gives {0x00, 0x80, 0x00, 0x00}, the order in which the header stores
// the unpacked size.
Bytes le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// The stream with another unpacked size in its header.
Bytes withSize(Bytes stream, std::uint32_t size) {
    const Bytes field = le32(size);
    // Bytes 4 to 7 follow the four-byte signature; the stream must hold at least the eight header
    // bytes.
    std::copy(field.begin(), field.end(), stream.begin() + 4);
    return stream;
}

// unpackStream accepts only these two signatures and rejects others, including one with its four
// bytes in reverse order.
const Bytes kLzrwSig = {0x57, 0x52, 0x5A, 0x4C};
const Bytes kLzhSig = {0x21, 0x48, 0x5A, 0x4C};

struct Payload {
    const char* what;
    Bytes data;
};

// Covers the edges of the block format: no bytes, one byte, exactly one and exactly two 32768-byte
// blocks (which make the LZRW1/KH packer add a trailing empty block), incompressible random data
// and large compressible data. Fixed seeds give the same data on every run.
std::vector<Payload> payloads() {
    return {
        {"empty", {}},
        {"one byte", {0x42}},
        {"highly repetitive", Bytes(100000, 0xAB)},
        {"exactly one block", test::bitmapLikeData(kLzrw1khBlockSize, 1)},
        {"exactly two blocks of random bytes", test::randomBytes(2 * kLzrw1khBlockSize, 2)},
        {"random", test::randomBytes(70001, 3)},
        {"1 MiB bitmap-like", test::bitmapLikeData(1 << 20, 4)},
    };
}

using Packer = std::function<Bytes(std::span<const std::uint8_t>)>;

// Pairs a display name with a packer so each test loops over both methods the same way.
struct Method {
    const char* name;
    Packer pack;
};

const Method kMethods[] = {
    {"LZRW1/KH", [](std::span<const std::uint8_t> d) { return packLzrw1khStream(d); }},
    {"LZHUF", [](std::span<const std::uint8_t> d) { return packLzhufStream(d); }},
};

TEST(CompressedStream, RoundTripsBothMethods) {
    for (const Method& m : kMethods) {
        for (const Payload& p : payloads()) {
            const Bytes packed = m.pack(p.data);
            EXPECT_EQ(unpackStream(packed), p.data) << m.name << ": " << p.what;
        }
    }
}

TEST(CompressedStream, PackersCompressRealisticData) {
    const Bytes image = test::bitmapLikeData(1 << 20, 5);
    // On a 1 MiB image LZRW1/KH must beat 2:1 and LZHUF 3:1; a megabyte of zeros spans 32 full
    // blocks plus the trailing empty one, which must stay under 2000 bytes together, about 60
    // bytes per block.
    EXPECT_LT(packLzrw1khStream(image).size(), image.size() / 2);
    EXPECT_LT(packLzhufStream(image).size(), image.size() / 3);
    const Bytes flat(1 << 20, 0);
    EXPECT_LT(packLzrw1khStream(flat).size(), 2000u);
}

TEST(CompressedStream, Lzrw1khLayout) {
    // Header, then one block per 32768 bytes; a size that is a multiple of 32768 ends with
    // a block that unpacks to nothing (a stored flag alone).
    EXPECT_EQ(packLzrw1khStream({}), concat({kLzrwSig, le32(0), {0x01, 0x00, 0x80}}));

    const Bytes one = {0x42};
    // The single byte is stored: block length 2 as 0x02 0x00, the stored flag 0x80, then the byte
    // itself.
    EXPECT_EQ(packLzrw1khStream(one), concat({kLzrwSig, le32(1), {0x02, 0x00, 0x80, 0x42}}));

    const Bytes noise = test::randomBytes(kLzrw1khBlockSize, 9);
    const Bytes packed = packLzrw1khStream(noise);
    // 8 header bytes, a 2-byte length, a stored block of flag plus 32768 bytes (length 0x8001 =
    // 32769), then the 3-byte trailing empty block. This random data does not shrink, so the
    // packer stores it.
    ASSERT_EQ(packed.size(), 8 + 2 + 32769 + 3u);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 11),
              concat({kLzrwSig, le32(32768), {0x01, 0x80, 0x80}}));
    EXPECT_EQ(Bytes(packed.end() - 3, packed.end()), (Bytes{0x01, 0x00, 0x80}));
}

TEST(CompressedStream, HandMadeLzrw1khStream) {
    // Two blocks: a full block of eight runs (7 x 4111 + 3991 = 32768 bytes), then "ZZZZZZ".
    Bytes full = {0x40, 0xFF, 0x00};
    // Control word 0xFF 0x00 marks items 0 to 7 as compressed. Each run item 0x00 0x0F 0xFF 'a'
    // writes 0x0FFF + 16 = 4111 copies, and the last, 0x00 0x0F 0x87 'b', writes 0x0F87 + 16 =
    // 3991.
    for (int i = 0; i < 7; ++i) {
        full.insert(full.end(), {0x00, 0x0F, 0xFF, 'a'});
    }
    full.insert(full.end(), {0x00, 0x0F, 0x87, 'b'});
    // Control 0x40 makes item 1 compressed: a literal 'Z', then the copy 0x00 0x12 with offset 1
    // and length 5 gives six 'Z' in all.
    const Bytes tail = {0x40, 0x40, 0x00, 'Z', 0x00, 0x12};
    // Each block is preceded by its length as two little-endian bytes; here 35 and 6, both below
    // 256, so the high byte is 0.
    const Bytes stream = concat({kLzrwSig, le32(32768 + 6), {static_cast<std::uint8_t>(full.size()), 0x00},
                                 full, {static_cast<std::uint8_t>(tail.size()), 0x00}, tail});
    const Bytes out = unpackStream(stream);
    ASSERT_EQ(out.size(), 32774u);
    EXPECT_EQ(out[0], 'a');
    // These checks sit on the seam between the seventh 'a' run, which ends at index 28775, and the
    // 'b' run that starts at 7 × 4111 = 28776.
    EXPECT_EQ(out[7 * 4111 - 1], 'a');
    EXPECT_EQ(out[7 * 4111], 'b');
    EXPECT_EQ(out[32767], 'b');
    EXPECT_EQ(Bytes(out.begin() + 32768, out.end()), Bytes(6, 'Z'));
}

TEST(CompressedStream, EveryErrorText) {
    struct Case {
        const char* what;
        Bytes stream;
        const char* text;
    };
    // A stored block of length 5, flag 0x80 plus four bytes, unpacks to exactly 4 bytes; the size
    // cases put 5, 3 and 0xFFFFFFFF in front of it to force a mismatch.
    const Bytes oneBlock = {0x05, 0x00, 0x80, 1, 2, 3, 4};
    // The LZHUF cases keep a valid body for 300 'x' bytes and only change the size to 100000, more
    // than the body yields, or to 299, which ends inside the last match.
    const std::vector<Case> cases = {
        {"empty file", {}, unpack_error::kReadError},
        {"signature cut off", {0x57, 0x52, 0x5A}, unpack_error::kReadError},
        {"unknown signature", {'L', 'Z', 'R', 'W', 0, 0, 0, 0}, unpack_error::kNoValidHeader},
        {"signature with the bytes the other way round", {0x4C, 0x5A, 0x52, 0x57, 0, 0, 0, 0},
         unpack_error::kNoValidHeader},
        {"size cut off", concat({kLzrwSig, {4, 0, 0}}), unpack_error::kReadError},
        {"no block", concat({kLzrwSig, le32(4)}), unpack_error::kReadError},
        {"block length cut off", concat({kLzrwSig, le32(4), {0x05}}), unpack_error::kReadError},
        {"block shorter than its length", concat({kLzrwSig, le32(4), {0x06, 0x00, 0x80, 1, 2, 3, 4}}),
         unpack_error::kReadError},
        {"size larger than the data", concat({kLzrwSig, le32(5), oneBlock}),
         unpack_error::kLzrw1khSizeMismatch},
        {"size smaller than the data", concat({kLzrwSig, le32(3), oneBlock}),
         unpack_error::kLzrw1khSizeMismatch},
        {"size of 4 GiB - 1 with 4 bytes", concat({kLzrwSig, le32(0xFFFFFFFF), oneBlock}),
         unpack_error::kLzrw1khSizeMismatch},
        {"back-reference before the start",
         concat({kLzrwSig, le32(4), {0x05, 0x00, 0x40, 0x80, 0x00, 0x00, 0x12}}),
         unpack_error::kDamagedBlock},
        {"LZHUF size cut off", concat({kLzhSig, {1}}), unpack_error::kReadError},
        {"LZHUF without coded data", concat({kLzhSig, le32(10)}), unpack_error::kLzhSizeMismatch},
        {"LZHUF size larger than the data", withSize(packLzhufStream(Bytes(300, 'x')), 100000),
         unpack_error::kLzhSizeMismatch},
        {"LZHUF size ending inside a match", withSize(packLzhufStream(Bytes(300, 'x')), 299),
         unpack_error::kLzhSizeMismatch},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unpackError(c.stream), c.text) << c.what;
    }
    // A header announcing 0 bytes needs no coded data, unlike the size-10 case above, which fails.
    EXPECT_EQ(unpackError(concat({kLzhSig, le32(0)})), "") << "empty LZHUF stream";
}

TEST(CompressedStream, EveryTruncationIsAReadOrSizeError) {
    // Any cut through a stream is noticed: LZRW1/KH blocks carry their lengths, LZHUF
    // runs out of coded bits.
    const Bytes data = concat({test::bitmapLikeData(40000, 6), test::randomBytes(30000, 7)});
    const Bytes lzrw = packLzrw1khStream(data);
    // Checks each cut byte by byte within 64 bytes of either end, where the header and the last
    // blocks lie, and every 211th byte in between to keep the run short.
    for (std::size_t cut = 0; cut < lzrw.size(); cut += (cut < 64 || lzrw.size() - cut < 64) ? 1 : 211) {
        EXPECT_EQ(unpackError(Bytes(lzrw.begin(), lzrw.begin() + static_cast<std::ptrdiff_t>(cut))),
                  unpack_error::kReadError)
            << "LZRW1/KH cut at " << cut;
    }
    const Bytes lzh = packLzhufStream(data);
    // Cuts start at 8, after the whole header; a shorter cut fails on the header with kReadError
    // instead, as in the 'LZHUF size cut off' case.
    for (std::size_t cut = 8; cut < lzh.size(); cut += (lzh.size() - cut < 64) ? 1 : 197) {
        EXPECT_EQ(unpackError(Bytes(lzh.begin(), lzh.begin() + static_cast<std::ptrdiff_t>(cut))),
                  unpack_error::kLzhSizeMismatch)
            << "LZHUF cut at " << cut;
    }
}

TEST(CompressedStream, DamagedStreamsFailCleanly) {
    // Flipped bytes either still unpack (to data of the announced size) or raise one of
    // the fixed texts; the sanitizers watch for anything worse.
    const Bytes data = test::bitmapLikeData(50000, 8);
    SeededRandom random(10);
    for (const Method& m : kMethods) {
        const Bytes packed = m.pack(data);
        for (int round = 0; round < 150; ++round) {
            Bytes damaged = packed;
            for (int k = 0; k < 3; ++k) {
                const auto at = static_cast<std::size_t>(random.next(static_cast<int>(damaged.size())));
                damaged[at] = static_cast<std::uint8_t>(random.next(256));
            }
            try {
                const Bytes out = unpackStream(damaged);
                // The expected size is read from bytes 4 to 7 of the damaged stream itself, so a
                // flip that lands in the size field passes as long as the output matches the new
                // value.
                EXPECT_EQ(out.size(), std::size_t{damaged[4]} | (std::size_t{damaged[5]} << 8) |
                                          (std::size_t{damaged[6]} << 16) |
                                          (std::size_t{damaged[7]} << 24));
            } catch (const DecompressionError&) {
            }
        }
    }
}

TEST(CompressedStream, ProgressPerBlock) {
    const Bytes data = test::bitmapLikeData(3 * kLzrw1khBlockSize + 100, 11);
    std::vector<int> seen;
    unpackStream(packLzrw1khStream(data), [&](int percent) { seen.push_back(percent); });
    // 98404 bytes take four blocks. The values equal the bytes produced after each block as a
    // whole percent rounded down: 32768 of 98404 is 33.3 %, 65536 is 66.6 %, 98304 is 99.9 %, and
    // the last 100 bytes give 100.
    EXPECT_EQ(seen, (std::vector<int>{33, 66, 99, 100}));

    seen.clear();
    unpackStream(packLzrw1khStream({}), [&](int percent) { seen.push_back(percent); });
    // An empty stream still carries its one empty block, which reports 100 alone.
    EXPECT_EQ(seen, std::vector<int>{100});
}

}  // namespace
}  // namespace rz
