/*
 * Tests of the OpenGL backend drawing into one 800 x 600 window shared by the whole suite. In each
 * case, frame() installs an onFrame callback that issues sprite, text, gradient, line and picture
 * draws. It then grabs the logical screen and checks chosen pixels against expected colours within
 * a small tolerance, or checks the backend's draw-call and texture-upload counters. SetUp puts the
 * view mode and blending back before every case, so a case that changes them does not affect the
 * next one.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gl_test_window.h"
#include "render/gl_backend.h"

namespace rz {
namespace {

using namespace rz::testing;

// One 800 x 600 window shared by the cases; each case composes and grabs its own frame.
class GlBackendTest : public ::testing::Test {
protected:
    // The application must exist before any window is made. openWindow returns null when the
    // context never gets ready; release() keeps a raw pointer so the window lives across all
    // cases, and SetUp's assertion then reports the missing window.
    static void SetUpTestSuite() {
        ensureGuiApplication();
        surface_ = new RenderSurface;
        window_ = openWindow(*surface_, 800, 600).release();
        material_ = new Material(surface_);
    }
    // Material goes first, then the window, then the surface that both were built on. If
    // openWindow failed, window_ is null and deleting it does nothing.
    static void TearDownTestSuite() {
        delete material_;
        delete window_;
        delete surface_;
    }
    void SetUp() override {
        // A fatal failure in SetUp skips the case body, so no case touches a null window.
        ASSERT_NE(window_, nullptr) << "no OpenGL window";
        window_->backend().setView(ViewMode::ScreenDeep);
        window_->backend().setBlending(true);
    }

    // The callback is cleared after the grab because it captures the case's locals by reference.
    // Cases that reuse a name overwrite the kept PNG of that name.
    QImage frame(const std::function<void()>& draw, const std::string& name) {
        window_->onFrame = draw;
        QImage image = window_->grabFrame();
        window_->onFrame = nullptr;
        keep(image, name);
        return image;
    }
    GlBackend& gl() { return window_->backend(); }
    Material& m() { return *material_; }

    // Only pattern, position and tint are set; scale, rotation, pivot and z keep SpriteDraw's
    // defaults.
    static SpriteDraw at(int pattern, float x, float y, Tint tint = {}) {
        SpriteDraw d;
        d.pattern = pattern;
        d.x = x;
        d.y = y;
        d.tint = tint;
        return d;
    }

    static RenderSurface* surface_;
    static MainSurface* window_;
    static Material* material_;
};

RenderSurface* GlBackendTest::surface_ = nullptr;
MainSurface* GlBackendTest::window_ = nullptr;
Material* GlBackendTest::material_ = nullptr;

TEST_F(GlBackendTest, PatternsLandOnTheLogicalPixelsTheyAreDrawnAt) {
    const QImage image = frame(
        [&] {
            gl().sprite(m().sheet, at(0, 10, 20));
            SpriteDraw half = at(2, 100, 100);
            half.scaleX = 0.5f;
            gl().sprite(m().sheet, half);
        },
        "patterns");
    ASSERT_EQ(image.size(), QSize(800, 600));
    struct Case {
        int x, y;
        Rgb expected;
    };
    // Pattern 0 is 4 x 4 red at (10, 20), so x 10..13 and y 20..23 are red, and 9, 14, 19 and 24
    // lie just outside. Pattern 2 is 32 x 32 white; with scaleX 0.5 at (100, 100) it covers x
    // 100..115 and y 100..131, so 116 and 132 are black.
    const Case cases[] = {
        {10, 20, kRed},    {13, 23, kRed},    {9, 20, kBlack},    {14, 20, kBlack},   {10, 19, kBlack},
        {10, 24, kBlack},  {100, 100, kWhite}, {115, 131, kWhite}, {116, 100, kBlack}, {100, 132, kBlack},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(pixel(image, c.x, c.y), c.expected))
            << "at " << c.x << "," << c.y << ": " << describe(pixel(image, c.x, c.y));
    }
}

TEST_F(GlBackendTest, TintMultipliesTheTexelAndBlendsWithItsAlpha) {
    struct Case {
        const char* what;
        Tint tint;
        bool blending;
        Rgb expected;  // white pattern drawn over a red one
    };
    // Each case draws a 16 x 16 red square with the tinted white pattern over it. Half blue over
    // red blends 0.5 * (0, 0, 255) + 0.5 * (255, 0, 0) into (128, 0, 128). With blending off, the
    // alpha is ignored and the blue is full. Tint (0.5, 1, 0) times white gives (128, 255, 0).
    const Case cases[] = {
        {"opaque blue", {0, 0, 1, 1}, true, kBlue},
        {"half blue over red", {0, 0, 1, 0.5f}, true, {128, 0, 128}},
        {"invisible", {0, 0, 1, 0}, true, kRed},
        {"half blue, blending off", {0, 0, 1, 0.5f}, false, kBlue},
        {"colour product", {0.5f, 1, 0, 1}, true, {128, 255, 0}},
    };
    const QImage image = frame(
        [&] {
            float x = 200;
            for (const Case& c : cases) {
                // The previous case may have left blending off, and the red base square must
                // always be drawn the same way.
                gl().setBlending(true);
                SpriteDraw red = at(0, x, 200);
                red.scaleX = red.scaleY = 4;
                gl().sprite(m().sheet, red);
                gl().setBlending(c.blending);
                SpriteDraw white = at(1, x, 200, c.tint);
                white.scaleX = white.scaleY = 4;
                gl().sprite(m().sheet, white);
                // A 40-unit step keeps the 16-unit squares apart. The check at x + 8, y 208 hits
                // each square's centre.
                x += 40;
            }
            gl().setBlending(true);
        },
        "tint");
    int x = 208;
    for (const Case& c : cases) {
        EXPECT_TRUE(near(pixel(image, x, 208), c.expected)) << c.what << ": " << describe(pixel(image, x, 208));
        x += 40;
    }
}

TEST_F(GlBackendTest, CameraViewAtDepth300ShrinksTowardsTheCentre) {
    // Distance 315 from the eye: screen offsets from the centre scale by 400 / (315 * 4/3) and
    // 300 / 315, both 0.952; the 32-unit square at (600, 400) covers about 590.5..621 x 395.2..425.7.
    const QImage image = frame(
        [&] {
            gl().setView(ViewMode::Camera);
            SpriteDraw deep = at(2, 600, 400);
            deep.z = 300;
            gl().sprite(m().sheet, deep);
            gl().setView(ViewMode::ScreenDeep);
        },
        "camera");
    EXPECT_TRUE(near(pixel(image, 591, 396), kWhite)) << describe(pixel(image, 591, 396));
    EXPECT_TRUE(near(pixel(image, 620, 424), kWhite)) << describe(pixel(image, 620, 424));
    // The black probes sit one pixel outside the bounds worked out above, on each of the four
    // sides.
    EXPECT_TRUE(near(pixel(image, 589, 400), kBlack)) << describe(pixel(image, 589, 400));
    EXPECT_TRUE(near(pixel(image, 622, 400), kBlack)) << describe(pixel(image, 622, 400));
    EXPECT_TRUE(near(pixel(image, 600, 394), kBlack)) << describe(pixel(image, 600, 394));
    EXPECT_TRUE(near(pixel(image, 600, 427), kBlack)) << describe(pixel(image, 600, 427));
}

TEST_F(GlBackendTest, RotationTurnsCounterClockwiseAboutThePivot) {
    // Pivot at the pattern's top-left corner, +90 degrees: the pattern's right edge now points up.
    const QImage image = frame(
        [&] {
            // The 32 x 32 square turned +90 degrees about its top-left corner at (400, 300) covers
            // about x 400..431 and y 268..299. So (410, 280) is white, while (410, 310) below it
            // and (390, 290) to its left stay black.
            SpriteDraw turned = at(2, 400, 300);
            turned.rotated = true;
            turned.angle = 90;
            gl().sprite(m().sheet, turned);
            SpriteDraw centred = at(0, 100, 500);
            centred.rotated = true;
            // A pivot of (2, 2) is the middle of the 4 x 4 pattern. A half turn of a uniform red
            // square therefore only shows the scaling about that point.
            centred.pivotX = centred.pivotY = 2;
            centred.scaleX = centred.scaleY = 2;
            centred.angle = 180;
            gl().sprite(m().sheet, centred);
        },
        "rotation");
    EXPECT_TRUE(near(pixel(image, 410, 280), kWhite)) << describe(pixel(image, 410, 280));
    EXPECT_TRUE(near(pixel(image, 410, 310), kBlack)) << describe(pixel(image, 410, 310));
    EXPECT_TRUE(near(pixel(image, 390, 290), kBlack)) << describe(pixel(image, 390, 290));
    // Scaled by two about its centre: 8 x 8 around (100, 500).
    EXPECT_TRUE(near(pixel(image, 96, 496), kRed)) << describe(pixel(image, 96, 496));
    EXPECT_TRUE(near(pixel(image, 103, 503), kRed)) << describe(pixel(image, 103, 503));
    EXPECT_TRUE(near(pixel(image, 95, 500), kBlack)) << describe(pixel(image, 95, 500));
}

TEST_F(GlBackendTest, TextAdvancesByTheFontRuleAndScalesGlyphs) {
    // Size 2, XSubtract 1: 'A' (2 wide) covers 4 units and advances 5; the blank has no glyph and
    // advances SpaceWidth 4; 'B' (3 wide, kerning 1) covers 6 and advances 6.
    TextDraw draw;
    draw.text = "A BA";
    draw.x = 100;
    draw.y = 100;
    const QImage image = frame([&] { gl().text(m().font, draw); }, "text");
    struct Case {
        int x;
        Rgb expected;
    };
    // 'A' covers 100..103 and the pen moves to 105. The blank takes 105..108. 'B' covers 109..114
    // and moves the pen to 115. The last 'A' covers 115..118, so 119 is black. Glyphs are 3 high
    // at size 2, so rows 100..105 are lit and 106 is not. The whole string is expected in one draw
    // call.
    const Case cases[] = {{100, kWhite}, {103, kWhite}, {104, kBlack}, {108, kBlack}, {109, kWhite},
                          {114, kWhite}, {115, kWhite}, {118, kWhite}, {119, kBlack}};
    for (const Case& c : cases) {
        EXPECT_TRUE(near(pixel(image, c.x, 102), c.expected)) << "x " << c.x << ": " << describe(pixel(image, c.x, 102));
    }
    EXPECT_TRUE(near(pixel(image, 100, 105), kWhite));
    EXPECT_TRUE(near(pixel(image, 100, 106), kBlack));
    EXPECT_EQ(gl().drawCallsLastFrame(), 1);
}

TEST_F(GlBackendTest, GradientLinesAndPictures) {
    const QImage image = frame(
        [&] {
            // Blending is off for the full-screen background so it replaces whatever is under it.
            // The checks at the top, middle and bottom show the gradient running vertically from
            // black to blue.
            gl().setBlending(false);
            gl().gradientRect({0, 0, 800, 600}, 0x000000, 0x0000FF);
            gl().setBlending(true);
            gl().line(10, 300, 20, 300, 0xFF00FF00);
            PictureDraw pic;
            pic.x = 50;
            pic.y = 50;
            pic.scale = 10;
            // The 2 x 2 picture at scale 10 covers 50..69 on both axes, one 10 x 10 block per
            // source pixel. (71, 60) is past its right edge and shows the gradient.
            gl().picture(m().picture, pic);
        },
        "gradient_line_picture");
    EXPECT_LE(pixel(image, 400, 0).b, 2);
    EXPECT_GE(pixel(image, 400, 599).b, 252);
    EXPECT_NEAR(pixel(image, 400, 300).b, 128, 4);
    EXPECT_EQ(pixel(image, 400, 300).r, 0);
    EXPECT_TRUE(near(pixel(image, 15, 300), kGreen)) << describe(pixel(image, 15, 300));
    EXPECT_TRUE(near(pixel(image, 51, 51), kRed)) << describe(pixel(image, 51, 51));
    EXPECT_TRUE(near(pixel(image, 68, 51), kGreen)) << describe(pixel(image, 68, 51));
    EXPECT_TRUE(near(pixel(image, 51, 68), kBlue)) << describe(pixel(image, 51, 68));
    EXPECT_TRUE(near(pixel(image, 68, 68), kWhite)) << describe(pixel(image, 68, 68));
    EXPECT_FALSE(near(pixel(image, 71, 60), kWhite));
}

TEST_F(GlBackendTest, DrawsOfOneTextureAndBlendingShareOneDrawCall) {
    struct Case {
        const char* what;
        std::function<void(int)> draw;  // called for i = 0..99
        int expectedCalls;
    };
    // Changing the view does not split a batch, but changing the texture or the blending does.
    // Blending toggles at i = 0, 10, ..., 90, which makes ten runs of ten draws each.
    const std::vector<Case> cases = {
        {"one sheet", [&](int i) { gl().sprite(m().sheet, at(i % 3, float(i * 7 % 800), float(i * 5))); }, 1},
        {"one sheet, views alternating",
         [&](int i) {
             gl().setView(i % 2 ? ViewMode::Camera : ViewMode::ScreenDeep);
             gl().sprite(m().sheet, at(1, float(i), 10));
         },
         1},
        {"two sheets alternating",
         [&](int i) { gl().sprite(i % 2 ? m().other : m().sheet, at(0, float(i * 7 % 800), 40)); }, 100},
        {"blending switched every tenth draw",
         [&](int i) {
             if (i % 10 == 0) gl().setBlending(i % 20 == 0);
             gl().sprite(m().sheet, at(1, float(i), 60));
         },
         10},
    };
    for (const Case& c : cases) {
        frame(
            [&] {
                for (int i = 0; i < 100; ++i) c.draw(i);
            },
            "batch");
        EXPECT_EQ(gl().drawCallsLastFrame(), c.expectedCalls) << c.what;
        // All cases run inside one test body, so SetUp does not run between them and the state is
        // reset here.
        gl().setView(ViewMode::ScreenDeep);
        gl().setBlending(true);
    }
}

TEST_F(GlBackendTest, TexturesAreUploadedOnceAndAgainOnlyAfterAChange) {
    const auto drawAll = [&] {
        gl().sprite(m().sheet, at(0, 0, 0));
        gl().sprite(m().other, at(0, 10, 0));
        TextDraw t;
        t.text = "AB";
        gl().text(m().font, t);
    };
    // The first frame uploads every texture it has not seen. Three more identical frames must add
    // no uploads.
    frame(drawAll, "uploads");
    const long warm = gl().textureUploads();
    for (int i = 0; i < 3; ++i) frame(drawAll, "uploads");
    EXPECT_EQ(gl().textureUploads(), warm);

    // New pixels through the sheet's own loader: one upload, and the new colour shows.
    RgbaImage green = blankImage(8, 8);
    fill(green, 0, 0, 8, 8, 0, 255, 0);
    m().other.LoadFromBitmap(green);
    const QImage image = frame(drawAll, "uploads");
    EXPECT_EQ(gl().textureUploads(), warm + 1);
    // The other sheet is drawn at (10, 0) and is 8 x 8 wide, so (12, 2) lies inside it.
    EXPECT_TRUE(near(pixel(image, 12, 2), kGreen)) << describe(pixel(image, 12, 2));

    gl().textureChanged(&m().sheet);
    // The marked sheet is uploaded once, in the first of the two frames.
    frame(drawAll, "uploads");
    frame(drawAll, "uploads");
    EXPECT_EQ(gl().textureUploads(), warm + 2);

    RgbaImage white = blankImage(8, 8);
    fill(white, 0, 0, 8, 8, 255, 255, 255);
    // The Material is shared by the suite, so the other sheet is set back to white for the cases
    // that follow.
    m().other.SetTexture(white, {{0, 0, 8, 8}});
}

TEST_F(GlBackendTest, UndrawableInputDrawsNothing) {
    SpriteSheet empty(surface_);
    BitmapFont noTexture(surface_);
    Picture cleared(surface_);
    const QImage image = frame(
        [&] {
            // The sheet has patterns 0..2 only, so 99 and -1 name none.
            gl().sprite(m().sheet, at(99, 10, 10));  // no such pattern
            gl().sprite(m().sheet, at(-1, 10, 10));
            gl().sprite(empty, at(0, 10, 10));
            TextDraw t;
            t.text = "AB";
            gl().text(noTexture, t);
            gl().picture(cleared, {});
            gl().setView(ViewMode::Camera);
            SpriteDraw behind = at(2, 400, 300);
            behind.z = -20;  // behind the eye
            gl().sprite(m().sheet, behind);
            gl().setView(ViewMode::ScreenDeep);
        },
        "undrawable");
    // None of the seven draws reaches the GPU, and the spot they aimed at stays black.
    EXPECT_EQ(gl().drawCallsLastFrame(), 0);
    EXPECT_TRUE(near(pixel(image, 12, 12), kBlack));
}

}  // namespace
}  // namespace rz
