/*
 * Tests the tree view of the shown tournament. AnimateTree moves each box an eighth of the
 * remaining way to its target per call and fades it toward its target alpha. DrawTree calls
 * OnDrawItem only for boxes still visible. GameAt maps a point to the box that strictly contains
 * it.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace rz::test {
namespace {

TEST(Animation, BoxesGlideAnEighthOfTheWayAndFadeOutInTwentyFrames) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8});
    PGameItem semi = t.FindGame(6);
    fx.engine->AnimateTree();
    // Boxes start at 0, so the first step toward match 6's target (190, 175) lands on one eighth
    // of each coordinate.
    EXPECT_FLOAT_EQ(semi->X, 190.0f / 8);
    EXPECT_FLOAT_EQ(semi->Y, 175.0f / 8);
    for (int i = 0; i < 300; ++i) fx.engine->AnimateTree();
    EXPECT_NEAR(semi->X, 190, 0.01);

    semi->TargetAlpha = 0;
    int drawn = 0, frames = 0;
    fx.engine->OnDrawItem = [&](TRizaZive&, float, float, float, PGameItem g) { drawn += g == semi; };
    do {
        drawn = 0;
        fx.engine->DrawTree();
        fx.engine->AnimateTree();
        ++frames;
    } while (drawn && frames < 100);
    EXPECT_EQ(frames, 21) << "drawn while Alpha is above 0: twenty frames from 1, then no more";
}

TEST(Animation, OnlyTheShownTournamentMoves) {
    EngineFixture fx;
    TGame& a = fx.start({.name = "A", .entries = 8});
    TGame& b = fx.start({.name = "B", .entries = 8});
    // Index 1 is tournament B, so only B's boxes leave 0.
    fx.engine->FShowGame = 1;
    fx.engine->AnimateTree();
    EXPECT_EQ(a.FindGame(6)->X, 0);
    EXPECT_GT(b.FindGame(6)->X, 0);
}

TEST(GameAt, HitsStrictlyInsideTheBoxOfTheShownTournament) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8});
    for (int i = 0; i < 400; ++i) fx.engine->AnimateTree();
    for (auto& round : t.FRounds)
        for (auto& g : round->Games) g->X = g->TargetX, g->Y = g->TargetY;
    PGameItem second = t.FindGame(2);  // at (0, 70)
    struct Case {
        int x, y;
        PGameItem expected;
    };
    // Boxes of this tree are 190 wide and 70 tall. The edges count as outside: x 0, y 70 and x 190
    // all miss, while (100, 69) lies inside match 1, above match 2.
    for (const Case& c : {Case{1, 71, second}, Case{189, 139, second}, Case{0, 100, nullptr}, Case{100, 70, nullptr}, Case{100, 69, t.FindGame(1)},
                          Case{190, 100, nullptr}, Case{195, 40, t.FindGame(5)}}) {
        EXPECT_EQ(fx.engine->GameAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // The same point inside match 2 hits nothing once FCurrentRound is 0, so GameAt depends on
    // that field too.
    t.FCurrentRound = 0;
    EXPECT_EQ(fx.engine->GameAt(1, 71), nullptr);
}

}  // namespace
}  // namespace rz::test
