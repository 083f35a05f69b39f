/*
 * Checks the ranking pyramid that the engine keeps in FBest: layout targets, per-frame easing,
 * touch selection of a challenger and an opponent, pairing with a requester or a guest, applying a
 * won game, expired challenges, demotion of inactive players and the lookup helpers. The BestOf
 * fixture routes the engine's allow, refresh and title-change events into counters and a log, so
 * each test can check what was asked and what was reported. Lists are built with fill, which lays
 * out and settles the cells so that touch can hit each cell's laid-out rectangle by its 1-based
 * position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace rz::test {
namespace {

// An engine whose men's and women's lists hold players 1..n (men) and 101.. (women), laid
// out and standing at their places.
class BestOf : public ::testing::Test {
protected:
    // Pins the clock to kToday so day differences are exact, and gives the lists the English short
    // month names that SetLastGameText formats with.
    BestOf() {
        fixture.clock.time = kToday;
        best().FMonthNames = &englishShortMonthNames();
        // Counts each permission request and answers with allowAnswer; with cancelInHandler set it
        // also ends the challenge from inside the handler, which the refusal test uses to check a
        // cancel made while the question is open.
        engine().OnAllowBestGame = [this](TRizaZive&, bool& allow) {
            ++allowAsked;
            allow = allowAnswer;
            if (cancelInHandler) best().CancelChallenge();
        };
        // Logs every reported cell as (user id, rank) in call order, so tests can check both who
        // was renumbered and the order of the reports.
        engine().OnBestRangRefresh = [this](TRizaZive&, TTopPlayerItem& item) {
            refreshed.push_back({item.Player.UserID, item.Player.Rank});
        };
        // Only a change with no item for the best-pair part is counted; other title changes are
        // ignored here.
        engine().OnTitlePlayerChange = [this](TRizaZive&, PGameItem item, std::uint8_t part) {
            if (!item && part == TRizaZive::kTitleBestPair) ++pairChanges;
        };
    }

    TRizaZive& engine() { return *fixture.engine; }
    TBestOf& best() { return fixture.engine->FBest; }

    // Men get ids 1..men and women 101..100+women, so an id shows which list it came from.
    // LayoutBest computes the targets and settle jumps the cells there; without settle every cell
    // would still sit where it was created and touch would miss.
    void fill(int men, int women = 0, TDateTime lastGame = kToday) {
        for (int i = 1; i <= men; ++i) best().AddMaleBest(player(i, lastGame));
        for (int i = 1; i <= women; ++i) best().AddFemaleBest(player(100 + i, lastGame));
        best().LayoutBest();
        settle();
    }
    static TTopPlayer player(int id, TDateTime lastGame = kToday) {
        TTopPlayer p;
        p.UserID = id;
        p.Name = "Spieler " + std::to_string(id);
        p.LastGame = lastGame;
        return p;
    }
    // Every cell at its target, as after enough frames.
    void settle() {
        // Both lists are settled whatever the view mode, so switching FBestViewMode later needs no
        // further frames.
        for (auto* list : {&best().FMaleList, &best().FFemaleList})
            for (auto& c : *list) {
                c->X = c->TargetX;
                c->Y = c->TargetY;
                c->Alpha = c->TargetAlpha;
            }
    }
    // Touches the middle of the cell at 1-based `position` of the viewed list.
    PTopPlayerItem touch(int position) {
        // ViewedList follows FBestViewMode, so the same position reaches the men's or the women's
        // cell.
        const TTopPlayerItem& c = *best().ViewedList()[static_cast<std::size_t>(position - 1)];
        // Adds 95 and 35, half the 190 cell width and half the 70 row step, so position 1 at (305,
        // 0) is touched at (400, 35).
        return best().TouchBestCell(static_cast<int>(c.X) + 95, static_cast<int>(c.Y) + 35);
    }
    // One digit per viewed cell, taken from its State; in these tests 0 is plain, 3 is within the
    // challenger's reach and 4 is picked, so position 7 picked with 4 to 6 marked reads
    // 0003334000.
    std::string states() const {
        std::string s;
        for (const auto& c : fixture.engine->FBest.ViewedList()) s += static_cast<char>('0' + c->State);
        return s;
    }
    // User ids in list order, used to compare rankings after moves.
    std::vector<int> order(const TBestOf::List& list) const {
        std::vector<int> ids;
        for (const auto& c : list) ids.push_back(c->Player.UserID);
        return ids;
    }

    // Dates are day counts, so kToday - n is exactly n days earlier.
    static constexpr TDateTime kToday = 45000.5;
    EngineFixture fixture{1};
    // Knobs and logs that the event handlers read and write; they start fresh in each test because
    // gtest builds a new fixture per test.
    bool allowAnswer = true;
    bool cancelInHandler = false;
    int allowAsked = 0;
    int pairChanges = 0;
    std::vector<std::pair<int, int>> refreshed;  // user, rank
};

// Settings index 0..6 picks a full pyramid of 4 to 10 rows holding r(r+1)/2 cells, e.g. index 2
// gives 6 rows and 21 cells; any other index gives 0.
TEST(BestOfGeometry, ListSizesOfTheSettings) {
    const std::vector<std::pair<int, int>> cases = {{0, 10}, {1, 15}, {2, 21}, {3, 28}, {4, 36},
                                                    {5, 45}, {6, 55}, {-1, 0}, {7, 0},  {100, 0}};
    for (auto [index, size] : cases) EXPECT_EQ(TBestOf::ListSize(index), size) << index;
}

// Every size of the settings: row r holds r cells, starting 95 further left per row at X
// 305 - 95 (r - 1), Y 70 (r - 1), each 190 wide; reach 3 for the top three, else r - 1.
TEST_F(BestOf, PyramidGeometryAndReachForEverySize) {
    // ClearBest comes first, so each size is laid out from an empty list.
    for (int index = 0; index <= 6; ++index) {
        const int size = TBestOf::ListSize(index);
        best().ClearBest();
        fill(size);
        int position = 1;
        // Walks the pyramid row by row with k counting cells within the row, so position follows
        // reading order.
        for (int row = 1; position <= size; ++row)
            for (int k = 0; k < row && position <= size; ++k, ++position) {
                const TTopPlayerItem& c = *best().FMaleList[static_cast<std::size_t>(position - 1)];
                SCOPED_TRACE("size " + std::to_string(size) + " position " + std::to_string(position));
                EXPECT_EQ(c.Position, position);
                EXPECT_EQ(c.Row, row);
                // Example: row 3, k 2 gives 305 - 190 + 380 = 495.
                EXPECT_FLOAT_EQ(c.TargetX, 305.0f - 95.0f * static_cast<float>(row - 1) + 190.0f * static_cast<float>(k));
                EXPECT_FLOAT_EQ(c.TargetY, 70.0f * static_cast<float>(row - 1));
                EXPECT_FLOAT_EQ(c.TargetAlpha, 1.0f);
                // The top three can each reach 3 places; further down a cell reaches as many
                // places as there are rows above it, e.g. position 7 in row 4 reaches 3 and
                // position 11 in row 5 reaches 4.
                EXPECT_EQ(c.Reach, position <= 3 ? 3 : row - 1);
            }
        const TTopPlayerItem& last = *best().FMaleList.back();
        // Each size is triangular, so the last row is full: 10 cells end on row 4, and 4 * 5 / 2 =
        // 10.
        EXPECT_EQ(last.Row * (last.Row + 1) / 2, size) << "a full pyramid";
    }
    // Spot checks: row 4 starts at X 20; the last cell of 55 sits at X 1160, Y 630.
    EXPECT_FLOAT_EQ(best().FMaleList[6]->TargetX, 20);
    // Index 54 is position 55, row 10, k 9: 305 - 855 + 1710 = 1160, and Y is 70 * 9 = 630.
    EXPECT_FLOAT_EQ(best().FMaleList[54]->TargetX, 1160);
    EXPECT_FLOAT_EQ(best().FMaleList[54]->TargetY, 630);
}

TEST_F(BestOf, DrawBestEasesTowardsTheTargetsAndDrawsTheViewedList) {
    fill(3, 2);
    // Starting from zero makes one frame's step easy to read off.
    for (auto& c : best().FMaleList) c->X = c->Y = c->Alpha = 0;
    int drawn = 0;
    engine().OnDrawBestItem = [&](TRizaZive&, TTopPlayerItem&) { ++drawn; };
    // One frame with a handler: each viewed cell moves and is drawn once, and the women's two
    // cells are not drawn while the men's list is viewed.
    best().DrawBest();
    EXPECT_EQ(drawn, 3);
    const TTopPlayerItem& second = *best().FMaleList[1];
    // The second cell targets (210, 70); one frame covers an eighth of the distance.
    EXPECT_FLOAT_EQ(second.X, 210.0f / 8);
    EXPECT_FLOAT_EQ(second.Y, 70.0f / 8);
    // Alpha rises by 0.05 in that frame, not by an eighth.
    EXPECT_FLOAT_EQ(second.Alpha, 0.05f);
    // Forty more steps of 0.05 would carry the value well past 1, so the exact 1 shows that it
    // stops at its target.
    for (int i = 0; i < 40; ++i) best().DrawBest();
    EXPECT_FLOAT_EQ(second.Alpha, 1.0f) << "never past its target";
    // In female view only the women's list is drawn, which gives two calls.
    best().FBestViewMode = bvmFemale;
    drawn = 0;
    best().DrawBest();
    EXPECT_EQ(drawn, 2);
    engine().OnDrawBestItem = nullptr;
    best().FMaleList[0]->X = 0;
    best().FBestViewMode = bvmMale;
    best().DrawBest();
    EXPECT_FLOAT_EQ(best().FMaleList[0]->X, 0) << "nothing moves without a handler";
}

TEST_F(BestOf, TouchSelectsMarksTheReachPairsAndDeselects) {
    // Ten men make four rows: 1 | 2 3 | 4 5 6 | 7 8 9 10.
    fill(10);
    // Position 7 (row 4, reach 3) marks 4, 5 and 6.
    ASSERT_EQ(touch(7), best().FMaleList[6].get());
    // FromIndex is zero-based, so position 7 is index 6; there is no opponent yet, and the pair
    // change fires once for the new challenger.
    EXPECT_EQ(states(), "0003334000");
    ASSERT_TRUE(best().FChallenge);
    EXPECT_EQ(best().FChallenge->FromIndex, 6);
    EXPECT_EQ(best().FChallenge->Challenged, nullptr);
    EXPECT_EQ(pairChanges, 1);
    // A cell out of reach becomes the new challenger; position 2 marks only position 1.
    touch(2);
    // Position 2 is in the top three with reach 3, but only one place lies above it, so only
    // position 1 is marked.
    EXPECT_EQ(states(), "3400000000");
    EXPECT_EQ(best().FChallenge->FromIndex, 1);
    // Back to 7, then the opponent at 5: allowed, both picked, the rest normal.
    touch(7);
    touch(5);
    // Picking the opponent asks OnAllowBestGame once; selecting the challenger asked nothing.
    EXPECT_EQ(allowAsked, 1);
    EXPECT_EQ(states(), "0000404000");
    EXPECT_TRUE(best().FChallenge->Allowed);
    EXPECT_EQ(best().FChallenge->Challenged, best().FMaleList[4].get());
    // ToIndex 4 is position 5.
    EXPECT_EQ(best().FChallenge->ToIndex, 4);
    EXPECT_EQ(best().FChallenged, best().FMaleList[4].get());
    // Touching a picked cell again ends it all.
    const int before = pairChanges;
    touch(7);
    EXPECT_EQ(states(), "0000000000");
    EXPECT_FALSE(best().FChallenge);
    EXPECT_EQ(best().FChallenger, nullptr);
    // Ending the pair also reports one more pair change.
    EXPECT_EQ(pairChanges, before + 1);
}

TEST_F(BestOf, TouchWhenTheGameIsRefusedOrCancelledOrNotAskedFor) {
    fill(10);
    allowAnswer = false;
    touch(7);
    touch(4);
    EXPECT_EQ(states(), "0003334000") << "a refused opponent keeps his mark";
    // The challenge stays open with Allowed false, so another opponent can still be touched.
    EXPECT_FALSE(best().FChallenge->Allowed);
    cancelInHandler = true;
    // The handler cancels while it is being asked, and the touch leaves no challenge and no marks
    // behind.
    touch(5);
    EXPECT_FALSE(best().FChallenge);
    EXPECT_EQ(states(), "0000000000");
    // Without an OnAllowBestGame handler nothing can be picked.
    engine().OnAllowBestGame = nullptr;
    // Without the handler even the challenger selection is refused, and the touch returns null.
    EXPECT_EQ(touch(7), nullptr);
    EXPECT_EQ(states(), "0000000000");
}

TEST_F(BestOf, TouchHitsTheEdgesAndMissesOutside) {
    // Three cells: position 1 at (305, 0), positions 2 and 3 at (210, 70) and (400, 70).
    fill(3);
    const TTopPlayerItem& top = *best().FMaleList[0];  // 305, 0
    // The far corner (495, 70) still hits the top cell, so both edges count, and a point shared
    // with position 3's rectangle goes to the top cell.
    EXPECT_EQ(best().TouchBestCell(305 + 190, 70), &top);
    touch(1);  // deselect
    EXPECT_EQ(best().TouchBestCell(305, 0), &top);
    // One pixel left of the top cell, and above row 2, so nothing is hit.
    EXPECT_EQ(best().TouchBestCell(304, 30), nullptr);
    // Y 211 lies below row 2, which spans 70 to 140, so nothing is hit.
    EXPECT_EQ(best().TouchBestCell(400, 211), nullptr);
}

TEST_F(BestOf, PairingWithARequesterMakesTheLowerRankedTheChallenger) {
    fill(10);
    // The requester below the selected player: they swap, the requester challenges.
    touch(3);
    // Requester 6 stands below the selected player 3, so 6 becomes the challenger at index 5 and 3
    // the challenged at index 2, both picked and the game allowed.
    best().PairWithRequester(6, player(6));
    EXPECT_EQ(best().FChallenger->Player.UserID, 6);
    EXPECT_EQ(best().FChallenged->Player.UserID, 3);
    EXPECT_EQ(best().FChallenge->FromIndex, 5);
    EXPECT_EQ(best().FChallenge->ToIndex, 2);
    EXPECT_EQ(states(), "0040040000");
    EXPECT_TRUE(best().FChallenge->Allowed);
    // A requester placed above the selected player is the one challenged.
    best().CancelChallenge();
    touch(8);
    // Requester 5 stands above the selected 8, so the roles follow the list and 8 challenges 5.
    best().PairWithRequester(5, player(5));
    EXPECT_EQ(best().FChallenger->Player.UserID, 8);
    EXPECT_EQ(best().FChallenged->Player.UserID, 5);
    // A requester who is not on the men's list challenges as a guest.
    best().CancelChallenge();
    touch(4);
    // Id 77 is not on the list, so the requester becomes the guest, with FromIndex -1.
    best().PairWithRequester(77, player(77));
    EXPECT_EQ(best().FChallenger, &best().FGuest);
    EXPECT_EQ(best().FGuest.Player.UserID, 77);
    EXPECT_EQ(best().FChallenged->Player.UserID, 4);
    EXPECT_EQ(best().FChallenge->FromIndex, -1);
    EXPECT_EQ(best().FChallenge->ToIndex, 3);
    // The guest cell is placed one cell width to the right of the last list cell.
    EXPECT_FLOAT_EQ(best().FGuest.X, best().FMaleList.back()->X + 190);
}

TEST_F(BestOf, AWinningChallengerTakesThePlaceAndAllMoveDown) {
    fill(10);
    // Position 7 challenges position 4.
    touch(7);
    touch(4);
    // The challenger takes place 4 and positions 4 to 6 move down one; places 1 to 3 and 8 to 10
    // stay.
    best().ApplyChallengerWin();
    EXPECT_EQ(order(best().FMaleList), (std::vector<int>{1, 2, 3, 7, 4, 5, 6, 8, 9, 10}));
    // Every cell of the list is reported, in rank order 1 to 10, with player 7 now at rank 4.
    ASSERT_EQ(refreshed.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(refreshed[static_cast<std::size_t>(i)].second, i + 1);
    EXPECT_EQ(refreshed[3].first, 7);
    EXPECT_EQ(best().FMaleList[3]->Position, 4);
    EXPECT_EQ(best().FMaleList[3]->Player.Rank, 4);
    // A losing challenger: the game ends and nobody moves.
    refreshed.clear();
    // After the move position 7 holds player 6; cancelling this pair applies nothing and reports
    // nothing.
    touch(10);
    touch(7);
    best().CancelChallenge();
    EXPECT_EQ(order(best().FMaleList), (std::vector<int>{1, 2, 3, 7, 4, 5, 6, 8, 9, 10}));
    EXPECT_TRUE(refreshed.empty());
    // A pending game that no longer matches the list is not applied.
    touch(10);
    touch(7);
    // Pointing FromIndex at another cell makes the pending pair disagree with the list, so the win
    // is not applied.
    best().FChallenge->FromIndex = 2;
    best().ApplyChallengerWin();
    EXPECT_EQ(order(best().FMaleList), (std::vector<int>{1, 2, 3, 7, 4, 5, 6, 8, 9, 10}));
}

TEST_F(BestOf, AWinningGuestEntersAndPushesTheLastPlayerOffWithPlaceZero) {
    fill(10);
    // A guest can challenge only the last row, here positions 7 to 10.
    best().SetGuestChallenger(player(77));
    EXPECT_EQ(states(), "0000003333") << "the last row may be challenged";
    EXPECT_EQ(best().FChallenger, &best().FGuest);
    touch(8);
    // Position 8 is index 7.
    EXPECT_EQ(best().FChallenge->ToIndex, 7);
    best().ApplyChallengerWin();
    EXPECT_EQ(order(best().FMaleList), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 77, 8, 9}));
    // Eleven reports: player 10, who leaves the list, comes first with place 0, then all ten
    // places in rank order, so index 8 is rank 8.
    ASSERT_EQ(refreshed.size(), 11u);
    EXPECT_EQ(refreshed[0], (std::pair<int, int>{10, 0})) << "the player pushed off loses his place";
    EXPECT_EQ(refreshed[8], (std::pair<int, int>{77, 8}));
    // After the win the challenger points at the guest's new list cell, not at the guest slot.
    EXPECT_EQ(best().FChallenger, best().FMaleList[7].get());
}

TEST_F(BestOf, AGuestBeatingTheLastPlayerLeavesNoDanglingCell) {
    fill(10);
    best().SetGuestChallenger(player(77));
    // The guest beats position 10, whose cell leaves the list.
    touch(10);
    best().ApplyChallengerWin();
    EXPECT_EQ(order(best().FMaleList), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 77}));
    // The challenged pointer is cleared rather than left on the removed cell.
    EXPECT_EQ(best().FChallenged, nullptr);
    EXPECT_EQ(best().FChallenge->Challenged, nullptr);
    EXPECT_EQ(refreshed.front(), (std::pair<int, int>{10, 0}));
}

TEST_F(BestOf, AGuestOnAnEmptyListDoesNothing) {
    // With no cells there is no last row to mark, so no guest challenge starts and no pair change
    // is reported.
    fill(0);
    best().SetGuestChallenger(player(77));
    EXPECT_FALSE(best().FChallenge);
    EXPECT_EQ(best().FChallenger, nullptr);
    EXPECT_EQ(pairChanges, 0);
}

// The women's list takes a guest exactly as the men's: beside the last cell, the last row
// marked, and a win that enters the list.
TEST_F(BestOf, AGuestOnTheWomensListIsPlacedMarksTheLastRowAndCanWin) {
    // The men's list is filled too, to check that the women's win leaves it untouched.
    fill(10, 10);
    best().FBestViewMode = bvmFemale;
    best().SetGuestChallenger(player(77));
    EXPECT_EQ(states(), "0000003333");
    EXPECT_FLOAT_EQ(best().FGuest.X, best().FFemaleList.back()->X + TBestOf::kCellWidth);
    // Position 9 is in the last row, so picking it gives an allowed pending game.
    touch(9);
    ASSERT_TRUE(best().PendingAllowed());
    best().ApplyChallengerWin();
    EXPECT_EQ(order(best().FFemaleList), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 77, 109}));
    EXPECT_EQ(order(best().FMaleList), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(BestOf, ARequesterFromOffTheWomensListChallengesAsAGuest) {
    // Only women are listed, so requester 77 cannot be found on the viewed list.
    fill(0, 10);
    best().FBestViewMode = bvmFemale;
    touch(10);
    best().PairWithRequester(77, player(77));
    ASSERT_TRUE(best().FChallenge);
    EXPECT_EQ(best().FChallenger, &best().FGuest);
    EXPECT_EQ(best().FChallenged, best().FFemaleList[9].get());
}

TEST_F(BestOf, ClearingTheListsEndsThePendingGame) {
    fill(10);
    touch(7);
    touch(5);
    // ClearBest drops the pending pair together with the cells it pointed to.
    best().ClearBest();
    EXPECT_FALSE(best().FChallenge);
    EXPECT_EQ(best().FChallenger, nullptr);
    EXPECT_EQ(best().FChallenged, nullptr);
    fill(10);
    best().SetGuestChallenger(player(77));
    // Clearing also resets the guest slot's player.
    best().ClearBest();
    EXPECT_EQ(best().FGuest.Player.UserID, 0);
    EXPECT_FALSE(best().FChallenge);
}

TEST_F(BestOf, AnExpiredChallengeMovesTheChallengerUp) {
    fill(10, 6);
    // List 1 is the women's list: player 106 at place 6 moves above 103 to place 3, and 103 to 105
    // move down one.
    best().ApplyExpiredChallenge(1, 106, 103);
    EXPECT_EQ(order(best().FFemaleList), (std::vector<int>{101, 102, 106, 103, 104, 105}));
    EXPECT_EQ(refreshed.size(), 6u) << "only that list is reported";
    refreshed.clear();
    // A challenger or challenged id that is not on the named list changes nothing and reports
    // nothing.
    best().ApplyExpiredChallenge(0, 106, 3);  // not on the men's list
    best().ApplyExpiredChallenge(1, 106, 99);
    EXPECT_TRUE(refreshed.empty());
    EXPECT_EQ(order(best().FMaleList), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Days since the last game per place, the list's days, and the order after one call.
TEST_F(BestOf, InactivePlayersSinkOnePlacePerCall) {
    struct Case {
        const char* what;
        std::vector<int> daysAgo;  // of players 1, 2, 3, …
        int days;
        std::vector<int> order;
    };
    // Each case starts from a fresh men's list of up to four players whose last games lie daysAgo
    // days before kToday.
    const std::vector<Case> cases = {
        {"all active", {1, 2, 3, 4}, 14, {1, 2, 3, 4}},
        {"inactive top sinks one place", {20, 1, 1, 1}, 14, {2, 1, 3, 4}},
        {"exactly at the limit is active", {14, 1, 1, 1}, 14, {1, 2, 3, 4}},
        {"one day past the limit", {15, 1, 1, 1}, 14, {2, 1, 3, 4}},
        {"an active player passes two inactive ones", {30, 20, 1, 1}, 14, {3, 1, 2, 4}},
        {"inactive above a more recent inactive one", {30, 20}, 14, {2, 1}},
        {"inactive above an older inactive one stays", {20, 30, 40, 50}, 14, {1, 2, 3, 4}},
        {"0 days: never", {90, 1, 1, 1}, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        best().ClearBest();
        for (std::size_t i = 0; i < c.daysAgo.size(); ++i)
            best().AddMaleBest(player(static_cast<int>(i) + 1, kToday - c.daysAgo[i]));
        // One call per case: a player counts as inactive only when more days than the limit have
        // passed since his last game, and a limit of 0 turns demotion off.
        best().DemoteInactive(c.days, 0);
        EXPECT_EQ(order(best().FMaleList), c.order) << c.what;
    }
    // A long-inactive leader goes down one place each day, not to the bottom at once.
    best().ClearBest();
    best().AddMaleBest(player(1, kToday - 100));
    for (int id = 2; id <= 5; ++id) best().AddMaleBest(player(id));
    // Player 1, 100 days inactive, starts at index 0 and after call n sits at index n.
    for (int day = 1; day <= 3; ++day) {
        best().DemoteInactive(14, 14);
        EXPECT_EQ(best().IndexOfBestPlayer(0, 1), day);
    }
}

TEST_F(BestOf, DemotionRenumbersAndReportsBothListsEvenWhenOneIsLeftAlone) {
    // Both lists hold three players inactive for 60 days; the women's leader is then made older
    // still.
    fill(3, 3, kToday - 60);
    best().FFemaleList[0]->Player.LastGame = kToday - 100;
    best().DemoteInactive(7, 0);
    // The order stays as it was, yet all six cells are reported and the ranks are renumbered 1 to
    // 3.
    EXPECT_EQ(order(best().FFemaleList), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(refreshed.size(), 6u);
    EXPECT_EQ(best().FFemaleList[2]->Player.Rank, 3);
    // No cell is left marked.
    EXPECT_EQ(states(), "000");
}

TEST_F(BestOf, ChallengeCountsLastGameTextAndLookups) {
    fill(3, 2);
    // The handler gets each player's id with value already 0; only player 2 reports 4 challenges.
    engine().OnGetChallengeCount = [](TRizaZive&, int id, int& value) {
        EXPECT_EQ(value, 0);
        value = id == 2 ? 4 : 0;
    };
    best().RefreshChallengeCounts();
    EXPECT_EQ(best().FMaleList[1]->Player.ChallengeCount, 4);
    EXPECT_EQ(best().FMaleList[0]->Player.ChallengeCount, 0);
    // The text uses the short month names set in the constructor.
    best().SetLastGameText(3, 45000.25);  // 15 March 2023
    EXPECT_EQ(best().FMaleList[2]->Player.LastGameText, "15. Mar 2023");
    EXPECT_DOUBLE_EQ(best().FMaleList[2]->Player.LastGame, kToday) << "only the text changes";
    EXPECT_TRUE(best().IsInBestView(2));
    // Player 101 is on the women's list, which is not viewed, so the answer is false.
    EXPECT_FALSE(best().IsInBestView(101));
    // IndexOfBestPlayer takes a list index, 0 for men and 1 for women, and returns the zero-based
    // place or -1 when the id is not on that list.
    EXPECT_EQ(best().IndexOfBestPlayer(1, 102), 1);
    EXPECT_EQ(best().IndexOfBestPlayer(0, 102), -1);
}

}  // namespace
}  // namespace rz::test
