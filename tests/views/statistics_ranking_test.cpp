/*
 * Tests StatisticsRanking, which Build fills from the statistics and contact stores for one sex or
 * for everyone, and which Draw draws onto a render surface. Each ranked item carries its name,
 * place, score, rating and position. The first three are podium cards with an optional photo, and
 * the rest are rows below them. Draws go to a recording backend and are checked by sheet, pattern,
 * font, position, tint and depth. Other tests cover culling by pan, photo cropping, failed builds
 * and surfaces without graphics. A replaced global operator new counts every heap allocation, so
 * one test can show that drawing allocates nothing.
 */
#include "views/statistics_ranking.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include <QImage>

#include "../db/db_fixture.h"
#include "render/recording_backend.h"
#include "render/render_surface.h"
#include "views/player_pictures.h"

// Counts heap allocations, so a test can show that drawing a built ranking allocates nothing.
namespace {
// The count is only compared, never used to order other memory, so relaxed atomic operations are
// enough.
std::atomic<long> gAllocations{0};
}  // namespace

// Replacing the global operator new counts every allocation in the test program; a zero-size
// request asks malloc for one byte, because new must return a usable non-null pointer.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced new comes from malloc, so both the plain delete and the sized delete
// must hand it back to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rz {
namespace {

using Call = RecordingBackend::Call;
using Kind = RecordingBackend::Kind;

// Card origins for places 1, 2 and 3: first in the middle and 20 higher, second on the left, third
// on the right.
constexpr float kCardX[3] = {308, 78, 538};
constexpr float kCardY[3] = {30, 50, 50};

// Where the caller anchored a text: its left edge, right edge or centre, by alignment.
float anchorX(const Call& call) {
    // The recorded x is always the left edge, so the anchor is rebuilt from it: align 1 adds the
    // width (right-aligned), align 2 adds half of it (centred).
    if (call.text.align == 1) return call.text.x + call.text.width;
    if (call.text.align == 2) return call.text.x + call.text.width / 2;
    return call.text.x;
}

// Byte offset of pixel x,y in an RGBA image, worked out in size_t; for 98,98 in a 250-wide photo
// that is (98 × 250 + 98) × 4 = 98392.
const std::uint8_t* pixelAt(const RgbaImage& image, int x, int y) {
    return image.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                  static_cast<std::size_t>(x)) * 4;
}

class StatisticsRankingTest : public testing::DbTest {
protected:
    // The base fixture runs first, so the databases and stores are open before any test adds
    // players.
    void SetUp() override {
        DbTest::SetUp();
        surface.setBackend(&recorder);
        recorder.setSurface(&surface);
        // Two sheets with every pattern the ranking draws, four fonts in which every character
        // advances by 10 (no glyphs), so text widths are easy to predict.
        for (int s = 0; s < 2; ++s) {
            SpriteSheet& sheet = surface.AddSheet();
            // Thirty 8x8 patterns per sheet cover the highest index used, 25.
            sheet.SetTexture(solid(64, 64), std::vector<RectI>(30, RectI{0, 0, 8, 8}));
        }
        for (int f = 0; f < 4; ++f) surface.AddFont().SpaceWidth = 10;
    }

    static RgbaImage solid(int w, int h) {
        RgbaImage image;
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0xFF);
        return image;
    }

    // The first name is "V" plus the surname; ranked names show surname then first name, for
    // example "P4 VP4".
    int player(const std::string& nachname, const std::string& sex, std::int64_t score, std::int64_t rating = 0) {
        const int id = addContact(nachname, "V" + nachname, sex);
        EXPECT_TRUE(statistics.update(id, [&](StatisticsRecord& r) {
            r.dwScore = score;
            r.dwWertung = rating;
        }));
        return id;
    }

    // Only the large bitmap is given, because the podium crops its photo from that.
    void givePhoto(int id, const QImage& photo) {
        ASSERT_TRUE(contacts.writePictures(id, ContactPictures{std::nullopt, BitmapStream(photo)}));
    }

    // An empty sex selects every player.
    void build(const std::string& sex = "") { ASSERT_TRUE(ranking.Build(statistics, contacts, sex)); }

    // The default pan of 32 is the one most expectations below add to their y values.
    void draw(float fade = 1, float panY = 32) {
        recorder.beginFrame();
        ranking.Draw(surface, fade, panY);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const TTopItem& item : ranking.Items()) out.push_back(item.Name);
        return out;
    }

    // The text calls of one font, in drawing order.
    std::vector<const Call*> textsOf(int font) const {
        std::vector<const Call*> out;
        for (const Call& c : recorder.calls())
            if (c.kind == Kind::Text && c.sheet == font) out.push_back(&c);
        return out;
    }

    RenderSurface surface;
    RecordingBackend recorder;
    StatisticsRanking ranking{&surface};
};

