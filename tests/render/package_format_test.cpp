/*
 * These tests cover the graphics package format, which stores named sheets (an RGBA image plus
 * pattern rectangles) and fonts (an image plus 256 glyphs). A package is packed into a compressed
 * stream and unpacked back again. The helpers rawOf and repack remove and rewrite the trailing
 * four-byte checksum, so a test can damage the uncompressed layout and still get past the checksum
 * to the layout checks. The tests cover round trips, refusal to pack values that cannot be stored,
 * every truncation, lying count and size fields, flipped bits in the packed stream, and
 * LoadPackage appending to a RenderSurface from disk with a reason for each failure. A failed
 * unpack must leave the output package as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <span>
#include <unistd.h>

#include "base/atomic_file.h"
#include "container/compressed_stream.h"
#include "container/decompression_error.h"
#include "render/package_format.h"
#include "render_fixtures.h"

namespace rz {
namespace {

// Builds a package full of edge cases. The 4x2 sheet holds 32 pixel bytes of i*7 (0, 7, ... 217,
// so no byte wraps). One of its patterns has a negative x and a zero width. The second sheet has
// an empty name and no patterns. The font name is 255 characters, the longest accepted, since a
// 256-character name is refused below. Glyph 200 gets a negative fractional kerning.
GraphicsPackage samplePackage() {
    GraphicsPackage p;
    PackageSheet s0;
    s0.name = "items";
    s0.image = test::solidImage(4, 2, 0);
    for (std::size_t i = 0; i < s0.image.pixels.size(); ++i) s0.image.pixels[i] = static_cast<std::uint8_t>(i * 7);
    s0.patterns = {{0, 0, 2, 2}, {2, 0, 2, 2}, {-1, 5, 0, 100}};
    PackageSheet s1;  // one picture, no pattern list
    s1.name = "";
    s1.image = test::solidImage(3, 5, 0x42);
    PackageFont f;
    f.name = std::string(255, 'F');
    f.image = test::solidImage(2, 3, 0x99);
    f.glyphs = test::testGlyphs();
    f.glyphs[200] = {{1, 2, 3, 4}, -1.25f};
    p.sheets = {s0, s1};
    p.fonts = {f};
    return p;
}

// Reports each differing field separately through gtest. The counts are asserted first, so the
// indexed loops stay in range.
void expectSame(const GraphicsPackage& a, const GraphicsPackage& b) {
    ASSERT_EQ(a.sheets.size(), b.sheets.size());
    ASSERT_EQ(a.fonts.size(), b.fonts.size());
    for (std::size_t i = 0; i < a.sheets.size(); ++i) {
        EXPECT_EQ(a.sheets[i].name, b.sheets[i].name);
        EXPECT_EQ(a.sheets[i].image.width, b.sheets[i].image.width);
        EXPECT_EQ(a.sheets[i].image.height, b.sheets[i].image.height);
        EXPECT_EQ(a.sheets[i].image.pixels, b.sheets[i].image.pixels);
        EXPECT_EQ(a.sheets[i].patterns, b.sheets[i].patterns);
    }
    for (std::size_t i = 0; i < a.fonts.size(); ++i) {
        EXPECT_EQ(a.fonts[i].name, b.fonts[i].name);
        EXPECT_EQ(a.fonts[i].image.pixels, b.fonts[i].image.pixels);
        for (std::size_t g = 0; g < 256; ++g) {
            EXPECT_EQ(a.fonts[i].glyphs[g].cell, b.fonts[i].glyphs[g].cell);
            EXPECT_EQ(a.fonts[i].glyphs[g].kerning, b.fonts[i].glyphs[g].kerning);
        }
    }
}

// Returns a bool instead of asserting, so a caller inside a loop can attach its own message.
// Kerning is compared byte for byte with memcmp, so even a change between 0.0 and -0.0 counts as a
// difference. The four-iterator std::equal also returns false when the lengths differ.
bool samePackage(const GraphicsPackage& a, const GraphicsPackage& b) {
    auto sameSheet = [](const PackageSheet& x, const PackageSheet& y) {
        return x.name == y.name && x.image.width == y.image.width && x.image.height == y.image.height &&
               x.image.pixels == y.image.pixels && x.patterns == y.patterns;
    };
    auto sameFont = [](const PackageFont& x, const PackageFont& y) {
        if (x.name != y.name || x.image.width != y.image.width || x.image.pixels != y.image.pixels) return false;
        for (std::size_t g = 0; g < 256; ++g)
            if (!(x.glyphs[g].cell == y.glyphs[g].cell) ||
                std::memcmp(&x.glyphs[g].kerning, &y.glyphs[g].kerning, sizeof(float)) != 0)
                return false;
        return true;
    };
    return std::equal(a.sheets.begin(), a.sheets.end(), b.sheets.begin(), b.sheets.end(), sameSheet) &&
           std::equal(a.fonts.begin(), a.fonts.end(), b.fonts.begin(), b.fonts.end(), sameFont);
}

// The unpacked contents of a package without its checksum, and sealing such contents with a
// fresh checksum and packing them again: damage the checksum does not hide, so the checks of
// the layout itself are reached.
std::vector<std::uint8_t> rawOf(const std::string& packed) {
    // The last four decompressed bytes are the checksum and are dropped. Callers pass only streams
    // made by packGraphicsPackage, which are always at least that long.
    auto raw = unpackStream(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
    raw.resize(raw.size() - 4);
    return raw;
}
std::string repack(std::vector<std::uint8_t> raw) {
    // The checksum covers the content only and is appended least significant byte first:
    // 0x11223344 becomes 44 33 22 11.
    const std::uint32_t sum = graphicsPackageChecksum(raw);
    for (int i = 0; i < 4; ++i) raw.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    auto packed = packLzrw1khStream(raw);
    return std::string(packed.begin(), packed.end());
}
// Writes v little-endian over the four bytes starting at offset at; at + 4 must not exceed
// raw.size().
void putU32(std::vector<std::uint8_t>& raw, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) raw[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(PackageFormat, RoundTrip) {
    const GraphicsPackage original = samplePackage();
    GraphicsPackage back;
    ASSERT_TRUE(unpackGraphicsPackage(packGraphicsPackage(original), back));
    expectSame(original, back);

    GraphicsPackage empty;
    // back still holds the sample package here, so empty lists afterwards show that unpacking
    // replaces the output instead of appending to it.
    ASSERT_TRUE(unpackGraphicsPackage(packGraphicsPackage(empty), back));
    EXPECT_TRUE(back.sheets.empty());
    EXPECT_TRUE(back.fonts.empty());

    // Sealing unchanged contents again gives the same package: the helpers below are honest.
    const std::string packed = packGraphicsPackage(original);
    // This equality needs packing to be deterministic, and repack to use the same checksum and
    // packer as packGraphicsPackage. Without it, the damage tests below would not be testing real
    // packages.
    EXPECT_EQ(repack(rawOf(packed)), packed);
}

TEST(PackageFormat, PackRefusesWhatCannotBeStored) {
    GraphicsPackage p = samplePackage();
    // A name length is stored in one byte, so 256 characters cannot be written.
    p.sheets[0].name = std::string(256, 'x');
    EXPECT_THROW(packGraphicsPackage(p), std::invalid_argument);
    p = samplePackage();
    // The pixel count no longer equals width * height * 4.
    p.sheets[0].image.pixels.pop_back();
    EXPECT_THROW(packGraphicsPackage(p), std::invalid_argument);
}

TEST(PackageFormat, EveryTruncationIsRefusedAndLeavesTheOutputAlone) {
    const std::string packed = packGraphicsPackage(samplePackage());
    const auto raw = rawOf(packed);
    GraphicsPackage out;
    // A sentinel sheet makes any partial write into out visible.
    out.sheets.resize(1);
    out.sheets[0].name = "kept";
    // Each prefix of the content, from the empty one upward, is resealed with a valid checksum.
    // The refusal must therefore come from the layout checks.
    for (std::size_t cut = 0; cut < raw.size(); ++cut) {
        std::vector<std::uint8_t> shorter(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_FALSE(unpackGraphicsPackage(repack(shorter), out)) << "cut at " << cut;
    }
    // Prefixes of the packed stream itself, every third length to keep the run short, fail in
    // decompression or at the checksum.
    for (std::size_t cut = 0; cut < packed.size(); cut += 3)
        ASSERT_FALSE(unpackGraphicsPackage(packed.substr(0, cut), out)) << "packed cut at " << cut;
    ASSERT_EQ(out.sheets.size(), 1u);
    EXPECT_EQ(out.sheets[0].name, "kept");
}

TEST(PackageFormat, LyingFieldsAreRefused) {
    const auto raw = rawOf(packGraphicsPackage(samplePackage()));
    // Offsets in the sample: magic 0, version 4, sheetCount 8, name length 12, "items" 13,
    // width 18, height 22, patternCount 26.
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // Some values exceed a limit and others only disagree with the bytes that follow; for example,
    // a sheet count of 3 is given where two sheets are stored. Either way the result must be the
    // same layout error and an empty output.
    for (const Damage& d : {Damage{"sheet count", 8, 0xFFFFFFFF},
                            Damage{"sheet count", 8, 3}, Damage{"width", 18, 8193},
                            Damage{"width", 18, 0x40000000}, Damage{"height", 22, 0xFFFFFFFF},
                            Damage{"height", 22, 8192}, Damage{"pattern count", 26, 65537},
                            Damage{"pattern count", 26, 60000}, Damage{"pattern count", 26, 0}}) {
        auto bad = raw;
        putU32(bad, d.at, d.value);
        GraphicsPackage out;
        std::string error;
        // repack gives the damaged content a correct checksum, so only the layout checks can
        // refuse it.
        EXPECT_FALSE(unpackGraphicsPackage(repack(bad), out, &error)) << d.what << " = " << d.value;
        // Each error is the kDamaged prefix followed by one specific reason.
        EXPECT_EQ(error, std::string(package_error::kDamaged) + package_error::kLayout) << d.what;
        EXPECT_TRUE(out.sheets.empty());
    }
    auto badMagic = raw;
    badMagic[0] = 'X';
    auto longName = raw;
    // Claims a 255-byte name where only "items" (5 bytes) is stored.
    longName[12] = 0xFF;
    auto trailing = raw;
    // A complete package followed by one extra byte is refused; the content must be consumed
    // exactly.
    trailing.push_back(0);
    auto oldVersion = raw;
    putU32(oldVersion, 4, 1);
    const std::string damaged(package_error::kDamaged);
    const struct {
        const char* what;
        std::string packed;
        std::string error;
    } cases[] = {
        {"magic", repack(badMagic), damaged + package_error::kNotAPackage},
        {"name length", repack(longName), damaged + package_error::kLayout},
        {"trailing byte", repack(trailing), damaged + package_error::kLayout},
        {"version 1 without a checksum", repack(oldVersion), damaged + package_error::kUnknownVersion},
        {"empty file", "", damaged + unpack_error::kReadError},
        {"no compressed stream", "not a compressed stream at all", damaged + unpack_error::kNoValidHeader},
    };
    // The three-argument overload writes the reason for a refusal into the string.
    for (const auto& c : cases) {
        GraphicsPackage out;
        std::string error;
        EXPECT_FALSE(unpackGraphicsPackage(c.packed, out, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// A package large enough for several packed blocks, with pictures that pack into copies and
// runs as well as literals.
GraphicsPackage blockyPackage() {
    // Adds a 96x128 sheet: 49152 pixel bytes, more than the 32768 that the test below requires for
    // several blocks.
    GraphicsPackage p = samplePackage();
    PackageSheet big;
    big.name = "big";
    big.image = test::solidImage(96, 128, 0);
    for (std::size_t i = 0; i < big.image.pixels.size(); ++i) {
        const std::size_t px = i / 4, x = px % 96, y = px / 96;
        // Rows 0 to 39 are bands 8 pixels wide with the value (x / 8) * 16. For example, x = 17
        // gives 32, and the largest value is 176 at x = 95. Rows 40 to 79 are all 0xFF, which
        // packs as runs. Later rows vary with every byte and stay literals.
        big.image.pixels[i] = static_cast<std::uint8_t>(y < 40 ? (x / 8) * 16 : y < 80 ? 0xFF : (x * 7 + y * 13 + i % 4));
    }
    big.patterns = {{0, 0, 96, 40}, {0, 40, 96, 40}};
    p.sheets.push_back(big);
    return p;
}

TEST(PackageFormat, EveryFlippedBitIsRefusedOrChangesNothing) {
    const GraphicsPackage original = blockyPackage();
    const std::string packed = packGraphicsPackage(original);
    ASSERT_GT(rawOf(packed).size(), 32768u);  // more than one block
    ASSERT_LT(packed.size(), rawOf(packed).size() / 4);  // with copies and runs
    std::vector<std::size_t> positions;
    // Every bit of the first 64 bytes is flipped; after that, one byte in every 97 is sampled,
    // plus the last byte.
    for (std::size_t at = 0; at < 64; ++at) positions.push_back(at);  // stream header, first items
    for (std::size_t at = 64; at < packed.size(); at += 97) positions.push_back(at);
    positions.push_back(packed.size() - 1);
    int refused = 0;
    for (const std::size_t at : positions)
        for (int bit = 0; bit < 8; ++bit) {
            // The bit flipped in a sampled byte follows its position. Byte 161, for example, gets
            // bit 161 % 8 = 1.
            if (at >= 64 && bit != static_cast<int>(at % 8)) continue;  // one bit per sampled byte
            std::string flipped = packed;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            GraphicsPackage out;
            std::string error;
            // A flip may be accepted only if it loads exactly the original package; any other flip
            // must be refused.
            if (unpackGraphicsPackage(flipped, out, &error)) {
                ASSERT_TRUE(samePackage(out, original)) << "byte " << at << " bit " << bit << " loads changed";
            } else {
                ++refused;
                // rfind at position 0 returns 0 only when the error starts with the kDamaged
                // prefix.
                ASSERT_EQ(error.rfind(package_error::kDamaged, 0), 0u) << error;
            }
        }
    // Guards against a run in which no flip at all was refused.
    EXPECT_GT(refused, 0);
}

class LoadPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Including the random seed and the test name keeps each test in its own directory. The
        // directory is emptied before the test and removed after it.
        dir_ = std::filesystem::temp_directory_path() /
               ("rz_render_pkg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(LoadPackageTest, AppendsSheetsAndFontsInOrderBoundToTheSurface) {
    ASSERT_TRUE(writeFileAtomically(path("dart.c3o"), packGraphicsPackage(samplePackage())));
    RenderSurface surface;
    // The existing sheet stays at index 0, so the two loaded sheets become indices 1 and 2.
    surface.AddSheet().Name = "existing";
    ASSERT_TRUE(LoadPackage(surface, path("dart.c3o")));
    ASSERT_EQ(surface.SheetCount(), 3);
    ASSERT_EQ(surface.FontCount(), 1);
    EXPECT_EQ(surface.Sheet(1).Name, "items");
    EXPECT_EQ(surface.Sheet(1).PatternCount(), 3);
    EXPECT_EQ(surface.Sheet(1).PatternRect(1), (RectI{2, 0, 2, 2}));
    // Loaded sheets and fonts are bound to the surface they were added to.
    EXPECT_EQ(surface.Sheet(1).surface(), &surface);
    // A sheet without pattern rectangles is one picture: pattern 0.
    EXPECT_EQ(surface.Sheet(2).PatternCount(), 1);
    EXPECT_EQ(surface.Sheet(2).PatternRect(0), (RectI{0, 0, 3, 5}));
    EXPECT_EQ(surface.Font(0).Name, std::string(255, 'F'));
    EXPECT_EQ(surface.Font(0).surface(), &surface);
    EXPECT_FLOAT_EQ(surface.Font(0).Glyphs()[200].kerning, -1.25f);
    EXPECT_EQ(surface.Font(0).Image().width, 2);
}

TEST_F(LoadPackageTest, MissingDamagedOrHugeFileAddsNothingAndSaysWhy) {
    std::string cut = packGraphicsPackage(samplePackage());
    // Dropping the last 10 bytes of the packed stream makes the decompressor report a read error.
    cut.resize(cut.size() - 10);
    ASSERT_TRUE(writeFileAtomically(path("cut.c3o"), cut));
    // A flipped bit in the pixels that the packed stream carries intact.
    const std::string packed = packGraphicsPackage(samplePackage());
    auto raw = unpackStream(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
    // The damaged content is repacked without recomputing the checksum. The stream therefore
    // decompresses cleanly, and only the checksum catches the change.
    raw[40] ^= 0x10;
    const auto flipped = packLzrw1khStream(raw);
    ASSERT_TRUE(writeFileAtomically(path("flipped.c3o"), std::string(flipped.begin(), flipped.end())));
    // One byte over the limit, as a hole that takes no disk space.
    const int fd = ::open(path("huge.c3o").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate makes a sparse file one byte larger than file_limit::kGraphicsPackage.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(file_limit::kGraphicsPackage + 1)), 0);
    ::close(fd);

    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {path("missing.c3o"), "The graphics package is missing: \"" + path("missing.c3o") + "\""},
        {path("cut.c3o"), std::string(package_error::kDamaged) + unpack_error::kReadError},
        {path("flipped.c3o"), std::string(package_error::kDamaged) + package_error::kChecksum},
        {path("huge.c3o"), "The graphics package is too large: \"" + path("huge.c3o") + "\""},
        {dir_.string(), "The graphics package cannot be read: \"" + dir_.string() + "\""},
    };
    RenderSurface surface;
    // The temporary directory itself is one of the cases: a path that exists but cannot be read as
    // a file.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadPackage(surface, c.file, &error)) << c.file;
        EXPECT_EQ(error, c.error);
        // The error argument is optional, and the call without it must fail the same way.
        EXPECT_FALSE(LoadPackage(surface, c.file)) << "without asking why: " << c.file;
    }
    // None of the failed loads added anything to the surface.
    EXPECT_EQ(surface.SheetCount(), 0);
    EXPECT_EQ(surface.FontCount(), 0);
}

}  // namespace
}  // namespace rz
