/*
 * Checks how BitmapFont measures and draws text, using a RecordedSurface that records each text
 * draw with its position, width, tint and sheet. The cases cover TextOut's return value and
 * placement for each alignment, the scaling by Size and XSubtract, and glyphs the font lacks. They
 * also cover tint, clipping with an ellipsis, the line step and word wrapping in TextRect.
 * Alignment 0 draws at x and returns the advance, 1 draws at x minus the width, and 2 draws at x
 * minus half the width and returns that half.
 */
#include <gtest/gtest.h>

#include "render_fixtures.h"

namespace rz {
namespace {

using test::RecordedSurface;

// One row of the measurement table: the font's Size and XSubtract, the alignment, the expected
// return value, and the expected draw x and width for text anchored at x 100.
struct MeasureCase {
    const char* name;
    std::string text;
    float size, xSubtract;
    int align;
    float expectedResult, expectedX, expectedWidth;
};

class TextOutTable : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(TextOutTable, ReturnsAndPlacesAsAligned) {
    const MeasureCase& c = GetParam();
    RecordedSurface s;
    s.font->Size = c.size;
    s.font->XSubtract = c.xSubtract;
    s.font->ZAxis = 7;
    // For example, centred "ab" measures 10 + 8 − 2 = 16, so it is drawn at 100 − 8 = 92 and
    // returns 8. A missing glyph adds a flat 5 whatever Size and XSubtract are, so "xy" at size 3
    // is still 10 wide.
    EXPECT_FLOAT_EQ(s.font->TextOut(c.text, c.align, 100, 40), c.expectedResult);
    auto calls = s.textCalls();
    ASSERT_EQ(calls.size(), 1u);
    const TextDraw& d = calls[0]->text;
    EXPECT_EQ(d.text, c.text);
    EXPECT_FLOAT_EQ(d.x, c.expectedX);
    EXPECT_FLOAT_EQ(d.y, 40);
    EXPECT_FLOAT_EQ(d.z, 7);
    EXPECT_EQ(d.align, c.align);
    EXPECT_FLOAT_EQ(d.width, c.expectedWidth);
    EXPECT_EQ(calls[0]->sheet, 0);
}

// 'a' = 10, 'b' = 8 with kerning 2, ' ' = 4; characters without a glyph advance by SpaceWidth 5.
INSTANTIATE_TEST_SUITE_P(
    Measurement, TextOutTable,
    ::testing::Values(
        MeasureCase{"LeftReturnsAdvance", "ab", 1, 0, 0, 16, 100, 16},
        MeasureCase{"RightReturnsWidth", "ab", 1, 0, 1, 16, 84, 16},
        MeasureCase{"CentreReturnsHalf", "ab", 1, 0, 2, 8, 92, 16},
        MeasureCase{"SizeAndXSubtract", "ab", 0.5f, 1, 0, 9, 100, 9},  // (5+1) + (4-2+1)
        MeasureCase{"NegativeXSubtractBigSize", "a b", 2, -1, 0, 39, 100, 39},  // 19 + 7 + 13
        MeasureCase{"MissingGlyphsAreSpaceWidth", "\x01xyz", 1, 0, 2, 10, 90, 20},
        MeasureCase{"MissingGlyphsIgnoreSize", "xy", 3, 2, 1, 10, 90, 10}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Centred "aa" is 20 wide, so it returns 10 and is drawn at 90. The empty TextOut records nothing,
// which leaves a single call.
TEST(BitmapFont, TextOutAtMatchesTextOutAndEmptyTextDrawsNothing) {
    RecordedSurface s;
    EXPECT_FLOAT_EQ(s.font->TextOutAt(100, 10, 2, "aa"), 10);
    EXPECT_FLOAT_EQ(s.font->TextOut("", 0, 0, 0), 0);
    ASSERT_EQ(s.textCalls().size(), 1u);
    EXPECT_FLOAT_EQ(s.textCalls()[0]->text.x, 90);
}

// A font with a texture but no surface still measures: right-aligned "ab" returns 16.
TEST(BitmapFont, WithoutBackendMeasuresButDrawsNothing) {
    BitmapFont font;
    font.SetTexture({}, test::testGlyphs());
    EXPECT_FLOAT_EQ(font.TextOut("ab", 1, 0, 0), 16);
}

// The colour is read as 0x00BBGGRR, so 0x0000FF gives full red, and the 0.5 becomes the alpha.
TEST(BitmapFont, TintAndColourReachTheDraw) {
    RecordedSurface s;
    s.font->SetColorRGB(0x0000FF, 0.5f);  // red in the low byte
    s.font->TextOut("a", 0, 0, 0);
    EXPECT_EQ(s.textCalls()[0]->text.tint, (Tint{1, 0, 0, 0.5f}));
}

// Two 'a's make 20, which fits in 25, but a third would reach 30. So "aa" is drawn, and the
// ellipsis follows at 10 + 20 = 30, even though it ends beyond the clip width.
TEST(BitmapFont, ClippedCutsBeforeTheGlyphThatOverflowsAndAddsEllipsis) {
    RecordedSurface s;
    EXPECT_TRUE(s.font->TextOutClipped("aaaa", true, 10, 5, 25));
    auto calls = s.textCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]->text.text, "aa");
    EXPECT_FLOAT_EQ(calls[0]->text.width, 20);
    EXPECT_EQ(calls[1]->text.text, "...");
    EXPECT_FLOAT_EQ(calls[1]->text.x, 30);
    EXPECT_FLOAT_EQ(calls[1]->text.width, 9);
}

// The return value is true only when the text was cut. "aaaa" at exactly 40 is drawn whole, and
// empty text draws nothing.
TEST(BitmapFont, ClippedWithoutEllipsisAndWhenItFits) {
    RecordedSurface s;
    EXPECT_TRUE(s.font->TextOutClipped("aaaa", false, 0, 0, 25));
    EXPECT_FALSE(s.font->TextOutClipped("aaaa", true, 0, 0, 40));  // exactly fits
    EXPECT_FALSE(s.font->TextOutClipped("", true, 0, 0, 40));
    EXPECT_EQ(s.recorder.texts(), (std::vector<std::string>{"aa", "aaaa"}));
}

// The first 'a' alone is 10, which is past 5, so only the ellipsis is drawn.
TEST(BitmapFont, ClippedNothingFitsGivesOnlyTheEllipsis) {
    RecordedSurface s;
    EXPECT_TRUE(s.font->TextOutClipped("ab", true, 0, 0, 5));
    EXPECT_EQ(s.recorder.texts(), (std::vector<std::string>{"..."}));
}

struct LineStepCase {
    int height;
    float size;
    float expected;
};

// Each expected step is nine tenths of cell height times Size, with the fraction cut. For example,
// 20 × 0.75 gives 13.5, which becomes 13, and 7 gives 6.3, which becomes 6.
TEST(BitmapFont, LineStepCutsTheFraction) {
    for (const auto& c : {LineStepCase{20, 1, 18}, LineStepCase{20, 0.75f, 13}, LineStepCase{10, 1, 9},
                          LineStepCase{7, 1, 6}, LineStepCase{0, 1, 0}, LineStepCase{30, 0.5f, 13}}) {
        BitmapFont font;
        auto glyphs = test::testGlyphs();
        glyphs[0].cell.h = c.height;
        font.SetTexture({}, glyphs);
        font.Size = c.size;
        EXPECT_FLOAT_EQ(font.LineStep(), c.expected) << c.height << " x " << c.size;
    }
}

// One recorded draw. Equality lets a whole wrap result be compared at once.
struct Line {
    std::string text;
    float x, y;
    friend bool operator==(const Line&, const Line&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Line& l) {
        return o << "'" << l.text << "' at " << l.x << "," << l.y;
    }
};

// Wraps the text into a box whose left edge is 10 and top is 50. Each later line steps down 18 and
// starts at left plus indent.
std::vector<Line> wrap(std::string_view text, float width, float indent) {
    RecordedSurface s;
    s.font->TextRect({10, 50, 10 + width, 500}, indent, text);
    std::vector<Line> lines;
    for (auto* c : s.textCalls()) lines.push_back({std::string(c->text.text), c->text.x, c->text.y});
    return lines;
}

TEST(BitmapFont, TextRectBreaksAfterTheLastBlankWhichStaysOnTheLine) {
    // "aa " = 24; the 'a' after it brings the advance to 34, past 30.
    EXPECT_EQ(wrap("aa aa aa", 30, 6),
              (std::vector<Line>{{"aa ", 10, 50}, {"aa ", 16, 68}, {"aa", 16, 86}}));
    // Several words fit on one line; the break comes after the last blank before the overflow.
    EXPECT_EQ(wrap("a a a a", 30, 0), (std::vector<Line>{{"a a ", 10, 50}, {"a a", 10, 68}}));
}

TEST(BitmapFont, TextRectAdvanceReachingTheWidthExactlyBreaks) {
    // "a a" is 24 wide; with width 24 the last 'a' reaches the width, so the line breaks before it.
    EXPECT_EQ(wrap("a a", 24, 0), (std::vector<Line>{{"a ", 10, 50}, {"a", 10, 68}}));
    EXPECT_EQ(wrap("a a", 25, 0), (std::vector<Line>{{"a a", 10, 50}}));
}

TEST(BitmapFont, TextRectWithoutBlankDrawsTheWholeLine) {
    // "aaaaa" is already 50 wide with no blank before the overflow, so the whole text goes on one
    // line past the width.
    EXPECT_EQ(wrap("aaaaa b", 30, 0), (std::vector<Line>{{"aaaaa b", 10, 50}}));
    // The same holds for a later line: its rest goes on one line.
    EXPECT_EQ(wrap("a aaaaaa", 30, 0), (std::vector<Line>{{"a ", 10, 50}, {"aaaaaa", 10, 68}}));
}

// A carriage return ends the line, and the second line takes the indent of 3.
TEST(BitmapFont, TextRectCarriageReturnEndsALine) {
    EXPECT_EQ(wrap("a\rb", 100, 3), (std::vector<Line>{{"a", 10, 50}, {"b", 13, 68}}));
    // A CR LF pair counts as one break, and the LF is not drawn.
    EXPECT_EQ(wrap("a\r\nb", 100, 0), (std::vector<Line>{{"a", 10, 50}, {"b", 10, 68}}));
    // An empty line still takes its step.
    EXPECT_EQ(wrap("a\r\rb", 100, 0), (std::vector<Line>{{"a", 10, 50}, {"b", 10, 86}}));
    // A trailing carriage return adds no empty line, and empty text draws nothing.
    EXPECT_EQ(wrap("a\r", 100, 0), (std::vector<Line>{{"a", 10, 50}}));
    EXPECT_TRUE(wrap("", 100, 0).empty());
}

TEST(BitmapFont, TextRectZeroWidthTerminates) {
    // The first character already reaches the width and no blank comes before it.
    EXPECT_EQ(wrap("a a", 0, 0), (std::vector<Line>{{"a a", 10, 50}}));
    // A negative width also ends after a single line.
    EXPECT_EQ(wrap("ab", -5, 0), (std::vector<Line>{{"ab", 10, 50}}));
}

}  // namespace
}  // namespace rz
