#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <span>

#include "base/atomic_file.h"
#include "container/resource_container.h"
#include "gfxgen/dialog_icons.h"
#include "gfxgen/glyph_atlas.h"
#include "gfxgen/graphics_generator.h"
#include "gfxgen/icon_sets.h"
#include "gfxgen/pattern_table.h"
#include "gfxgen/sheet_art.h"
#include "render/bitmap_font.h"
#include "render/package_format.h"
#include "render/render_surface.h"
#include "render/sprite_sheet.h"

namespace rz::gfx {
namespace {

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "test_gfxgen";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept until the process ends: destroying it during static destruction would run after
    // Qt's own thread storage is gone.
    static QGuiApplication* instance = new QGuiApplication(argc, argv);
    return *instance;
}

// The package as the program reads it: built, packed and unpacked again.
class GraphicsPackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app();
        std::string error;
        const QString family = loadDejaVuSans(error);
        ASSERT_FALSE(family.isEmpty()) << error;
        const std::string packed = packGraphicsPackage(buildGraphicsPackage(family));
        package_ = std::make_unique<GraphicsPackage>();
        ASSERT_TRUE(unpackGraphicsPackage(packed, *package_));
    }
    static void TearDownTestSuite() { package_.reset(); }

    static const PackageSheet& sheet(int n) { return package_->sheets.at(static_cast<std::size_t>(n)); }
    static RectI rect(int s, int pattern) { return sheet(s).patterns.at(static_cast<std::size_t>(pattern)); }
    static QImage patternImage(int s, int pattern) {
        const RectI r = rect(s, pattern);
        return fromRgba(sheet(s).image).copy(r.x, r.y, r.w, r.h);
    }

    static std::unique_ptr<GraphicsPackage> package_;
};

std::unique_ptr<GraphicsPackage> GraphicsPackageTest::package_;

TEST_F(GraphicsPackageTest, HasTwoSheetsAndFourFonts) {
    ASSERT_EQ(package_->sheets.size(), 2u);
    ASSERT_EQ(package_->fonts.size(), 4u);
    EXPECT_EQ(package_->sheets[0].name, "sheet0");
    EXPECT_EQ(package_->sheets[1].name, "sheet1");
}

// The sizes the screen composition needs, worked out from where each pattern is drawn.
TEST_F(GraphicsPackageTest, PatternsHaveTheSizesTheLayoutsNeed) {
    struct Need {
        int sheet, pattern, w, h;
    };
    const Need needs[] = {
        // Banner: 40 wide stretched x20 across 800; rows 36 high.
        {0, 1, 40, 36}, {0, 5, 40, 36}, {0, 6, 40, 10},
        // Match box 190 x 70; its inner frame at +8,+8 inset 8 on every side; the tint covers it.
        {0, 2, 190, 70}, {0, 3, 174, 54}, {0, 27, 190, 70},
        // Badge centred on the place number at +20 (drawn at -4), rosette concentric (drawn at -10).
        {0, 8, 48, 48}, {0, 7, 60, 80},
        // Tabs 170 apart; tab-bar buttons 55 apart, 38 high down to the screen's bottom at 600.
        {0, 9, 170, 38}, {0, 10, 170, 38}, {0, 14, 55, 38}, {0, 15, 55, 38},
        // Stars 32 apart on the podium card, centred on 180 + 6.
        {0, 21, 32, 32},
        // Ranking row: 50 + 6 x 50 + 50 = 400.
        {0, 22, 50, 24}, {0, 23, 50, 24}, {0, 24, 50, 24},
        // Message box: ends 50 wide, middle 10 (scale (R - L - 100) / 10).
        {0, 38, 50, 50}, {0, 39, 10, 50}, {0, 40, 50, 50}, {0, 41, 50, 41}, {0, 42, 10, 41}, {0, 43, 50, 41},
        // Menu 380 wide; the middle is 10 high stretched x4 into rows of 40; top and bottom 50.
        {0, 44, 380, 50}, {0, 45, 380, 10}, {0, 46, 380, 50}, {0, 47, 380, 42}, {0, 48, 10, 10},
        // Podium card 192 wide (name centred at +96); band x9 = 180 from +6.
        {1, 0, 192, 260}, {1, 1, 20, 66},
        // Rating marks n at X + 330 - 16n: n marks are 16n wide.
        {1, 2, 16, 20}, {1, 3, 32, 20}, {1, 4, 48, 20}, {1, 5, 64, 20}, {1, 6, 80, 20},
        // Side button: body and frame (+16) hidden completely at X = -42 even when selected.
        {1, 7, 46, 60}, {1, 8, 30, 60},
    };
    for (const Need& n : needs) {
        SCOPED_TRACE("sheet " + std::to_string(n.sheet) + " pattern " + std::to_string(n.pattern));
        const RectI r = rect(n.sheet, n.pattern);
        EXPECT_EQ(r.w, n.w);
        EXPECT_EQ(r.h, n.h);
    }
    // A selected side button at X = -42 is drawn at -46: body and frame end at the screen edge.
    EXPECT_LE(-46 + rect(1, 7).w, 0);
    EXPECT_LE(-46 + 16 + rect(1, 8).w, 0);
}

