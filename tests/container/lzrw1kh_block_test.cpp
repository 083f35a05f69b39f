/*
 * Tests the single-block LZRW1/KH coder directly through lzrw1khUnpackBlock and lzrw1khPackBlock.
 * A block begins with a flag byte: 0x80 for stored bytes, 0x40 for compressed items. Compressed
 * data starts with a 16-bit control word whose bits, highest bit of the first byte first, mark
 * which of the next 16 items are compressed. Hand-made blocks pin down literals, runs and
 * back-copies, damaged blocks must be refused, and the packer must fall back to storing when
 * compression does not help.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "container/lzrw1kh.h"

namespace rz {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes repeat(std::uint8_t value, std::size_t count) { return Bytes(count, value); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Sizes the buffer to one full 32768-byte block, then trims it to the count produced, so out holds
// only written bytes even when unpacking fails.
bool unpack(const Bytes& block, Bytes& out) {
    out.assign(kLzrw1khBlockSize, 0xEE);
    std::size_t produced = 0;
    const bool ok = lzrw1khUnpackBlock(block, out.data(), out.size(), produced);
    out.resize(produced);
    return ok;
}

struct BlockCase {
    const char* what;
    Bytes block;
    Bytes expected;
};

TEST(Lzrw1khBlock, HandMadeBlocksUnpack) {
    // A copy item is two bytes: the first 12 bits are the offset and the last 4 bits plus 3 are
    // the length, so 0x00 0x12 means offset 1, length 5. Offset 0 marks a run, whose remaining 12
    // bits plus 16 give the count before the value byte: 0x00 0x0F 0xFF 'r' writes 4111. In the
    // last case, 0x01 0x40 copies 3 bytes from offset 20, back into the 20-byte run.
    const std::vector<BlockCase> cases = {
        {"empty block", {}, {}},
        {"one byte", {0x40}, {}},
        {"stored block of length 5 gives its last 4 bytes", {0x80, 1, 2, 3, 4}, {1, 2, 3, 4}},
        {"stored flag alone", {0x80}, {}},
        {"control word without items", {0x40, 0x00, 0x00}, {}},
        {"run with b1 = b2 = 0 writes 16 copies", {0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 'A'},
         repeat('A', 16)},
        {"longest run", {0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'r'}, repeat('r', 4111)},
        {"copy with offset 1 and length 5 repeats the last byte",
         {0x40, 0x40, 0x00, 'Z', 0x00, 0x12}, repeat('Z', 6)},
        {"copy without overlap", {0x40, 0x08, 0x00, 'a', 'b', 'c', 'd', 0x00, 0x41},
         {'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd'}},
        {"longest copy, overlapping by two",
         {0x40, 0x20, 0x00, 'x', 'y', 0x00, 0x2F},
         {'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y',
          'x', 'y'}},
        {"a second control word after 16 items",
         concat({{0x40, 0x00, 0x00}, repeat('q', 16), {0x80, 0x00, 0x00, 0x00, 0x00, 'w'}}),
         concat({repeat('q', 16), repeat('w', 16)})},
        {"run then copy reaching back into the run",
         {0x40, 0xC0, 0x00, 0x00, 0x00, 0x04, '-', 0x01, 0x40}, repeat('-', 20 + 3)},
    };
    for (const BlockCase& c : cases) {
        Bytes out;
        EXPECT_TRUE(unpack(c.block, out)) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(Lzrw1khBlock, DamagedBlocksAreRefused) {
    // 0xFF 0xF0 is offset 4095 with nothing written yet. Control 0xFF 0x80 marks nine run items of
    // 4111 bytes each, 36999 bytes in all, more than one block holds.
    const std::vector<BlockCase> cases = {
        {"copy before the start of the output", {0x40, 0x80, 0x00, 0x00, 0x12}, {}},
        {"copy reaching one byte too far back", {0x40, 0x40, 0x00, 'a', 0x00, 0x20}, {}},
        {"largest offset with nothing before it", {0x40, 0x80, 0x00, 0xFF, 0xF0}, {}},
        {"copy item cut off", {0x40, 0x80, 0x00, 0x01}, {}},
        {"run item cut off", {0x40, 0x80, 0x00, 0x00, 0x00, 0x00}, {}},
        {"control word cut off", concat({{0x40, 0x00, 0x00}, repeat('q', 16), {0x00}}), {}},
        {"runs beyond 32768 bytes",
         concat({{0x40, 0xFF, 0x80},
                 {0x00, 0x0F, 0xFF, 'a', 0x00, 0x0F, 0xFF, 'a', 0x00, 0x0F, 0xFF, 'a'},
                 {0x00, 0x0F, 0xFF, 'a', 0x00, 0x0F, 0xFF, 'a', 0x00, 0x0F, 0xFF, 'a'},
                 {0x00, 0x0F, 0xFF, 'a', 0x00, 0x0F, 0xFF, 'a', 0x00, 0x0F, 0xFF, 'a'}}),
         {}},
        {"stored block beyond 32768 bytes", concat({{0x80}, repeat(7, kLzrw1khBlockSize + 1)}), {}},
    };
    for (const BlockCase& c : cases) {
        Bytes out;
        EXPECT_FALSE(unpack(c.block, out)) << c.what;
    }
}

TEST(Lzrw1khBlock, LiteralsBeyondCapacityAreRefused) {
    const Bytes block = {0x40, 0x00, 0x00, 'a', 'b', 'c'};
    std::uint8_t out[2] = {};
    std::size_t produced = 0;
    // The capacity is 2, so the third literal overflows: the call fails but reports the 2 bytes it
    // did write.
    EXPECT_FALSE(lzrw1khUnpackBlock(block, out, sizeof out, produced));
    EXPECT_EQ(produced, 2u);
}

TEST(Lzrw1khBlock, PackerStoresWhatDoesNotShrink) {
    Bytes packed;
    // An empty input becomes the stored flag alone, and 'abc' becomes the flag followed by its 3
    // bytes.
    lzrw1khPackBlock({}, packed);
    EXPECT_EQ(packed, Bytes{0x80});

    packed.clear();
    const Bytes abc = {'a', 'b', 'c'};
    lzrw1khPackBlock(abc, packed);
    EXPECT_EQ(packed, (Bytes{0x80, 'a', 'b', 'c'}));
}

TEST(Lzrw1khBlock, PackerUsesRunsAndCopies) {
    // 100 equal bytes become one run item; a repeated phrase becomes copy items.
    Bytes packed;
    lzrw1khPackBlock(repeat('=', 100), packed);
    // Control 0x80 0x00 marks item 0 as compressed. The run item is 0x00, then 100 - 16 = 84 as
    // the count, then the value.
    EXPECT_EQ(packed, (Bytes{0x40, 0x80, 0x00, 0x00, 0x00, 100 - 16, '='}));

    Bytes phrase;
    for (int i = 0; i < 40; ++i) {
        for (char c : std::string("Doppel-KO ")) {
            phrase.push_back(static_cast<std::uint8_t>(c));
        }
    }
    packed.clear();
    lzrw1khPackBlock(phrase, packed);
    EXPECT_EQ(packed[0], kLzrw1khFlagCompressed);
    // The ten-byte phrase repeated 40 times (400 bytes) must pack to fewer than 80 bytes and still
    // unpack to itself.
    EXPECT_LT(packed.size(), phrase.size() / 5);
    Bytes out;
    ASSERT_TRUE(unpack(packed, out));
    EXPECT_EQ(out, phrase);
}

}  // namespace
}  // namespace rz
