// Late participants, withdrawals and replacements in a running tournament: the field, the
// prize pool the game end pays out of, and that the tournament still ends.

#include <gtest/gtest.h>

#include "base/currency.h"
#include "engine/operator_flow.h"
#include "engine/result_correction.h"
#include "engine/state_file.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

constexpr std::int64_t kFee = 5 * Currency::kScale;

// A tournament whose pool is the fee of each participant, as the properties dialog sets it.
TGame& startWithFee(EngineFixture& fx, TournamentSetup setup) {
    TGame& t = fx.add(setup);
    t.FEntryFee = kFee;
    t.FPrizePool = kFee * setup.entries;
    fx.engine->StartGames();
    fx.engine->DistributeGames();
    return t;
}

PPlayerItem entryOf(TGame& t, int id) {
    for (auto& p : t.FPlayers)
        if (p->ID == id) return p.get();
    return nullptr;
}

// The fees the game end books: one per entry with a contact number.
std::int64_t bookedFees(const TGame& t) {
    std::int64_t sum = 0;
    for (auto& p : t.FPlayers)
        if (p->ID > 0) sum += t.FEntryFee;
    return sum;
}

// Touches each machine for the real side of its match (the left one when both are real)
// until the tournament has ended.
void playToEnd(EngineFixture& fx, TGame& t) {
    auto& machines = fx.engine->Automaten();
    for (int step = 0; t.FRunning; ++step) {
        ASSERT_LT(step, 2000) << "the tournament does not end";
        for (int i = 0; i < machines.Count() && t.FRunning; ++i) {
            PGameItem g = machines[i].FActiveGame;
            const bool left = g && g->Player1 && g->Player1->ID > 0;
            const bool right = g && g->Player2 && g->Player2->ID > 0;
            if (g) ASSERT_TRUE(left || right) << "match " << g->Number << " on a machine has no participant";
            fx.clock.advance(60000);
            TouchMachineRow(*fx.engine, i, left ? 1 : 2);
        }
    }
}

TEST(EntryChanges, ThePoolFollowsTheFeesTheGameEndBooks) {
    for (bool doubleKO : {false, true}) {
        SCOPED_TRACE(doubleKO ? "double knockout" : "single knockout");
        EngineFixture fx;
        TGame& t = startWithFee(fx, {.entries = 5, .byes = 3, .doubleKO = doubleKO});
        ASSERT_GE(t.CountOpenByes(), 2);

        EXPECT_TRUE(t.FillByeSlot(91, "Sp\xE4t Eins"));
        EXPECT_TRUE(t.FillByeSlot(92, "Sp\xE4t Zwei"));
        EXPECT_EQ(t.FPrizePool, 7 * kFee) << "each late participant adds his fee";
        EXPECT_TRUE(t.RemovePlayer(3));
        EXPECT_EQ(t.FPrizePool, 6 * kFee) << "withdrawn before playing: no fee";
        EXPECT_TRUE(t.ReplacePlayer(4, 40, "Neu"));
        EXPECT_EQ(t.FPrizePool, 6 * kFee) << "the replacement pays instead";
        EXPECT_EQ(t.FPrizePool, bookedFees(t));

        playToEnd(fx, t);
        EXPECT_EQ(t.FPrizePool, bookedFees(t)) << "the pool is what the players pay";
    }
}

TEST(EntryChanges, RefusedChangesLeaveFieldAndPoolAlone) {
    EngineFixture fx;
    TGame& full = startWithFee(fx, {.name = "Full", .entries = 8});
    EXPECT_FALSE(full.FillByeSlot(99, "Late"));
    EXPECT_FALSE(full.RemovePlayer(99));
    EXPECT_FALSE(full.RemovePlayer(0)) << "a bye is not a participant";
    EXPECT_FALSE(full.ReplacePlayer(99, 98, "Nobody"));
    EXPECT_EQ(full.FPrizePool, 8 * kFee);
    EXPECT_FALSE(full.HasPlayer(99));
}