TEST_F(GraphicsPackageTest, EveryDrawnPatternExistsAndUnusedNumbersAreOnePixel) {
    // Every number the screen draws; the rest below the highest is a transparent pixel.
    const std::vector<int> drawn0 = {1,  2,  3,  5,  6,  7,  8,  9,  10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                     25, 27, 31, 32, 33, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52};
    const std::vector<int> drawn1 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    const std::vector<int>* drawn[] = {&drawn0, &drawn1};
    for (int s = 0; s < 2; ++s) {
        const PackageSheet& sh = sheet(s);
        ASSERT_EQ(static_cast<int>(sh.patterns.size()), drawn[s]->back() + 1);
        for (int n = 0; n < static_cast<int>(sh.patterns.size()); ++n) {
            SCOPED_TRACE("sheet " + std::to_string(s) + " pattern " + std::to_string(n));
            const RectI r = rect(s, n);
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.w, sh.image.width);
            ASSERT_LE(r.y + r.h, sh.image.height);
            const bool used = std::find(drawn[s]->begin(), drawn[s]->end(), n) != drawn[s]->end();
            if (used) {
                EXPECT_GT(r.w * r.h, 1);
                // Something visible is drawn.
                const QImage img = patternImage(s, n);
                int opaque = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) opaque += qAlpha(img.pixel(x, y)) > 0;
                EXPECT_GT(opaque, 0);
            } else {
                EXPECT_EQ(r.w, 1);
                EXPECT_EQ(r.h, 1);
                EXPECT_EQ(qAlpha(patternImage(s, n).pixel(0, 0)), 0);
            }
        }
    }
}

// Patterns the screen stretches must not change along the stretched direction, or the
// stretch would show blocks; their neighbours in the texture must not bleed in either.
TEST_F(GraphicsPackageTest, StretchedPatternsAreUniformAlongTheStretch) {
    struct Stretch {
        int sheet, pattern;
        bool across;  // stretched horizontally (else vertically)
    };
    const Stretch stretches[] = {{0, 1, true},  {0, 5, true},  {0, 6, true},   {0, 39, true},
                                 {0, 42, true}, {0, 23, true}, {0, 45, false}, {1, 1, true}};
    for (const Stretch& s : stretches) {
        SCOPED_TRACE("sheet " + std::to_string(s.sheet) + " pattern " + std::to_string(s.pattern));
        const RectI r = rect(s.sheet, s.pattern);
        // Include the copied border: one pixel beyond the edge on each stretched side.
        const QImage img = fromRgba(sheet(s.sheet).image);
        for (int a = 0; a < (s.across ? r.h : r.w); ++a) {
            const QRgb first = s.across ? img.pixel(r.x - 1, r.y + a) : img.pixel(r.x + a, r.y - 1);
            for (int b = 0; b <= (s.across ? r.w : r.h); ++b) {
                const QRgb px = s.across ? img.pixel(r.x + b, r.y + a) : img.pixel(r.x + a, r.y + b);
                ASSERT_EQ(px, first) << "at " << a << "/" << b;
            }
        }
    }
}

// Tinted patterns are neutral grey-to-white so the tint alone gives their colour.
TEST_F(GraphicsPackageTest, TintedPatternsAreNeutral) {
    const std::pair<int, int> tinted[] = {{0, 1}, {0, 8}, {0, 25}, {0, 27}, {1, 1}};
    for (auto [s, n] : tinted) {
        SCOPED_TRACE("sheet " + std::to_string(s) + " pattern " + std::to_string(n));
        const QImage img = patternImage(s, n);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb px = img.pixel(x, y);
                if (qAlpha(px) < 8) continue;
                ASSERT_LE(std::abs(qRed(px) - qGreen(px)), 2);
                ASSERT_LE(std::abs(qGreen(px) - qBlue(px)), 2);
            }
    }
}

TEST_F(GraphicsPackageTest, FontsHaveAGlyphForEveryPrintableByte) {
    for (std::size_t f = 0; f < package_->fonts.size(); ++f) {
        const PackageFont& font = package_->fonts[f];
        SCOPED_TRACE(font.name);
        const QImage img = fromRgba(font.image);
        const int line = font.glyphs[0].cell.h;
        EXPECT_GT(line, 10);
        EXPECT_EQ(font.glyphs[0].cell.w, 0);
        for (int b = 1; b < 256; ++b) {
            SCOPED_TRACE(b);
            const Glyph& g = font.glyphs[static_cast<std::size_t>(b)];
            EXPECT_EQ(g.kerning, 0.0f);
            if (!isPrintableCp1252(static_cast<unsigned char>(b))) {
                EXPECT_EQ(g.cell.w, 0);
                continue;
            }
            ASSERT_GT(g.cell.w, 0);
            EXPECT_EQ(g.cell.h, line);
            ASSERT_LE(g.cell.x + g.cell.w, font.image.width);
            ASSERT_LE(g.cell.y + g.cell.h, font.image.height);
        }
        // White on transparent: the euro sign (0x80) and 'W' have ink, and all of it white.
        for (unsigned char b : {static_cast<unsigned char>(0x80), static_cast<unsigned char>('W')}) {
            const RectI c = font.glyphs[b].cell;
            int ink = 0;
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x) {
                    const QRgb px = img.pixel(x, y);
                    if (qAlpha(px) < 16) continue;
                    ++ink;
                    EXPECT_GE(qRed(px), 240);
                    EXPECT_GE(qBlue(px), 240);
                }
            EXPECT_GT(ink, 10);
        }
    }
}

