/*
 * Tests DrawBestCell by drawing one best-of cell onto a render surface whose backend is a
 * recording backend, then finding the recorded sprite and text calls by sheet, pattern and text.
 * The fixture links surface and recorder to each other and gives them two sheets of thirty 8x8
 * patterns and four fonts. It places the cell at 115,140 with opacity 0.5, and each draw passes a
 * pan of 10,20 and a transition level of 0.8. Positions are checked as cell position plus pan plus
 * a fixed offset, and alphas as a factor times 0.5 × 0.8 = 0.4.
 */
#include "views/best_of_view.h"

#include <gtest/gtest.h>

#include "engine/best_of.h"
#include "render/recording_backend.h"
#include "render/render_surface.h"

namespace rz {
namespace {

using Call = RecordingBackend::Call;
using Kind = RecordingBackend::Kind;

class BestCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Surface and recorder are linked both ways: the surface sends its draws to the recorder,
        // and the recorder reads sheet and font data back from the surface.
        surface.setBackend(&recorder);
        recorder.setSurface(&surface);
        for (int s = 0; s < 2; ++s) {
            RgbaImage image{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0xFF)};
            surface.AddSheet().SetTexture(std::move(image), std::vector<RectI>(30, RectI{0, 0, 8, 8}));
        }
        for (int f = 0; f < 4; ++f) surface.AddFont().SpaceWidth = 10;
        cell.X = 115;
        cell.Y = 140;
        cell.Alpha = 0.5f;
        cell.Player.Name = "Meier Jo";
        cell.Player.LastGameText = "09. Dez 2025";
    }
    // Several tests draw more than once and then expect exactly one matching call, so every draw
    // opens a new frame on the recorder first.
    void draw() {
        recorder.beginFrame();
        DrawBestCell(surface, cell, 10, 20, 0.8f);
    }
    // Returns the first recorded text call with exactly this text, or nullptr so the caller's
    // ASSERT_NE can stop the test cleanly.
    const Call* text(std::string_view t) {
        auto found = recorder.findText(t);
        return found.empty() ? nullptr : found.front();
    }
    // The recorded x is the left edge, so adding half the measured width gives the point the text
    // was centred on.
    static float centre(const Call& c) { return c.text.x + c.text.width / 2; }

    RenderSurface surface;
    RecordingBackend recorder;
    TTopPlayerItem cell;
};

// The name's colour by the cell's state; the cell and its frame moved by the pan and faded by
// the cell's opacity times the transition level.
TEST_F(BestCellTest, DrawsTheCellWithTheNameColouredByState) {
    struct Case {
        std::uint8_t state;
        Tint name;
    };
    // Every faded alpha in this test is a factor times this level: the cell's opacity 0.5 times
    // the transition level 0.8, which is 0.4.
    const float t = 0.5f * 0.8f;
    for (const Case& c : {Case{bsNormal, {1, 1, 1, t}}, Case{bsChallengeable, {1, 0, 1, t}}, Case{bsSelected, {1, 1, 0, t}}}) {
        cell.State = c.state;
        draw();
        const Call* name = text("Meier Jo");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text.tint, c.name) << int(c.state);
        EXPECT_EQ(name->sheet, 0);
        // Name centre 225 is the cell x 115, plus the pan 10, plus 100 into the cell.
        EXPECT_FLOAT_EQ(centre(*name), 115 + 10 + 100);
    }
    const auto body = recorder.findSprites(0, 2);
    ASSERT_EQ(body.size(), 1u);
    // Body origin is the cell position plus the pan: 115 + 10 = 125 and 140 + 20 = 160.
    EXPECT_FLOAT_EQ(body[0]->sprite.x, 125);
    EXPECT_FLOAT_EQ(body[0]->sprite.y, 160);
    EXPECT_FLOAT_EQ(body[0]->sprite.tint.a, 0.8f * t);
    const auto frame = recorder.findSprites(0, 3);
    ASSERT_EQ(frame.size(), 1u);
    // The frame sits 8 to the right of the body, at 133, and is faded less than the body (0.75 ×
    // 0.4 = 0.3 against 0.8 × 0.4 = 0.32).
    EXPECT_FLOAT_EQ(frame[0]->sprite.x, 133);
    EXPECT_FLOAT_EQ(frame[0]->sprite.tint.a, 0.75f * t);
    const Call* date = text("09. Dez 2025");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text.tint, (Tint{0.5f, 0.5f, 0.5f, 0.3f * t}));
}

TEST_F(BestCellTest, TheRedBadgeShowsOnlyOpenChallenges) {
    draw();
    // With the default challenge count of zero, no badge sprite is drawn.
    EXPECT_TRUE(recorder.findSprites(0, 25).empty());
    cell.Player.ChallengeCount = 12;
    draw();
    const auto badge = recorder.findSprites(0, 25);
    ASSERT_EQ(badge.size(), 1u);
    EXPECT_FLOAT_EQ(badge[0]->sprite.x, 115 + 10 + 160);
    // The badge's alpha of 0.4 equals the cell opacity times the transition level, so the badge
    // fades with the cell.
    EXPECT_EQ(badge[0]->sprite.tint, (Tint{1, 0, 0, 0.4f}));
    const Call* count = text("12");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->sheet, 3);
    // The count is drawn in font 3, centred 17 to the right of the badge's left edge at 285.
    EXPECT_FLOAT_EQ(centre(*count), 115 + 10 + 177);
}

}  // namespace
}  // namespace rz