TEST(EntryChanges, AWithdrawnPlayerWhoHasWonKeepsHisWinsAndHisFee) {
    EngineFixture fx;
    TGame& t = startWithFee(fx, {.entries = 8});
    TouchMachineRow(*fx.engine, 0, 1);  // match 1 (1 against 2) on the machine
    fx.clock.advance(60000);
    ASSERT_EQ(TouchMachineRow(*fx.engine, 0, 1), RowTouch::Recorded);
    PPlayerItem winner = entryOf(t, 1);
    ASSERT_EQ(winner->Wins, 1);
    PGameItem next = t.FindGame(1)->NextGame;
    ASSERT_EQ(next->Player1, winner);

    EXPECT_TRUE(t.RemovePlayer(1));
    EXPECT_EQ(entryOf(t, 1), winner) << "his entry stays for the game end";
    EXPECT_EQ(winner->Wins, 1);
    EXPECT_EQ(winner->Points, 5);
    EXPECT_EQ(t.FindGame(1)->Winner, winner) << "the decided match still shows him";
    ASSERT_NE(next->Player1, nullptr);
    EXPECT_EQ(next->Player1->ID, 0) << "a bye takes his open place";
    EXPECT_FALSE(t.IsPlayerActive(1));
    EXPECT_TRUE(t.HasPlayer(1));
    EXPECT_EQ(t.FPrizePool, 8 * kFee);
    EXPECT_EQ(t.CountOpenByes(), 1) << "a late participant may take the place";
    EXPECT_TRUE(t.FillByeSlot(50, "Nachz\xFCgler"));
    EXPECT_EQ(next->Player1->ID, 50);
    EXPECT_EQ(t.FPrizePool, 9 * kFee);

    playToEnd(fx, t);
    EXPECT_EQ(t.FPrizePool, bookedFees(t));
}

TEST(EntryChanges, AReplacementTakesOverTheWinsOfThePlayerHeReplaces) {
    EngineFixture fx;
    TGame& t = startWithFee(fx, {.entries = 8});
    TouchMachineRow(*fx.engine, 0, 1);
    fx.clock.advance(60000);
    ASSERT_EQ(TouchMachineRow(*fx.engine, 0, 2), RowTouch::Recorded);  // 2 beats 1
    EXPECT_TRUE(t.ReplacePlayer(2, 20, "Ersatz"));
    PPlayerItem e = entryOf(t, 20);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Name, "Ersatz");
    EXPECT_EQ(e->Wins, 1);
    EXPECT_EQ(e->Points, 5);
    EXPECT_EQ(t.FindGame(1)->NextGame->Player1, e);
    EXPECT_FALSE(t.HasPlayer(2));
    EXPECT_EQ(t.FPrizePool, 8 * kFee);
}

// Both players of a first-round match withdrawn leave a match of two byes, waiting or on a
// machine: it is passed over and the tournament still ends.
TEST(EntryChanges, AMatchOfTwoByesIsPassedOverAndTheTournamentEnds) {
    for (bool doubleKO : {false, true})
        for (int machines : {1, 2}) {
            SCOPED_TRACE(testing::Message() << (doubleKO ? "double" : "single") << ", " << machines << " machines");
            EngineFixture fx(machines);
            TournamentSetup setup{.entries = 8, .doubleKO = doubleKO};
            setup.machines = machines == 1 ? std::vector<int>{0} : std::vector<int>{0, 1};
            TGame& t = startWithFee(fx, setup);
            TouchMachineRow(*fx.engine, 0, 1);
            PGameItem running = fx.engine->Automaten()[0].FActiveGame;
            ASSERT_NE(running, nullptr);
            const int a = running->Player1->ID, b = running->Player2->ID;
            EXPECT_TRUE(t.RemovePlayer(a));
            EXPECT_TRUE(t.RemovePlayer(b));
            EXPECT_EQ(running->State, gsFinished) << "the machine passed over the empty match";
            EXPECT_NE(fx.engine->Automaten()[0].FActiveGame, running);
            // And a waiting first-round match as well.
            PGameItem waiting = nullptr;
            for (auto& g : t.FRounds[0]->Games)
                if (g->State == gsWaiting && g->Player1->ID > 0 && g->Player2->ID > 0) waiting = g.get();
            ASSERT_NE(waiting, nullptr);
            EXPECT_TRUE(t.RemovePlayer(waiting->Player1->ID));
            EXPECT_TRUE(t.RemovePlayer(waiting->Player2->ID));
            EXPECT_EQ(t.FPrizePool, 4 * kFee);

            playToEnd(fx, t);
            ASSERT_FALSE(t.FRunning);
            ASSERT_NE(t.FWinner, nullptr);
            EXPECT_GT(t.FWinner->ID, 0);
            EXPECT_EQ(t.FPrizePool, bookedFees(t));
        }
}

