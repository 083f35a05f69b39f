/*
 * Helpers shared by the render tests. They provide a single QGuiApplication, RGBA image building,
 * a Material of small known textures and a window opener that waits until the context renders at
 * the requested size. They also save each grab as a PNG and read pixels back for comparison with a
 * per-channel tolerance.
 */
#pragma once

#include <array>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include "render/bitmap_font.h"
#include "render/gl_main_surface.h"
#include "render/picture.h"
#include "render/render_surface.h"
#include "render/sprite_sheet.h"

namespace rz::testing {

// The one application object the windows need; made on first use.
inline void ensureGuiApplication() {
    // QGuiApplication keeps references to argc and argv, so both are static and outlive it. The
    // application is made only when none exists yet, once per process, and is never deleted.
    static int argc = 1;
    static char name[] = "test_render_gl";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Pixels are stored row-major with four bytes each, R G B A. For example, (col 2, row 1) in an
// image 8 wide starts at byte (1 * 8 + 2) * 4 = 40. The caller must keep the rectangle inside the
// image.
inline void fill(RgbaImage& image, int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 std::uint8_t a = 255) {
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + col) * 4)];
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    }
}

inline RgbaImage blankImage(int w, int h) {
    RgbaImage image;
    image.width = w;
    image.height = h;
    // Every byte, alpha included, starts at zero.
    image.pixels.assign(static_cast<std::size_t>(w * h * 4), 0);
    return image;
}

// Hand-made drawing material: sheet patterns 0 (4x4 red), 1 (4x4 white), 2 (32x32 white);
// a second sheet with one 8x8 white pattern; a font with 'A' (2x3) and 'B' (3x3) in white;
// a 2x2 picture red, green / blue, white.
struct Material {
    // The three sheet patterns lie side by side on row 0, at x 0, 8 and 16 of a 64 x 64 image.
    explicit Material(RenderSurface* surface) : sheet(surface), other(surface), font(surface), picture(surface) {
        RgbaImage image = blankImage(64, 64);
        fill(image, 0, 0, 4, 4, 255, 0, 0);
        fill(image, 8, 0, 4, 4, 255, 255, 255);
        fill(image, 16, 0, 32, 32, 255, 255, 255);
        sheet.SetTexture(image, {{0, 0, 4, 4}, {8, 0, 4, 4}, {16, 0, 32, 32}});

        RgbaImage white = blankImage(8, 8);
        fill(white, 0, 0, 8, 8, 255, 255, 255);
        other.SetTexture(white, {{0, 0, 8, 8}});

        RgbaImage glyphImage = blankImage(16, 8);
        fill(glyphImage, 0, 0, 2, 3, 255, 255, 255);
        fill(glyphImage, 4, 0, 3, 3, 255, 255, 255);
        // Glyphs are indexed by character code. Unset entries stay value-initialised, so the blank
        // has no glyph and moves the pen by SpaceWidth.
        std::array<Glyph, 256> glyphs{};
        glyphs['A'] = {{0, 0, 2, 3}, 0};
        glyphs['B'] = {{4, 0, 3, 3}, 1};
        font.SetTexture(glyphImage, glyphs);
        font.Size = 2;
        font.XSubtract = 1;
        font.SpaceWidth = 4;

        RgbaImage pic = blankImage(2, 2);
        fill(pic, 0, 0, 1, 1, 255, 0, 0);
        fill(pic, 1, 0, 1, 1, 0, 255, 0);
        fill(pic, 0, 1, 1, 1, 0, 0, 255);
        fill(pic, 1, 1, 1, 1, 255, 255, 255);
        picture.LoadFromBitmap(pic);
    }

    SpriteSheet sheet;
    SpriteSheet other;
    BitmapFont font;
    Picture picture;
};

// A shown window of the given size whose OpenGL context is ready; null when it never is.
inline std::unique_ptr<MainSurface> openWindow(RenderSurface& surface, int width, int height,
                                               const MainSurfaceOptions& options = {true, false, false}) {
    ensureGuiApplication();
    auto window = std::make_unique<MainSurface>(&surface, options);
    window->resize(width, height);
    window->setPosition(0, 0);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get(), 10000)) return nullptr;
    // The window manager may resize the window after show(), so the wait also checks that the
    // final size matches. Either ten-second timeout returns null.
    const bool ready = QTest::qWaitFor([&] { return window->renderFrame() && window->width() == width &&
                                                    window->height() == height; },
                                       10000);
    return ready ? std::move(window) : nullptr;
}

// Grabs are kept in the build folder for a look by eye.
inline void keep(const QImage& image, const std::string& name) {
    // RIZAZIVE_BUILD_DIR must be defined by the build. mkpath creates the folder when it is
    // missing, and a grab under an existing name replaces the file.
    const QString dir = QStringLiteral(RIZAZIVE_BUILD_DIR "/render_gl_frames");
    QDir().mkpath(dir);
    image.save(dir + "/" + QString::fromStdString(name) + ".png");
}

struct Rgb {
    int r, g, b;
};

inline Rgb pixel(const QImage& image, int x, int y) {
    // The alpha channel is dropped; tests compare colour only.
    const QRgb c = image.pixel(x, y);
    return {qRed(c), qGreen(c), qBlue(c)};
}

// The tolerance is inclusive and applies to each channel separately, with a default of 3.
inline bool near(const Rgb& a, const Rgb& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

}  // namespace rz::testing
