#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>

#include "base/atomic_file.h"
#include "container/compressed_stream.h"
#include "render/package_format.h"
#include "render_fixtures.h"

namespace rz {
namespace {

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

// The unpacked bytes of a package, and packing such bytes again, for building damaged ones.
std::vector<std::uint8_t> rawOf(const std::string& packed) {
    return unpackStream(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
}
std::string repack(const std::vector<std::uint8_t>& raw) {
    auto packed = packLzrw1khStream(raw);
    return std::string(packed.begin(), packed.end());
}
void putU32(std::vector<std::uint8_t>& raw, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) raw[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(PackageFormat, RoundTrip) {
    const GraphicsPackage original = samplePackage();
    GraphicsPackage back;
    ASSERT_TRUE(unpackGraphicsPackage(packGraphicsPackage(original), back));
    expectSame(original, back);

    GraphicsPackage empty;
    ASSERT_TRUE(unpackGraphicsPackage(packGraphicsPackage(empty), back));
    EXPECT_TRUE(back.sheets.empty());
    EXPECT_TRUE(back.fonts.empty());
}

TEST(PackageFormat, PackRefusesWhatCannotBeStored) {
    GraphicsPackage p = samplePackage();
    p.sheets[0].name = std::string(256, 'x');
    EXPECT_THROW(packGraphicsPackage(p), std::invalid_argument);
    p = samplePackage();
    p.sheets[0].image.pixels.pop_back();
    EXPECT_THROW(packGraphicsPackage(p), std::invalid_argument);
}

TEST(PackageFormat, EveryTruncationIsRefusedAndLeavesTheOutputAlone) {
    const std::string packed = packGraphicsPackage(samplePackage());
    const auto raw = rawOf(packed);
    GraphicsPackage out;
    out.sheets.resize(1);
    out.sheets[0].name = "kept";
    for (std::size_t cut = 0; cut < raw.size(); ++cut) {
        std::vector<std::uint8_t> shorter(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_FALSE(unpackGraphicsPackage(repack(shorter), out)) << "cut at " << cut;
    }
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
    for (const Damage& d : {Damage{"version", 4, 2}, Damage{"sheet count", 8, 0xFFFFFFFF},
                            Damage{"sheet count", 8, 3}, Damage{"width", 18, 8193},
                            Damage{"width", 18, 0x40000000}, Damage{"height", 22, 0xFFFFFFFF},
                            Damage{"height", 22, 8192}, Damage{"pattern count", 26, 65537},
                            Damage{"pattern count", 26, 60000}, Damage{"pattern count", 26, 0}}) {
        auto bad = raw;
        putU32(bad, d.at, d.value);
        GraphicsPackage out;
        EXPECT_FALSE(unpackGraphicsPackage(repack(bad), out)) << d.what << " = " << d.value;
        EXPECT_TRUE(out.sheets.empty());
    }
    auto badMagic = raw;
    badMagic[0] = 'X';
    auto longName = raw;
    longName[12] = 0xFF;
    auto trailing = raw;
    trailing.push_back(0);
    GraphicsPackage out;
    EXPECT_FALSE(unpackGraphicsPackage(repack(badMagic), out));
    EXPECT_FALSE(unpackGraphicsPackage(repack(longName), out));
    EXPECT_FALSE(unpackGraphicsPackage(repack(trailing), out));
    EXPECT_FALSE(unpackGraphicsPackage("", out));
    EXPECT_FALSE(unpackGraphicsPackage("not a compressed stream at all", out));
}

class LoadPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    surface.AddSheet().Name = "existing";
    ASSERT_TRUE(LoadPackage(surface, path("dart.c3o")));
    ASSERT_EQ(surface.SheetCount(), 3);
    ASSERT_EQ(surface.FontCount(), 1);
    EXPECT_EQ(surface.Sheet(1).Name, "items");
    EXPECT_EQ(surface.Sheet(1).PatternCount(), 3);
    EXPECT_EQ(surface.Sheet(1).PatternRect(1), (RectI{2, 0, 2, 2}));
    EXPECT_EQ(surface.Sheet(1).surface(), &surface);
    // A sheet without pattern rectangles is one picture: pattern 0.
    EXPECT_EQ(surface.Sheet(2).PatternCount(), 1);
    EXPECT_EQ(surface.Sheet(2).PatternRect(0), (RectI{0, 0, 3, 5}));
    EXPECT_EQ(surface.Font(0).Name, std::string(255, 'F'));
    EXPECT_EQ(surface.Font(0).surface(), &surface);
    EXPECT_FLOAT_EQ(surface.Font(0).Glyphs()[200].kerning, -1.25f);
    EXPECT_EQ(surface.Font(0).Image().width, 2);
}

TEST_F(LoadPackageTest, MissingOrDamagedFileAddsNothing) {
    RenderSurface surface;
    EXPECT_FALSE(LoadPackage(surface, path("missing.c3o")));
    std::string packed = packGraphicsPackage(samplePackage());
    packed.resize(packed.size() - 10);
    ASSERT_TRUE(writeFileAtomically(path("cut.c3o"), packed));
    EXPECT_FALSE(LoadPackage(surface, path("cut.c3o")));
    EXPECT_FALSE(LoadPackage(surface, dir_.string()));  // a folder
    EXPECT_EQ(surface.SheetCount(), 0);
    EXPECT_EQ(surface.FontCount(), 0);
}

}  // namespace
}  // namespace rz