// How many match sides, in every round, hold contact `id`.
int slotsOf(const TGame& t, int id) {
    int n = 0;
    for (auto& round : t.FRounds)
        for (auto& g : round->Games)
            for (PPlayerItem p : {g->Player1, g->Player2}) n += p && p->ID == id;
    return n;
}

// After a restart every bye of a tournament is one entry, in decided matches too. Three
// first-round matches against a bye are decided, the fourth (a bye against 2) waits: a late
// participant takes that open place with an entry of his own and never joins the decided
// matches, so their results stay results against a bye. A bracket in which a late entry did
// join them (as an older program left it in its state file) refuses their correction, which
// would put him in two branches at once.
TEST(EntryChanges, ALateParticipantAfterARestartTakesOnlyAnOpenByePlace) {
    EngineFixture fx;
    fx.start({.entries = 5, .byes = 3});  // (1, bye) (3, 4) (5, bye) (bye, 2)
    for (int i = 0; i < 4; ++i) {
        fx.clock.advance(60000);
        TouchMachineRow(*fx.engine, 0, 1);  // the machine takes match 1, then 1, 3 and 5 win
    }
    ASSERT_EQ(fx.engine->Automaten()[0].FActiveGame, fx.engine->Game(0)->FindGame(4));
    const std::string bytes = SaveStateToBytes(*fx.engine);

    for (bool olderProgram : {false, true}) {
        SCOPED_TRACE(olderProgram ? "joined by an older program" : "filled now");
        EngineFixture restored;
        ASSERT_TRUE(LoadStateFromBytes(*restored.engine, bytes));
        TGame& t = *restored.engine->Game(0);
        PGameItem m1 = t.FindGame(1), m3 = t.FindGame(3);
        ASSERT_EQ(m1->Loser, m3->Loser) << "the byes share one entry";
        ASSERT_EQ(t.CountOpenByes(), 1);
        if (olderProgram) {
            m1->Loser->ID = 99;  // what renaming the shared bye entry did
            m1->Loser->Name = "Sp\xE4t";
            for (auto [g, winner] : {std::pair{m1, 1}, std::pair{m3, 5}}) {
                EXPECT_EQ(CheckCorrection(t, *g).status, CorrectionStatus::SidesChanged) << "match " << g->Number;
                EXPECT_EQ(CorrectResult(t, g->Number).status, CorrectionStatus::SidesChanged);
                EXPECT_EQ(g->Winner->ID, winner) << "nothing changed";
            }
            EXPECT_EQ(t.FindGame(1)->NextGame->Player1->ID, 1);
            continue;
        }
        ASSERT_TRUE(t.FillByeSlot(99, "Sp\xE4t"));
        EXPECT_EQ(slotsOf(t, 99), 1) << "one place, the open one";
        EXPECT_EQ(t.FindGame(4)->Player1->ID, 99);
        for (PGameItem g : {m1, m3}) {
            EXPECT_EQ(g->Loser->ID, 0) << "match " << g->Number << " was decided against a bye";
            EXPECT_EQ(CheckCorrection(t, *g).status, CorrectionStatus::NotAPair);
        }
        for (auto& p : t.FPlayers)
            if (p->ID == 99) EXPECT_EQ(p->Losses, 0) << "the late participant has lost nothing";
    }
}

// A winner withdrawn after his match leaves his next place to a bye, which a late participant
// takes: the match can no longer be corrected, for its new winner has no place to move to.
TEST(EntryChanges, AMatchWhoseWinnersPlaceALateParticipantTookIsNotCorrected) {
    EngineFixture fx;
    TGame& t = startWithFee(fx, {.entries = 8});
    TouchMachineRow(*fx.engine, 0, 1);
    fx.clock.advance(60000);
    ASSERT_EQ(TouchMachineRow(*fx.engine, 0, 1), RowTouch::Recorded);  // 1 beats 2
    PGameItem m1 = t.FindGame(1);
    ASSERT_EQ(CheckCorrection(t, *m1).status, CorrectionStatus::Allowed);
    ASSERT_TRUE(t.RemovePlayer(1));
    ASSERT_TRUE(t.FillByeSlot(50, "Nachz\xFCgler"));
    EXPECT_EQ(m1->NextGame->Player1->ID, 50);
    EXPECT_EQ(CorrectResult(t, 1).status, CorrectionStatus::SidesChanged);
    EXPECT_EQ(m1->Winner->ID, 1);
    EXPECT_EQ(slotsOf(t, 2), 1) << "2 stays out";
}

}  // namespace
}  // namespace rz::test