TEST_F(StatisticsRankingTest, NeedsThreePlayersWithPointsAndOrdersThemByScore) {
    struct Case {
        int scored;
        std::size_t expected;
    };
    // Fewer than three scoring players give an empty ranking. Each case adds one zero-score
    // player, which is never ranked.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 3}, Case{5, 5}}) {
        SCOPED_TRACE(c.scored);
        // Both user tables are emptied, so each case starts without players.
        ASSERT_TRUE(dbs.db().exec("DELETE FROM contacts.tblUser; DELETE FROM main.tblUser;"));
        player("Zero", "m", 0);
        for (int i = 0; i < c.scored; ++i) player("P" + std::to_string(i), "m", 10 + i);
        build();
        EXPECT_EQ(ranking.Items().size(), c.expected);
        draw();
        // Each card has two texts and each row three; five players give 2 × 3 + 3 × 2 = 12.
        EXPECT_EQ(recorder.texts().size(), c.expected ? 2 * 3 + 3 * (c.expected - 3) : 0u);
        if (c.expected == 0) { EXPECT_EQ(ranking.Top3Count(), 0); }
    }
    // Best first; the player without points is not ranked.
    EXPECT_THAT(names(), ::testing::ElementsAre("P4 VP4", "P3 VP3", "P2 VP2", "P1 VP1", "P0 VP0"));
}

TEST_F(StatisticsRankingTest, SelectsOneSexOrEveryone) {
    player("M1", "m", 50);
    player("W1", "w", 40);
    player("M2", "m", 30);
    player("W2", "w", 20);
    player("M3", "m", 10);
    player("W3", "w", 5);
    player("M4", "m", 1);

    build("m");
    EXPECT_THAT(names(), ::testing::ElementsAre("M1 VM1", "M2 VM2", "M3 VM3", "M4 VM4"));
    build("w");
    EXPECT_THAT(names(), ::testing::ElementsAre("W1 VW1", "W2 VW2", "W3 VW3"));
    build("");
    // With no sex selected all seven are ranked by score, so W1 (40) comes second, after M1 (50).
    EXPECT_EQ(ranking.Items().size(), 7u);
    EXPECT_EQ(ranking.Items()[1].Name, "W1 VW1");
}

TEST_F(StatisticsRankingTest, EntriesCarryPlaceScoreRatingAndPosition) {
    // A score of 9000000000 does not fit in 32 bits; its text checks that the full 64-bit value is
    // kept.
    player("A", "m", 9000000000LL, 7);  // a stored rating above 5 counts as 5
    // A negative stored rating counts as 0.
    player("B", "m", 800, -2);
    player("C", "m", 700, 1);
    player("D", "m", 600, 3);
    player("E", "m", 500, 0);
    // A statistics row whose contact is gone takes no place.
    ASSERT_TRUE(statistics.ensureRow(9999, "m"));
    ASSERT_TRUE(statistics.update(9999, [](StatisticsRecord& r) { r.dwScore = 650; }));
    build("m");

    const auto& items = ranking.Items();
    ASSERT_EQ(items.size(), 5u);
    const char* places[] = {"1.", "2.", "3.", "4.", "5."};
    const char* scores[] = {"9000000000", "800", "700", "600", "500"};
    const int ratings[] = {5, 0, 1, 3, 0};
    const float xs[] = {308, 78, 538, 200, 200};
    // The podium takes the card origins, and rows start at 200,344 and step 28 down.
    const float ys[] = {30, 50, 50, 344, 372};
    for (std::size_t k = 0; k < items.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(items[k].PlaceText, places[k]);
        EXPECT_EQ(items[k].ScoreText, scores[k]);
        EXPECT_EQ(items[k].Rating, ratings[k]);
        EXPECT_EQ(items[k].X, xs[k]);
        EXPECT_EQ(items[k].Y, ys[k]);
        EXPECT_EQ(items[k].Alpha, 1);
    }
    EXPECT_EQ(items[3].Name, "D VD");
}

