/*
 * These tests check that SpriteSheet draws reach a RecordedSurface as Sprite calls carrying the
 * sheet index, depth, tint and position, scale or rotation. A missing pattern draws nothing, and
 * only DrawAt reports it, once per pattern number, through the surface's message hook. They also
 * check that DefinePattern grows the pattern list, that loading a bitmap turns fuchsia transparent
 * and refuses a wrong pixel count, and, with a strict mock, exactly which texture changes are
 * announced to the backend.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render_fixtures.h"

namespace rz {
namespace {

using test::RecordedSurface;
using Kind = RecordingBackend::Kind;

TEST(SpriteSheet, DrawsCarryPositionScaleDepthAndTint) {
    RecordedSurface s;
    s.sheet->ZAxis = 250;
    s.sheet->SetColor(0.1f, 0.2f, 0.3f, 0.4f);
    s.sheet->Draw(1, 12.5f, 30);
    // DrawAt takes the position first and the pattern last, so x and y are 5 and 6.
    s.sheet->DrawAt(5, 6, 2);
    s.sheet->DrawScaled(0, 40, 50, 0.5f, 2);
    s.sheet->DrawRotated(2, 100, 200, 16, 4, 1.5f, 1.5f, 90);

    const auto& calls = s.recorder.calls();
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& c : calls) {
        EXPECT_EQ(c.kind, Kind::Sprite);
        EXPECT_EQ(c.owner, s.sheet);
        EXPECT_EQ(c.sheet, 0);
        EXPECT_FLOAT_EQ(c.sprite.z, 250);
        EXPECT_EQ(c.sprite.tint, (Tint{0.1f, 0.2f, 0.3f, 0.4f}));
    }
    EXPECT_EQ(calls[0].sprite.pattern, 1);
    EXPECT_FLOAT_EQ(calls[0].sprite.x, 12.5f);
    EXPECT_FALSE(calls[0].sprite.rotated);
    EXPECT_FLOAT_EQ(calls[1].sprite.x, 5);
    EXPECT_FLOAT_EQ(calls[1].sprite.y, 6);

    // Scaling keeps the top-left corner where it was asked to be.
    const SpriteDraw& scaled = calls[2].sprite;
    EXPECT_FLOAT_EQ(scaled.x, 40);
    EXPECT_FLOAT_EQ(scaled.y, 50);
    EXPECT_FLOAT_EQ(scaled.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(scaled.scaleY, 2);
    EXPECT_FALSE(scaled.rotated);

    const SpriteDraw& rotated = calls[3].sprite;
    EXPECT_TRUE(rotated.rotated);
    EXPECT_FLOAT_EQ(rotated.pivotX, 16);
    EXPECT_FLOAT_EQ(rotated.pivotY, 4);
    EXPECT_FLOAT_EQ(rotated.angle, 90);
    EXPECT_FLOAT_EQ(rotated.scaleX, 1.5f);
}

TEST(SpriteSheet, InvisibleTintStillDraws) {
    RecordedSurface s;
    // The low byte is red, so 0xFF0000 is blue. Even at alpha 0 the draw is still sent.
    s.sheet->SetColorRGB(0xFF0000, 0);  // blue, alpha 0
    s.sheet->Draw(0, 0, 0);
    ASSERT_EQ(s.recorder.calls().size(), 1u);
    EXPECT_EQ(s.recorder.calls()[0].sprite.tint, (Tint{0, 0, 1, 0}));
}

TEST(SpriteSheet, MissingPatternDrawsNothingAndOnlyDrawAtReportsIt) {
    RecordedSurface s;
    // Pattern 3 lies past the defined 0 to 2, and -1 and 99 do not exist either.
    s.sheet->Draw(3, 0, 0);
    s.sheet->Draw(-1, 0, 0);
    s.sheet->DrawScaled(99, 0, 0, 1, 1);
    s.sheet->DrawRotated(3, 0, 0, 0, 0, 1, 1, 0);
    EXPECT_TRUE(s.messages.empty());

    // Each missing pattern number is reported once, in the form "item:<Name>  pattern: <n>".
    s.sheet->DrawAt(1, 2, 99);
    s.sheet->DrawAt(1, 2, 99);  // reported once, not once per frame
    s.sheet->DrawAt(1, 2, -4);
    EXPECT_TRUE(s.recorder.calls().empty());
    EXPECT_EQ(s.messages, (std::vector<std::string>{"item:Sheet0  pattern: 99", "item:Sheet0  pattern: -4"}));

    // Once the pattern exists, DrawAt draws it.
    s.sheet->DefinePattern(99, {0, 0, 4, 4});
    s.sheet->DrawAt(1, 2, 99);
    EXPECT_EQ(s.recorder.findSprites(0, 99).size(), 1u);
}

TEST(SpriteSheet, DrawAtWithoutMessageHookOrSurfaceIsSafe) {
    // This sheet has no surface at all; the test passes as long as nothing crashes.
    SpriteSheet lone;
    lone.DrawAt(0, 0, 5);
    lone.Draw(0, 0, 0);
    RenderSurface surface;  // no hook, no back end
    SpriteSheet& sheet = surface.AddSheet();
    sheet.DrawAt(0, 0, 5);
    SUCCEED();
}

TEST(SpriteSheet, DefinePatternGrowsTheListAndRejectsNegativeNumbers) {
    SpriteSheet sheet;
    // Defining pattern 3 grows the count to 4 and leaves patterns 0 to 2 as empty rectangles.
    sheet.DefinePattern(3, {1, 2, 3, 4});
    EXPECT_EQ(sheet.PatternCount(), 4);
    EXPECT_EQ(sheet.PatternRect(3), (RectI{1, 2, 3, 4}));
    EXPECT_EQ(sheet.PatternRect(1), RectI{});
    sheet.DefinePattern(-1, {1, 1, 1, 1});
    // Numbers above SpriteSheet::kMaxPatternNumber are ignored, like negative ones.
    sheet.DefinePattern(SpriteSheet::kMaxPatternNumber + 1, {1, 1, 1, 1});
    EXPECT_EQ(sheet.PatternCount(), 4);
}

TEST(SpriteSheet, FuchsiaBecomesTransparentOtherColoursStay) {
    RgbaImage bitmap;
    bitmap.width = 3;
    bitmap.height = 1;
    bitmap.pixels = {0xFF, 0x00, 0xFF, 0xFF,   // fuchsia
                     0xFE, 0x00, 0xFF, 0xFF,   // almost fuchsia
                     0x10, 0x20, 0x30, 0x80};  // ordinary, half transparent
    SpriteSheet sheet;
    sheet.LoadFromBitmap(bitmap);
    // Only the exact 255,0,255,255 pixel becomes all zeros; the pixel one off in red and the
    // half-transparent one stay as they are.
    EXPECT_EQ(sheet.Image().pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0xFE, 0x00, 0xFF, 0xFF, 0x10, 0x20, 0x30, 0x80}));
    Picture picture;
    picture.LoadFromBitmap(bitmap);
    EXPECT_FALSE(picture.Empty());
    // Picture applies the same conversion as SpriteSheet.
    EXPECT_EQ(picture.Image().pixels, sheet.Image().pixels);
}

TEST(SpriteSheet, BitmapWithWrongPixelCountGivesNoTexture) {
    RgbaImage bitmap;
    bitmap.width = 100;
    bitmap.height = 100;
    // Holds 16 bytes where 100 * 100 * 4 = 40000 are needed.
    bitmap.pixels.assign(16, 0);
    SpriteSheet sheet;
    sheet.LoadFromBitmap(bitmap);
    EXPECT_EQ(sheet.Width(), 0);
    EXPECT_TRUE(sheet.Image().pixels.empty());
}

class TextureWatcher : public RenderBackend {
public:
    MOCK_METHOD(void, beginFrame, (), (override));
    MOCK_METHOD(void, endFrame, (), (override));
    MOCK_METHOD(void, setView, (ViewMode), (override));
    MOCK_METHOD(void, setBlending, (bool), (override));
    MOCK_METHOD(void, gradientRect, (const RectF&, std::uint32_t, std::uint32_t), (override));
    MOCK_METHOD(void, sprite, (const SpriteSheet&, const SpriteDraw&), (override));
    MOCK_METHOD(void, text, (const BitmapFont&, const TextDraw&), (override));
    MOCK_METHOD(void, picture, (const Picture&, const PictureDraw&), (override));
    MOCK_METHOD(void, line, (int, int, int, int, std::uint32_t), (override));
    MOCK_METHOD(void, textureChanged, (const void*), (override));
};

TEST(SpriteSheet, TextureChangesAreAnnouncedToTheBackend) {
    ::testing::StrictMock<TextureWatcher> backend;
    RenderSurface surface;
    surface.setBackend(&backend);
    SpriteSheet& sheet = surface.AddSheet();
    BitmapFont& font = surface.AddFont();
    Picture picture(&surface);
    // The sheet announces twice (load and SetTexture), the font once, and the picture twice (load
    // and Clear).
    EXPECT_CALL(backend, textureChanged(&sheet)).Times(2);
    EXPECT_CALL(backend, textureChanged(&font)).Times(1);
    EXPECT_CALL(backend, textureChanged(&picture)).Times(2);
    sheet.LoadFromBitmap(test::solidImage(2, 2, 1));
    sheet.SetTexture(test::solidImage(2, 2, 1), {});
    font.SetTexture(test::solidImage(2, 2, 1), test::testGlyphs());
    picture.LoadFromBitmap(test::solidImage(2, 2, 1));
    picture.Clear();
    // Defining a pattern changes geometry only, so it must not announce a texture change.
    sheet.DefinePattern(0, {0, 0, 1, 1});  // geometry only, no upload
}

}  // namespace
}  // namespace rz
