/*
 * Checks how the engine builds tournament brackets through EngineFixture: round sizes, byes, match
 * numbering, captions and kinds, the winner and loser forwarding links, machine slot assignment,
 * tree positions and the first-round draw, for single and double knockout. Each test starts a game
 * from a small option set and inspects its rounds, and its matches by number through FindGame. In
 * the link tables a 0 means no next match.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine_fixture.h"

namespace rz::test {
namespace {

// Match count per round, first round first.
std::vector<std::size_t> roundSizes(const TGame& t) {
    std::vector<std::size_t> sizes;
    for (auto& r : t.FRounds) sizes.push_back(r->Games.size());
    return sizes;
}

TEST(SingleKnockout, RoundSizesFollowTheEntryCount) {
    // An odd entry count gets a bye, so 5 and 6 both open with 3 matches; each later round halves,
    // rounded up, and the last round always holds 2 matches, the third-place match and the final.
    // E.g. 9 entries: 5, 3, then 2 semi-finals, then 2.
    const std::vector<std::pair<int, std::vector<std::size_t>>> cases = {
        {5, {3, 2, 2}},    {6, {3, 2, 2}},    {7, {4, 2, 2}},        {8, {4, 2, 2}},       {9, {5, 3, 2, 2}},
        {10, {5, 3, 2, 2}}, {11, {6, 3, 2, 2}}, {12, {6, 3, 2, 2}}, {16, {8, 4, 2, 2}},
    };
    for (const auto& [entries, sizes] : cases) {
        EngineFixture fx;
        TGame& t = fx.start({.entries = entries});
        EXPECT_EQ(roundSizes(t), sizes) << entries << " entries";
        // FMatchCount agrees with the counted matches.
        EXPECT_EQ(t.FMatchCount, static_cast<int>(t.GameCount()));
        EXPECT_TRUE(t.FRunning);
        EXPECT_EQ(t.FCurrentRound, 1);
    }
}

TEST(SingleKnockout, FiveEntriesGetAByeAndAThirdPlaceMatchNumberedLast) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 5});
    // The fifth entry is paired with an added player with ID 0, making six.
    ASSERT_EQ(t.FPlayers.size(), 6u);
    EXPECT_EQ(t.FPlayers.back()->ID, 0);
    EXPECT_EQ(t.FPlayers.back()->Name, "Freilos");
    EXPECT_EQ(numbers(*t.FRounds[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(numbers(*t.FRounds[1]), (std::vector<int>{4, 5}));
    // The last round lists the third-place match first but numbers it after the final: 7, then 6.
    EXPECT_EQ(numbers(*t.FRounds[2]), (std::vector<int>{7, 6}));
    const TGameItem& third = *t.FRounds[2]->Games[0];
    const TGameItem& final = *t.FRounds[2]->Games[1];
    EXPECT_EQ(third.Caption, kCaptionThirdPlace);
    EXPECT_EQ(third.Kind, gkLosers);
    // Only the final carries the Final flag; the third-place match is of the losers' kind.
    EXPECT_FALSE(third.Final);
    EXPECT_EQ(final.Caption, kCaptionFinal);
    EXPECT_EQ(final.Kind, gkFinal);
    EXPECT_TRUE(final.Final);
}

TEST(SingleKnockout, TenEntriesLinkAsInTheFixedForwardingTable) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 10});
    // match -> (next, loser next)
    const std::map<int, std::pair<int, int>> links = {
        {1, {6, 0}},  {2, {6, 0}},  {3, {7, 0}},   {4, {7, 0}},  {5, {8, 0}},  {6, {9, 0}},
        {7, {9, 0}},  {8, {10, 0}}, {9, {11, 12}}, {10, {11, 12}}, {11, {0, 0}}, {12, {0, 0}},
    };
    // Match 5, the odd one out of round 1, goes alone to 8; the semi-finals 9 and 10 send winners
    // to 11 and losers to 12.
    for (const auto& [number, expected] : links) {
        PGameItem g = t.FindGame(number);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(numberOf(g->NextGame), expected.first) << "match " << number;
        EXPECT_EQ(numberOf(g->LoserGame), expected.second) << "match " << number;
    }
    EXPECT_EQ(t.FindGame(9)->Caption, kCaptionSemiFinal);
    EXPECT_EQ(t.FindGame(6)->Caption, kCaptionQuarterFinal);
    EXPECT_EQ(t.FindGame(6)->Kind, gkQuarterFinal);
    // First-round matches carry no caption.
    EXPECT_EQ(t.FindGame(1)->Caption, "");
}

TEST(SingleKnockout, MachineSlotsGoRoundRobinInMatchNumberOrder) {
    EngineFixture one(1), two(2);
    TGame& a = one.start({.entries = 8});
    // With two machines, matches alternate slots by number: odd numbers on slot 0, even on slot 1,
    // and the names follow the slot plus one.
    TGame& b = two.start({.entries = 8, .machines = {0, 1}});
    for (int n = 1; n <= 8; ++n) {
        // A single machine puts every match on slot 0.
        EXPECT_EQ(a.FindGame(n)->MachineSlot, 0);
        EXPECT_EQ(b.FindGame(n)->MachineSlot, (n - 1) % 2) << n;
        EXPECT_EQ(b.FindGame(n)->MachineName, "Ger\xE4t " + std::to_string((n - 1) % 2 + 1));
    }
}

TEST(SingleKnockout, RandomForwardingGivesEveryMatchOneSuccessorAndAtMostTwoFeeders) {
    // Odd and uneven counts give byes and lopsided rounds; each count is tried with five seeds.
    for (int entries : {5, 9, 11, 13, 19, 21, 37, 64, 100}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SeededRandom random(seed);
            EngineFixture fx(1, &random);
            // gameSort 1 chooses random forwarding from the seeded source, so each seed repeats
            // its result.
            TGame& t = fx.start({.entries = entries, .gameSort = 1});
            for (std::size_t r = 0; r + 1 < t.FRounds.size(); ++r) {
                std::map<PGameItem, int> feeders;
                for (auto& g : t.FRounds[r]->Games) {
                    // Every match before the last round forwards its winner into the very next
                    // round.
                    ASSERT_NE(g->NextGame, nullptr);
                    EXPECT_EQ(g->NextGame->RoundIndex, static_cast<int>(r) + 1);
                    ++feeders[g->NextGame];
                }
                for (auto& next : t.FRounds[r + 1]->Games)
                    if (!next->Final || r + 2 == t.FRounds.size()) {
                        if (next->Caption == kCaptionThirdPlace) continue;
                        // Each checked match has one or two winners feeding it.
                        EXPECT_GE(feeders[next.get()], 1) << entries << " seed " << seed;
                        EXPECT_LE(feeders[next.get()], 2) << entries << " seed " << seed;
                    }
            }
        }
    }
}

TEST(SingleKnockout, EightEntryTreePositions) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8});
    // Columns are 190 apart and rows 70; a round-2 match sits midway between its two feeders, e.g.
    // match 5 at 35, between 0 and 70. The third-place match 8 sits in column three and the final
    // 7 in column four, both at 105.
    const std::map<int, std::pair<float, float>> at = {
        {1, {0, 0}},   {2, {0, 70}},  {3, {0, 140}}, {4, {0, 210}},
        {5, {190, 35}}, {6, {190, 175}}, {8, {380, 105}}, {7, {570, 105}},
    };
    for (const auto& [number, xy] : at) {
        PGameItem g = t.FindGame(number);
        EXPECT_EQ(g->TargetX, xy.first) << number;
        EXPECT_EQ(g->TargetY, xy.second) << number;
        EXPECT_TRUE(g->Visible);
        EXPECT_EQ(g->X, 0);  // the tree unfolds from the top-left corner
    }
}

TEST(DrawLots, AMatchOfTwoByesTakesARealParticipantFromTheFirstFullMatch) {
    EngineFixture fx;
    // First choice keeps list order: (1,2) (3,4) (5,6) (bye,bye) (bye,bye).
    TGame& t = fx.start({.entries = 6, .byes = 4});
    auto ids = [&](int number) {
        PGameItem g = t.FindGame(number);
        return std::make_pair(g->Player1->ID, g->Player2->ID);
    };
    // Matches 1 and 2 each give their second player, 2 and 4, to the all-bye matches 4 and 5 and
    // keep a bye in their place; match 3 stays full.
    EXPECT_EQ(ids(1), std::make_pair(1, 0));
    EXPECT_EQ(ids(2), std::make_pair(3, 0));
    EXPECT_EQ(ids(3), std::make_pair(5, 6));
    EXPECT_EQ(ids(4), std::make_pair(0, 2));
    EXPECT_EQ(ids(5), std::make_pair(0, 4));
}

TEST(DrawLots, EveryEntryIsDrawnExactlyOnce) {
    SeededRandom random(42);
    EngineFixture fx(1, &random);
    // Thirteen entries and three byes make sixteen drawn slots.
    TGame& t = fx.start({.entries = 13, .byes = 3});
    std::multiset<PPlayerItem> drawn;
    for (auto& g : t.FRounds[0]->Games) {
        drawn.insert(g->Player1);
        drawn.insert(g->Player2);
    }
    // FPlayers includes the byes, so each of its entries, real or bye, must appear exactly once.
    ASSERT_EQ(drawn.size(), t.FPlayers.size());
    for (auto& p : t.FPlayers) EXPECT_EQ(drawn.count(p.get()), 1u);
}

TEST(DoubleKnockout, EightEntriesLinkAsInTheTable) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8, .doubleKO = true});
    // Rounds mix both brackets: round 2 holds winners' matches 5 and 6 with losers' matches 7 and
    // 8, and the last two rounds hold 13 and the final 14.
    ASSERT_EQ(t.FRounds.size(), 6u);
    EXPECT_EQ(t.FMatchCount, 14);
    EXPECT_EQ(numbers(*t.FRounds[0]), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(numbers(*t.FRounds[1]), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(numbers(*t.FRounds[2]), (std::vector<int>{9, 10}));
    EXPECT_EQ(numbers(*t.FRounds[3]), (std::vector<int>{11, 12}));
    EXPECT_EQ(numbers(*t.FRounds[4]), (std::vector<int>{13}));
    EXPECT_EQ(numbers(*t.FRounds[5]), (std::vector<int>{14}));
    const std::map<int, std::pair<int, int>> links = {
        {1, {5, 7}},   {2, {5, 7}},   {3, {6, 8}},  {4, {6, 8}},  {5, {11, 9}},  {6, {11, 10}}, {7, {9, 0}},
        {8, {10, 0}},  {9, {12, 0}},  {10, {12, 0}}, {11, {14, 13}}, {12, {13, 0}}, {13, {14, 0}}, {14, {0, 0}},
    };
    // Losers of 1 and 2 meet in 7, of 3 and 4 in 8; the losers of 5 and 6 drop into 9 and 10 to
    // meet the winners of 7 and 8. The winner of 11 goes straight to the final 14, its loser to
    // 13, where it meets the winner of 12.
    for (const auto& [number, expected] : links) {
        PGameItem g = t.FindGame(number);
        EXPECT_EQ(numberOf(g->NextGame), expected.first) << "match " << number;
        EXPECT_EQ(numberOf(g->LoserGame), expected.second) << "match " << number;
    }
    struct Look {
        int number;
        const char* caption;
        int kind;
        bool final;
    };
    // Match 12 is captioned a semi-final yet is of the losers' kind; 13 is the losers' last match
    // before the final.
    for (const Look& l : {Look{11, kCaptionSemiFinal, gkSemiFinal, false}, Look{12, kCaptionSemiFinal, gkLosers, false},
                          Look{13, kCaptionSecondChance, gkLosers, false}, Look{14, kCaptionFinal, gkFinal, true},
                          Look{7, "", gkLosers, false}, Look{9, "", gkLosers, false}, Look{5, "", gkNormal, false}}) {
        PGameItem g = t.FindGame(l.number);
        EXPECT_EQ(g->Caption, l.caption) << l.number;
        EXPECT_EQ(g->Kind, l.kind) << l.number;
        EXPECT_EQ(g->Final, l.final) << l.number;
    }
}

TEST(DoubleKnockout, SeparateArrangementPutsLosersBelowAndCompactGlidesUp) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8, .doubleKO = true});
    // Without spacing the losers' matches start below the winners' tree, 7 at 430 and 8 at 500,
    // one row step apart.
    EXPECT_EQ(t.FindGame(7)->Y, 430);
    EXPECT_EQ(t.FindGame(8)->Y, 500);
    EXPECT_EQ(t.FindGame(9)->TargetY, 430);
    EXPECT_EQ(t.FindGame(9)->X, 380);
    EXPECT_EQ(t.FindGame(5)->Y, 10);
    EXPECT_EQ(t.FindGame(14)->Y, 10);
    // The final sits on the winners' row at Y 10, five columns of 190 across at X 950.
    EXPECT_EQ(t.FindGame(14)->X, 950);

    // spacing selects the compact arrangement.
    TGame& c = fx.start({.name = "Compact", .entries = 8, .doubleKO = true, .spacing = true});
    PGameItem la = c.FindGame(7);
    EXPECT_EQ(la->Y, 430);          // starts in the separate arrangement ...
    EXPECT_EQ(la->TargetY, 140);    // ... and glides below the two winners' matches
    // The losers' match 9 aims for the top row.
    EXPECT_EQ(c.FindGame(9)->TargetY, 0);
}

TEST(DoubleKnockout, ShuffleKeepsHowManyFeedersEveryMatchHas) {
    for (int entries : {5, 8, 11, 16, 23, 64}) {
        EngineFixture plain;
        // The same entry count is built twice: without a random source and with one seeded by the
        // entry count.
        TGame& a = plain.start({.entries = entries, .doubleKO = true});
        SeededRandom random(static_cast<std::uint64_t>(entries));
        EngineFixture shuffled(1, &random);
        TGame& b = shuffled.start({.entries = entries, .doubleKO = true});
        ASSERT_EQ(a.GameCount(), b.GameCount());
        bool changed = false;
        for (int n = 1; n <= static_cast<int>(a.GameCount()); ++n) {
            // The shuffle may relink matches but never changes how many feed each one.
            EXPECT_EQ(a.FindGame(n)->Feeders, b.FindGame(n)->Feeders) << entries << " match " << n;
            changed |= numberOf(a.FindGame(n)->NextGame) != numberOf(b.FindGame(n)->NextGame);
            // Winners go to winners' matches, losers to losers' matches, whatever the shuffle.
            if (PGameItem next = b.FindGame(n)->LoserGame) EXPECT_EQ(next->Kind, gkLosers);
        }
        // From eight entries on the shuffle must alter at least one link, so it is shown to take
        // effect.
        if (entries >= 8) EXPECT_TRUE(changed) << entries;
    }
}

TEST(BuildBracket, NothingIsBuiltWithoutEntriesOrMachines) {
    EngineFixture fx;
    TGame& empty = fx.add({.name = "Empty", .entries = 0});
    TGame& noMachine = fx.add({.name = "Nowhere", .entries = 8, .machines = {}});
    // StartGames runs over every added game; one with no entries or no machines stays stopped.
    fx.engine->StartGames();
    EXPECT_FALSE(empty.FRunning);
    EXPECT_FALSE(noMachine.FRunning);
    // With no machines no rounds are built at all.
    EXPECT_TRUE(noMachine.FRounds.empty());
}

}  // namespace
}  // namespace rz::test