TEST_F(StatisticsRankingTest, DrawsThePodiumCards) {
    player("Gold", "m", 300, 2);
    player("Silver", "m", 200, 0);
    player("Bronze", "m", 100, 5);
    build("m");
    const float fade = 0.5f;
    const float pan = 32;
    draw(fade, pan);

    ASSERT_GE(recorder.calls().size(), 1u);
    // The first call switches to the ScreenDeep view before anything is drawn.
    EXPECT_EQ(recorder.calls()[0].kind, Kind::View);
    EXPECT_EQ(recorder.calls()[0].view, ViewMode::ScreenDeep);

    // Cards are pattern 0 and coloured bands pattern 1, both on sheet 1, one of each per podium
    // place in place order.
    const auto cards = recorder.findSprites(1, 0);
    const auto bands = recorder.findSprites(1, 1);
    ASSERT_EQ(cards.size(), 3u);
    ASSERT_EQ(bands.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float x = kCardX[i];
        const float y = kCardY[i] + pan;
        EXPECT_EQ(cards[i]->sprite.x, x);
        EXPECT_EQ(cards[i]->sprite.y, y);
        EXPECT_EQ(cards[i]->sprite.tint, (Tint{1, 1, 1, fade}));
        EXPECT_EQ(bands[i]->sprite.x, x + 6);
        // Each band sits 6 in and 120 down on its card, stretched 9 wide and 0.9 high, and is
        // coloured by place.
        EXPECT_EQ(bands[i]->sprite.y, y + 120);
        EXPECT_EQ(bands[i]->sprite.scaleX, 9);
        EXPECT_FLOAT_EQ(bands[i]->sprite.scaleY, 0.9f);
        EXPECT_EQ(bands[i]->sprite.tint, tintFromBgr(StatisticsRanking::kPodiumColours[i], fade));
    }
    EXPECT_EQ(bands[0]->sprite.tint, (Tint{0xBF / 255.0f, 0x8C / 255.0f, 0, fade}));

    // Rating marks: two on the first card, centred; none on the second; five on the third.
    const auto marks = recorder.findSprites(0, 21);
    ASSERT_EQ(marks.size(), 7u);
    // Marks are 32 apart and start at 96 − 16 × count from the card's left edge, so they centre on
    // x + 96: two start at 64, five at 16.
    EXPECT_EQ(marks[0]->sprite.x, 308 + 64);
    EXPECT_EQ(marks[1]->sprite.x, 308 + 96);
    EXPECT_EQ(marks[0]->sprite.y, 30 + pan + 202);
    for (std::size_t m = 0; m < 5; ++m) EXPECT_EQ(marks[2 + m]->sprite.x, 538 + 16 + 32 * static_cast<float>(m));
    EXPECT_EQ(marks[2]->sprite.y, 50 + pan + 202);
    EXPECT_EQ(marks[0]->sprite.tint, (Tint{1, 1, 1, fade}));

    // Score in font 1, name in font 0, both centred on the card.
    const auto scores = textsOf(1);
    const auto names = textsOf(0);
    ASSERT_EQ(scores.size(), 3u);
    ASSERT_EQ(names.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scores[i]->text.align, 2);
        // Score and name are both centred at the card's x + 96; the name sits 125 down, the score
        // 150 down.
        EXPECT_EQ(anchorX(*scores[i]), kCardX[i] + 96);
        EXPECT_EQ(scores[i]->text.y, kCardY[i] + pan + 150);
        EXPECT_EQ(names[i]->text.align, 2);
        EXPECT_EQ(anchorX(*names[i]), kCardX[i] + 96);
        EXPECT_EQ(names[i]->text.y, kCardY[i] + pan + 125);
        EXPECT_EQ(scores[i]->text.tint, (Tint{1, 1, 1, fade}));
        EXPECT_EQ(names[i]->text.tint, (Tint{1, 1, 1, fade}));
    }
    EXPECT_EQ(recorder.findText("300").size(), 1u);
    EXPECT_EQ(recorder.findText("Bronze VBronze").size(), 1u);
    // Three cards and nothing else: no rows.
    EXPECT_TRUE(recorder.findSprites(0, 22).empty());
}