// Line heights after each font's Size fit the rows the views write them into.
TEST_F(GraphicsPackageTest, FontLinesFitTheirRows) {
    // Font 0 at Size 0.75: two names 18 apart in a match box, a date 16 below a name.
    EXPECT_LE(package_->fonts[0].glyphs[0].cell.h * 0.75, 16.5);
    // Font 1 (names) inside a 36-unit machine row; font 2 (machine name at +6) too.
    EXPECT_LE(package_->fonts[1].glyphs[0].cell.h, 36);
    EXPECT_LE(package_->fonts[2].glyphs[0].cell.h + 6, 36);
    // Font 3: the challenge count inside its 38-high badge drawn 9 above the text.
    EXPECT_LE(package_->fonts[3].glyphs[0].cell.h, 38 - 9);
}

TEST(GraphicsFiles, GeneratorWritesPackageIconSetsAndDefaultPicture) {
    app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string error;
    ASSERT_TRUE(writeGraphics(dir.path().toStdString(), error)) << error;

    std::string packed;
    ASSERT_TRUE(readWholeFile(dir.filePath("system/dat/dart.c3o").toStdString(), packed));
    GraphicsPackage package;
    ASSERT_TRUE(unpackGraphicsPackage(packed, package));
    EXPECT_EQ(package.sheets.size(), 2u);
    EXPECT_EQ(package.fonts.size(), 4u);

    // The program's own loader takes the file as it is.
    RenderSurface surface;
    ASSERT_TRUE(LoadPackage(surface, dir.filePath("system/dat/dart.c3o").toStdString()));
    ASSERT_EQ(surface.SheetCount(), 2);
    ASSERT_EQ(surface.FontCount(), 4);
    EXPECT_TRUE(surface.Sheet(0).HasPattern(52));
    EXPECT_TRUE(surface.Sheet(1).HasPattern(11));
    BitmapFont& shellFont = surface.Font(0);
    shellFont.Size = 0.75f;
    EXPECT_GT(shellFont.LineStep(), 10.0f);
    // A menu entry's text stays well inside the 380-wide menu.
    EXPECT_LT(shellFont.Measure("Replace a participant"), 380.0f - 60.0f - 40.0f);

    ResourceContainer container;
    ASSERT_TRUE(container.open(dir.filePath("system/shared/rizazive.c3c").toStdString()));
    const ContainerListing listing = container.entries();
    EXPECT_FALSE(listing.damaged);
    ASSERT_EQ(listing.entries.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(kIconSetNames[i]);
        EXPECT_EQ(listing.entries[i].name, kIconSetNames[i]);
        const int size = i < 3 ? 16 : 24;
        QImage strip;
        ASSERT_TRUE(strip.loadFromData(listing.entries[i].data.data(), static_cast<int>(listing.entries[i].data.size()), "PNG"));
        EXPECT_EQ(strip.width(), size * kDialogIconCount);
        EXPECT_EQ(strip.height(), size);
        EXPECT_TRUE(strip.hasAlphaChannel());
    }

    QImage user(dir.filePath("system/dat/dgDefaultUser.png"));
    ASSERT_FALSE(user.isNull());
    EXPECT_EQ(user.size(), QSize(42, 42));
    EXPECT_FALSE(user.hasAlphaChannel());
}

TEST(GraphicsFiles, DisabledIconsAreGreyAndHighlightedDifferFromNormal) {
    app();
    const QImage normal = drawIconStrip(24, IconLook::Normal);
    const QImage disabled = drawIconStrip(24, IconLook::Disabled);
    const QImage lit = drawIconStrip(24, IconLook::Highlighted);
    EXPECT_NE(normal, lit);
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QColor c = QColor::fromRgba(disabled.pixel(x, y));
            if (c.alpha() < 16) continue;
            ASSERT_LE(std::abs(c.red() - c.blue()), 3) << x << "," << y;
        }
    // Every icon of the normal strip has something drawn in its own square.
    for (int i = 0; i < kDialogIconCount; ++i) {
        int ink = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) ink += qAlpha(normal.pixel(i * 24 + x, y)) > 64;
        EXPECT_GT(ink, 20) << "icon " << i;
    }
}

}  // namespace
}  // namespace rz::gfx
