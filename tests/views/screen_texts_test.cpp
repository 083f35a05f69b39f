// The main screen's texts: stored captions and the bye translated when drawn, money in the
// language's format, names cut to their room.
#include <gtest/gtest.h>

#include <array>

#include "render/bitmap_font.h"
#include "views/screen_texts.h"

namespace rz {
namespace {

// English texts: the money template puts its placeholder last, so English amounts follow their
// prefix, and the decimal separator is a point.
ScreenTexts english() {
    ScreenTexts t;
    t.bye = "Bye";
    t.money = "\x80%s";
    t.decimalSeparator = '.';
    t.final = "FINAL";
    t.semiFinal = "\xBD FINAL";
    t.quarterFinal = "\xBC FINAL";
    t.thirdPlace = "Third place";
    return t;
}

TEST(ScreenTexts, StoredCaptionsAndTheByeAreTranslatedWhenDrawn) {
    const ScreenTexts en = english();
    struct Row {
        const char* stored;
        const char* shown;
    };
    // english() sets no second-chance text, so its shown text comes from no field set here;
    // captions without a match, and the empty caption, pass through unchanged.
    for (const Row& r : {Row{kCaptionFinal, "FINAL"}, Row{kCaptionSemiFinal, "\xBD FINAL"},
                         Row{kCaptionQuarterFinal, "\xBC FINAL"}, Row{kCaptionThirdPlace, "Third place"},
                         Row{kCaptionSecondChance, "Second Chance"}, Row{"Freitagsturnier", "Freitagsturnier"},
                         Row{"", ""}})
        EXPECT_EQ(en.Caption(r.stored), r.shown) << r.stored;
    // A bye is recognised by id 0, not by its name: id 7 with the same stored name is shown as it
    // stands.
    TPlayerItem bye{0, "Freilos"};
    TPlayerItem player{7, "Freilos"};  // a player may be called anything
    EXPECT_EQ(en.PlayerName(bye), "Bye");
    EXPECT_EQ(en.PlayerName(player), "Freilos");
}

TEST(ScreenTexts, MoneyFollowsTheLanguage) {
    // A default-constructed ScreenTexts uses the German format: comma separator and the amount
    // before a blank and the symbol.
    const ScreenTexts de;  // the built-in texts are the German format
    const ScreenTexts en = english();
    std::array<char, 64> buffer{};
    struct Row {
        std::int64_t value;
        const char* german;
        const char* english;
    };
    // Currency counts ten-thousandths: 99000 is 9.90, and 123456789 is 12345.6789, rounded to
    // 12345.68.
    for (const Row& r : {Row{99000, "9,90 \x80", "\x80" "9.90"}, Row{495000, "49,50 \x80", "\x80" "49.50"},
                         Row{0, "0,00 \x80", "\x80" "0.00"}, Row{123456789, "12345,68 \x80", "\x80" "12345.68"}}) {
        EXPECT_EQ(FormatMoney(buffer, Currency{r.value}, de), r.german);
        EXPECT_EQ(FormatMoney(buffer, Currency{r.value}, en), r.english);
    }
}

TEST(ScreenTexts, FillTextReplacesOnlyTheFirstPlaceholderAndStaysInItsBuffer) {
    // Twelve characters: "Winner - Ida" fills it exactly, and a longer name is cut at the buffer's
    // end.
    std::array<char, 12> small{};
    EXPECT_EQ(FillText(small, "Winner - %s", "Ida"), "Winner - Ida");
    EXPECT_EQ(FillText(small, "Winner - %s", "Hintermoser"), "Winner - Hin");
    // Only the first %s is filled; %n, %d and the second %s stay as literal text.
    EXPECT_EQ(FillText(small, "%n%d %s %s", "x"), "%n%d x %s");
    // A template without a placeholder comes back whole, even though its 14 characters are more
    // than the 12-character buffer.
    EXPECT_EQ(FillText(small, "no placeholder", "x"), "no placeholder");
}

TEST(ScreenTexts, LongTextsAreCutWithAnEllipsisWithinTheirRoom) {
    BitmapFont font;
    std::array<Glyph, 256> glyphs{};
    // Every glyph cell is 8 wide; with Size 1 and no XSubtract, widths are easy to count.
    for (auto& g : glyphs) g.cell = {0, 0, 8, 16};
    font.SetTexture(RgbaImage{8, 16, std::vector<std::uint8_t>(8 * 16 * 4, 255)}, glyphs);
    font.Size = 1;
    font.XSubtract = 0;
    std::array<char, 64> buffer{};
    EXPECT_EQ(ElideText(font, "Meier Eva", 80, buffer), "Meier Eva");
    const std::string_view cut = ElideText(font, "Hintermoser-Schmidhuber Johann", 80, buffer);
    // Ten characters of 8 fill the 80 of room exactly, so seven letters and the three-dot ellipsis
    // are kept.
    EXPECT_EQ(cut, "Hinterm...");
    EXPECT_LE(font.Measure(cut), 80);
    // The cut at seven characters ends on a blank, which is dropped before the ellipsis is added.
    EXPECT_EQ(ElideText(font, "Abcdef Ghijk", 80, buffer), "Abcdef...") << "no blank before the ellipsis";
    // When not even one character fits with the ellipsis, only the ellipsis is returned.
    EXPECT_EQ(ElideText(font, "Abcdef", 10, buffer), "...");
}

}  // namespace
}  // namespace rz