TEST_F(StatisticsRankingTest, DrawsTheRowsBelowTheCards) {
    for (int i = 0; i < 3; ++i) player("Top" + std::to_string(i), "w", 1000 - i);
    player("Fourth", "w", 40, 7);
    player("Fifth", "w", 30, 0);
    build("w");
    const float fade = 0.8f;
    const float pan = 10;
    draw(fade, pan);

    // Each row is three sprites from sheet 0: left cap (22) at 200, middle (23) at 250 stretched 6
    // wide, right cap (24) at 550.
    const auto left = recorder.findSprites(0, 22);
    const auto middle = recorder.findSprites(0, 23);
    const auto right = recorder.findSprites(0, 24);
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(middle.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const float y = 344 + 28 * static_cast<float>(r) + pan;
        EXPECT_EQ(left[r]->sprite.x, 200);
        EXPECT_EQ(left[r]->sprite.y, y);
        EXPECT_EQ(middle[r]->sprite.x, 250);
        EXPECT_EQ(middle[r]->sprite.scaleX, 6);
        EXPECT_EQ(middle[r]->sprite.scaleY, 1);
        EXPECT_EQ(right[r]->sprite.x, 550);
        EXPECT_EQ(right[r]->sprite.y, y);
        // Row sprites fade to three quarters of the level: 0.75 × 0.8 = 0.6.
        EXPECT_EQ(left[r]->sprite.tint, (Tint{1, 1, 1, 0.75f * fade}));
    }

    // Place right-aligned at 260, name left-aligned at 270, score right-aligned at 590.
    const auto place = recorder.findText("4.");
    const auto name = recorder.findText("Fourth VFourth");
    const auto score = recorder.findText("40");
    ASSERT_EQ(place.size(), 1u);
    ASSERT_EQ(name.size(), 1u);
    ASSERT_EQ(score.size(), 1u);
    EXPECT_EQ(place[0]->sheet, 0);
    EXPECT_EQ(place[0]->text.align, 1);
    EXPECT_EQ(anchorX(*place[0]), 260);
    // Row texts sit 2 below the row's top: 344 + 10 + 2 = 356 for the fourth place.
    EXPECT_EQ(place[0]->text.y, 344 + pan + 2);
    EXPECT_EQ(name[0]->text.align, 0);
    EXPECT_EQ(name[0]->text.x, 270);
    EXPECT_EQ(score[0]->text.align, 1);
    EXPECT_EQ(anchorX(*score[0]), 590);
    EXPECT_EQ(score[0]->text.tint, (Tint{1, 1, 1, fade}));

    // Five marks (stored 7) for the fourth, none for the fifth; the marks are not faded.
    const auto marks = recorder.findSprites(1, 6);
    ASSERT_EQ(marks.size(), 1u);
    // The marks end 330 into the row: 200 + 330 − 80 = 450.
    EXPECT_EQ(marks[0]->sprite.x, 200 + 330 - 80);
    EXPECT_EQ(marks[0]->sprite.y, 344 + pan + 3);
    EXPECT_EQ(marks[0]->sprite.tint, (Tint{1, 1, 1, 1}));
    for (int p = 2; p <= 5; ++p) EXPECT_TRUE(recorder.findSprites(1, p).empty()) << p;
}

TEST_F(StatisticsRankingTest, OnlyTheVisibleCardsAndRowsAreDrawn) {
    for (int i = 0; i < 40; ++i) player("P" + std::to_string(i), "m", 1000 - i);
    build("m");
    ASSERT_EQ(ranking.Items().size(), 40u);

    struct Case {
        float pan;
        std::size_t cards;
        std::size_t rows;
        float firstRowY;  // when a row is drawn
    };
    // Card 1 is at 30, cards 2 and 3 at 50, all 260 high; row k at 260 + 28k, 30 high. A card
    // or row is drawn while any of it is on the screen, including its edges touching the border.
    const Case cases[] = {
        {32, 3, 9, 376},     // rows 3..11; row 12 would be at 628
        {4, 3, 10, 348},     // row 12 at exactly 600 is drawn
        {5, 3, 9, 349},      // ... one unit lower it is not
        {-290, 3, 20, 54},   // card 1 ends exactly at the top
        {-291, 2, 20, 53},   // card 1 gone, cards 2 and 3 still show
        {-311, 0, 21, 33},   // no card left
        {-570, 0, 23, -30},  // row 10 ends exactly at the top
        {-571, 0, 22, -3},   // ... one unit higher it is gone
        {-1352, 0, 2, -28},  // the last two rows
        {-1500, 0, 0, 0},    // everything above the screen
        {550, 3, 0, 0},      // cards 2 and 3 start at exactly 600
        {570, 1, 0, 0},      // only card 1, at 600
        {571, 0, 0, 0},
    };
    // Check from the last rows: at pan −1352 row 38 is at 260 + 28 × 38 − 1352 = −28 and row 39 at
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        draw(1, c.pan);
        EXPECT_EQ(recorder.findSprites(1, 0).size(), c.cards);
        const auto rows = recorder.findSprites(0, 22);
        ASSERT_EQ(rows.size(), c.rows);
        if (c.rows > 0) { EXPECT_EQ(rows.front()->sprite.y, c.firstRowY); }
        // Each drawn card carries its two texts, each row its three.
        EXPECT_EQ(recorder.texts().size(), 2 * c.cards + 3 * c.rows);
    }
}

TEST_F(StatisticsRankingTest, PodiumCardsShowTheFirstThreePlayersPhotos) {
    QImage large(256, 256, QImage::Format_RGB32);
    large.fill(qRgb(10, 20, 30));
    // The photo's 0,0 comes from source pixel 2,2, so 1,1 is cropped away.
    large.setPixel(2, 2, qRgb(200, 100, 50));      // first pixel of the shown square
    large.setPixel(1, 1, qRgb(1, 1, 1));           // outside it
    large.setPixel(100, 100, qRgb(255, 0, 255));   // fuchsia stays visible on the card
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(qRgb(5, 5, 5));

    const int first = player("First", "m", 40);
    player("Second", "m", 30);  // no picture
    const int third = player("Third", "m", 20);
    const int fourth = player("Fourth", "m", 10);
    givePhoto(first, large);
    givePhoto(third, small);
    givePhoto(fourth, large);
    build("m");

    // All three podium slots are counted even though the second has no photo.
    ASSERT_EQ(ranking.Top3Count(), 3);
    const RgbaImage& photo = ranking.Top3(0).Image();
    ASSERT_EQ(photo.width, 250);
    ASSERT_EQ(photo.height, 250);
    EXPECT_THAT(std::vector<int>(pixelAt(photo, 0, 0), pixelAt(photo, 0, 0) + 4), ::testing::ElementsAre(200, 100, 50, 255));
    // Pure fuchsia reads back with its red lowered by one and full alpha.
    EXPECT_THAT(std::vector<int>(pixelAt(photo, 98, 98), pixelAt(photo, 98, 98) + 4), ::testing::ElementsAre(254, 0, 255, 255));
    EXPECT_EQ(ranking.Top3(0).Tag, first);
    EXPECT_TRUE(ranking.Top3(1).Empty());
    // A 40x30 picture gives 38x28; every case in the odd-pictures test matches min(side − 2, 250),
    // with both sides zero once either is.
    EXPECT_EQ(ranking.Top3(2).Width(), 38);
    EXPECT_EQ(ranking.Top3(2).Height(), 28);

    const float pan = 32;
    draw(0.3f, pan);
    std::vector<const Call*> pictures;
    for (const Call& c : recorder.calls())
        if (c.kind == Kind::Picture) pictures.push_back(&c);
    ASSERT_EQ(pictures.size(), 2u);  // the second card has no photo
    // Picture calls point back at their podium slot, and the slot without a photo is skipped.
    EXPECT_EQ(pictures[0]->owner, &ranking.Top3(0));
    EXPECT_EQ(pictures[0]->picture.x, 308 + 51);
    EXPECT_EQ(pictures[0]->picture.y, 30 + pan + 21);
    // The 250-pixel photo is scaled by 0.36, which draws it 90 wide, 51 in and 21 down on the
    // card.
    EXPECT_FLOAT_EQ(pictures[0]->picture.scale, 0.36f);
    EXPECT_EQ(pictures[1]->owner, &ranking.Top3(2));
    EXPECT_EQ(pictures[1]->picture.x, 538 + 51);

    // A new ranking with fewer players drops the old photos.
    ASSERT_TRUE(statistics.update(fourth, [](StatisticsRecord& r) { r.dwScore = 0; }));
    ASSERT_TRUE(statistics.update(third, [](StatisticsRecord& r) { r.dwScore = 0; }));
    // Only two players still score, fewer than three, so the rebuild empties both the items and
    // all three photo slots.
    build("m");
    EXPECT_TRUE(ranking.Items().empty());
    EXPECT_EQ(ranking.Top3Count(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ranking.Top3(i).Empty());
}

TEST_F(StatisticsRankingTest, PodiumPhotoSquareOfOddPictures) {
    struct Case {
        int w, h;
        int expectW, expectH;
    };
    for (const Case& c : {Case{256, 256, 250, 250}, Case{300, 120, 250, 118}, Case{3, 3, 1, 1}, Case{2, 200, 0, 0},
                          Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        RgbaImage image;
        image.width = c.w;
        image.height = c.h;
        image.pixels.assign(static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h) * 4, 7);
        const RgbaImage photo = PodiumPhoto(image);
        EXPECT_EQ(photo.width, c.expectW);
        EXPECT_EQ(photo.height, c.expectH);
        EXPECT_EQ(photo.pixels.size(), static_cast<std::size_t>(c.expectW) * static_cast<std::size_t>(c.expectH) * 4);
    }
    // A size that does not match the pixels gives nothing.
    RgbaImage lying;
    lying.width = 1000;
    lying.height = 1000;
    lying.pixels.assign(16, 0);
    // A width and height whose product is more than the 16 stored bytes hold give an empty photo.
    EXPECT_TRUE(PodiumPhoto(lying).empty());
}

TEST_F(StatisticsRankingTest, DrawsAtScreenDepthWhateverTheZoomAndRestoresIt) {
    for (int i = 0; i < 4; ++i) player("P" + std::to_string(i), "m", 10 - i);
    build("m");
    // The frame has put the sheets and fonts deep for the deepest zoom.
    surface.Sheet(0).ZAxis = surface.Sheet(1).ZAxis = 500;
    for (int f = 0; f < 4; ++f) surface.Font(f).ZAxis = 501;
    draw();
    for (const Call& c : recorder.calls()) {
        if (c.kind == Kind::Sprite) { EXPECT_EQ(c.sprite.z, 0); }
        if (c.kind == Kind::Text) { EXPECT_EQ(c.text.z, 1); }
    }
    EXPECT_EQ(surface.Sheet(0).ZAxis, 500);
    EXPECT_EQ(surface.Sheet(1).ZAxis, 500);
    EXPECT_EQ(surface.Font(0).ZAxis, 501);
    EXPECT_EQ(surface.Font(1).ZAxis, 501);
}

TEST_F(StatisticsRankingTest, NothingToDrawWithoutTheGraphicsPackageOrAfterAFailedBuild) {
    for (int i = 0; i < 4; ++i) player("P" + std::to_string(i), "m", 10 - i);
    build("m");

    // A surface with no sheets or fonts still gets the view switch, but nothing else is drawn.
    RenderSurface bare;
    RecordingBackend bareRecorder;
    bare.setBackend(&bareRecorder);
    bareRecorder.beginFrame();
    ranking.Draw(bare, 1, 32);
    ASSERT_EQ(bareRecorder.calls().size(), 1u);
    EXPECT_EQ(bareRecorder.calls()[0].kind, Kind::View);

    // A NaN pan leaves every text undrawn.
    draw(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(recorder.texts().empty());

    // With the databases closed the build fails and leaves no items, so the next draw shows no
    // text.
    dbs.close();
    EXPECT_FALSE(ranking.Build(statistics, contacts, "m"));
    EXPECT_TRUE(ranking.Items().empty());
    draw();
    EXPECT_TRUE(recorder.texts().empty());
}

TEST_F(StatisticsRankingTest, DrawingABuiltRankingAllocatesNothing) {
    // Sixty players with ratings 0 to 6 fill cards, rows and every mark count.
    for (int i = 0; i < 60; ++i) player("Player" + std::to_string(i), "m", 1000 - i, i % 7);
    const long beforeBuild = gAllocations.load();
    build("m");
    // Building must allocate, which shows that the replaced operator new really counts this test's
    // allocations.
    ASSERT_GT(gAllocations.load(), beforeBuild);  // the counter sees this test's allocations
    // Warm-up frames at pans 0, −300 and −600 let the recorder and ranking reach their full
    // storage before counting starts.
    for (int warm = 0; warm < 3; ++warm) draw(1, static_cast<float>(-warm * 300));

    const long before = gAllocations.load();
    // Fifty frames with fades from 0 to 0.95 and pans down to −1470; the count covers the recorder
    // too, so none of these frames may allocate.
    for (int frame = 0; frame < 50; ++frame) {
        recorder.beginFrame();
        ranking.Draw(surface, 0.05f * static_cast<float>(frame % 20), static_cast<float>(-frame * 30));
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
}  // namespace rz
