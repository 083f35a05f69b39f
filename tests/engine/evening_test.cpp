// Several tournaments over one evening on shared machines: a contact entered in two of them is
// never on two machines at once, an ended tournament is never drawn again, and every run of a
// tournament carries its own stamp through the state file.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/random.h"
#include "engine/operator_flow.h"
#include "engine/state_file.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

// Contact numbers on the machines' active matches; fails when one appears twice.
void expectNobodyOnTwoMachines(TRizaZive& engine, const std::string& when) {
    std::set<int> playing;
    for (int i = 0; i < engine.Automaten().Count(); ++i) {
        const PGameItem g = engine.Automaten()[i].FActiveGame;
        if (!g || g->State != gsRunning) continue;
        for (PPlayerItem p : {g->Player1, g->Player2})
            if (p && p->ID > 0) EXPECT_TRUE(playing.insert(p->ID).second) << "contact " << p->ID << " on two machines " << when;
    }
}

// Touches machine `machine` for a real side until tournament `t` has ended.
void finish(TRizaZive& engine, TGame& t, int machine) {
    for (int guard = 0; t.FRunning && guard < 100; ++guard) {
        const PGameItem g = engine.Automaten()[machine].FActiveGame;
        TouchMachineRow(engine, machine, g && g->Player1 && g->Player1->ID > 0 ? 1 : 2);
    }
}

// Builds the tournaments added since the last start and lets every idle machine take its
// first ready match, as the new-tournament flow and a touch on each idle row do.
void startAndTouchIdleMachines(TRizaZive& engine) {
    engine.StartGames();
    engine.DistributeGames();
    for (int i = 0; i < engine.Automaten().Count(); ++i)
        if (!engine.Automaten()[i].FActiveGame) engine.Automaten()[i].AdvanceGame();
}

bool anyRunning(const TRizaZive& engine) {
    for (const auto& t : engine.FGames)
        if (t->FRunning) return true;
    return false;
}

// Plays every running tournament to its end by touches on the machine rows, with random
// sides, checking after every touch that nobody is on two machines.
int playAll(TRizaZive& engine, SeededRandom& sides) {
    int touches = 0;
    for (; anyRunning(engine) && touches < 5000; ++touches) {
        const int machine = sides.next(engine.Automaten().Count());
        TouchMachineRow(engine, machine, 1 + sides.next(2));
        expectNobodyOnTwoMachines(engine, "after touch " + std::to_string(touches));
    }
    return touches;
}

TEST(SharedPlayers, NobodyIsOnTwoMachinesAndEveryTournamentStillEnds) {
    struct Case {
        bool firstDouble, secondDouble;
        int entries1, entries2, offset2;  // the second tournament's contacts start at offset2 + 1
        std::uint64_t seed;
    };
    const Case cases[] = {
        {false, false, 8, 8, 0, 1},    // the same eight contacts in both
        {true, true, 16, 12, 6, 2},    // partly shared, double knockout
        {true, false, 9, 7, 3, 3},     // odd counts with byes
        {false, true, 32, 16, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        SeededRandom draw(c.seed);
        EngineFixture fx(2, &draw);
        TGame& a = fx.add({.name = "A", .entries = c.entries1, .doubleKO = c.firstDouble, .machines = {0, 1}});
        TGame& b = fx.add({.name = "B", .entries = 0, .doubleKO = c.secondDouble, .machines = {0, 1}});
        for (int i = 1; i <= c.entries2; ++i) b.AddPlayer(c.offset2 + i, "Spieler " + std::to_string(c.offset2 + i));
        fx.engine->StartGames();
        fx.engine->DistributeGames();
        SeededRandom sides(c.seed * 77);
        EXPECT_GT(playAll(*fx.engine, sides), c.entries1 + c.entries2 - 2);
        EXPECT_FALSE(a.FRunning);
        EXPECT_FALSE(b.FRunning);
        EXPECT_NE(a.FWinner, nullptr);
        EXPECT_NE(b.FWinner, nullptr);
    }
}

TEST(SharedPlayers, AMachinePassesOverABusyPlayersMatchAndTakesItOnceHeIsFree) {
    EngineFixture fx(2);
    // Tournament A on machine 1 only, B on machine 2 only; contact 1 is in both.
    TGame& a = fx.start({.name = "A", .entries = 6, .machines = {0}});
    TGame& b = fx.add({.name = "B", .entries = 0, .machines = {1}});
    for (int id : {1, 7, 8, 9, 10, 11}) b.AddPlayer(id, "Spieler " + std::to_string(id));
    startAndTouchIdleMachines(*fx.engine);
    TAutomatItem2& m1 = fx.engine->Automaten()[0];
    TAutomatItem2& m2 = fx.engine->Automaten()[1];
    ASSERT_NE(m1.FActiveGame, nullptr);
    ASSERT_EQ(m1.FActiveGame->Player1->ID, 1);
    ASSERT_NE(m2.FActiveGame, nullptr);
    // Machine 2 passed over B's first match (contact 1 against 7) and took the next one.
    auto has = [](PGameItem g, int id) {
        return (g->Player1 && g->Player1->ID == id) || (g->Player2 && g->Player2->ID == id);
    };
    EXPECT_FALSE(has(m2.FActiveGame, 1));
    PGameItem passed = nullptr;
    for (PGameItem g : m2.FQueue)
        if (g->State == gsWaiting && has(g, 1)) passed = g;
    ASSERT_NE(passed, nullptr);
    // The operator's own choice of that match is refused too while contact 1 plays.
    const PGameItem onMachine2 = m2.FActiveGame;
    m2.SelectGame(passed);
    EXPECT_EQ(m2.FActiveGame, onMachine2);
    // A is played to its end on machine 1; machine 2 then finishes its match and takes the
    // passed-over one, ahead of the rest of its queue.
    finish(*fx.engine, a, 0);
    EXPECT_FALSE(a.FRunning);
    EXPECT_EQ(m2.FActiveGame, onMachine2);
    TouchMachineRow(*fx.engine, 1, 1);
    EXPECT_EQ(m2.FActiveGame, passed);
}

TEST(SharedPlayers, AnIdleMachineWakesWhenTheBusyPlayerIsFree) {
    EngineFixture fx(2);
    fx.start({.name = "A", .entries = 6, .machines = {0}});
    // B: contacts 1 and 2 and byes; its only playable match is 1 against 2.
    TGame& b = fx.add({.name = "B", .entries = 2, .byes = 3, .machines = {1}});
    startAndTouchIdleMachines(*fx.engine);
    TAutomatItem2& m1 = fx.engine->Automaten()[0];
    TAutomatItem2& m2 = fx.engine->Automaten()[1];
    ASSERT_NE(m1.FActiveGame, nullptr);
    ASSERT_EQ(m1.FActiveGame->Player1->ID, 1);
    EXPECT_EQ(m2.FActiveGame, nullptr);  // both of its players are on machine 1
    TouchMachineRow(*fx.engine, 0, 1);   // 1 beats 2 in A; machine 1 goes on with 3 against 4
    ASSERT_NE(m2.FActiveGame, nullptr);
    EXPECT_EQ(m2.FActiveGame->Tournament, &b);
    EXPECT_EQ(m2.FActiveGame->Player1->ID, 1);
    expectNobodyOnTwoMachines(*fx.engine, "after the first result");
}

TEST(SharedPlayers, ByesAreNeverBusy) {
    EngineFixture fx(2);
    EXPECT_FALSE(fx.engine->PlayerBusy(0));
    EXPECT_FALSE(fx.engine->PlayerBusy(-1));
}

TEST(StartGames, AnEndedTournamentKeepsItsStandingsWhenAnotherStarts) {
    EngineFixture fx(1);
    TGame& first = fx.start({.name = "A", .entries = 4});
    SeededRandom sides(5);
    playAll(*fx.engine, sides);
    ASSERT_FALSE(first.FRunning);
    const auto standings = first.StandingsPlayers();
    std::vector<int> points;
    for (auto& p : first.FPlayers) points.push_back(p->Points);
    const std::uint64_t stamp = first.FRunStamp;
    const std::size_t rounds = first.FRounds.size();

    TGame& second = fx.add({.name = "B", .entries = 4});
    fx.engine->StartGames();
    fx.engine->DistributeGames();
    EXPECT_TRUE(second.FRunning);
    EXPECT_FALSE(first.FRunning);
    EXPECT_EQ(first.FRunStamp, stamp);
    EXPECT_EQ(first.FRounds.size(), rounds);
    EXPECT_EQ(first.StandingsPlayers(), standings);
    std::vector<int> after;
    for (auto& p : first.FPlayers) after.push_back(p->Points);
    EXPECT_EQ(after, points);
    // No machine queues a match of the ended tournament.
    for (PGameItem g : fx.engine->Automaten()[0].FQueue)
        if (g->Tournament == &first) EXPECT_EQ(g->State, gsFinished);
}

TEST(RunStamp, EveryDrawGetsItsOwnStampAndTheStateFileKeepsIt) {
    EngineFixture fx(1);
    TGame& a = fx.start({.name = "A", .entries = 4});
    TGame& b = fx.start({.name = "B", .entries = 4});
    EXPECT_NE(a.FRunStamp, 0u);
    EXPECT_NE(a.FRunStamp, b.FRunStamp);
    const std::string bytes = SaveStateToBytes(*fx.engine);

    EngineFixture restored(1);
    ASSERT_TRUE(LoadStateFromBytes(*restored.engine, bytes));
    ASSERT_EQ(restored.engine->GameCount(), 2);
    EXPECT_EQ(restored.engine->Game(0)->FRunStamp, a.FRunStamp);
    EXPECT_EQ(restored.engine->Game(1)->FRunStamp, b.FRunStamp);
    EXPECT_TRUE(restored.engine->Game(0)->FBuilt);
    // A restored tournament is not drawn again by the next start.
    restored.engine->StartGames();
    EXPECT_EQ(SaveStateToBytes(*restored.engine), bytes);
}

TEST(RunStamp, TheStampIsThreeSkippableValuesAndNothingElseChanges) {
    EngineFixture fx(1);
    TGame& a = fx.start({.name = "A", .entries = 6, .doubleKO = true});
    const std::string with = SaveStateToBytes(*fx.engine);
    a.FRunStamp = 0;
    const std::string without = SaveStateToBytes(*fx.engine);
    // Three values of the skipped tag with a 4-byte payload: 18 bytes, in the first match block.
    ASSERT_EQ(with.size(), without.size() + 18);
    std::size_t diff = 0;
    while (with[diff] == without[diff]) ++diff;
    EXPECT_EQ(with.substr(0, diff) + with.substr(diff + 18), without);
    EXPECT_EQ(static_cast<unsigned char>(with[diff]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(with[diff + 1]), 0xEF);
    // A file without a stamp restores the tournament with an unknown stamp.
    EngineFixture restored(1);
    ASSERT_TRUE(LoadStateFromBytes(*restored.engine, without));
    EXPECT_EQ(restored.engine->Game(0)->FRunStamp, 0u);
}

TEST(StateFile, AFileWithoutItsHeaderIsDamaged) {
    for (const std::string& bytes : {std::string(), std::string("\x00\xF0\xFE\xF0", 4)}) {
        EngineFixture fx(1);
        EXPECT_FALSE(LoadStateFromBytes(*fx.engine, bytes));
    }
}

}  // namespace
}  // namespace rz::test

namespace rz::test {
namespace {

TEST(SaveGameToBytes, AnEndedTournamentIsKeptWithItsFinalOrderAndStamp) {
    for (bool doubleKO : {false, true}) {
        SeededRandom draw(9);
        EngineFixture fx(2, &draw);
        TGame& t = fx.start({.name = "Ende", .entries = 9, .doubleKO = doubleKO, .machines = {0, 1}});
        SeededRandom sides(3);
        playAll(*fx.engine, sides);
        ASSERT_FALSE(t.FRunning);
        TRizaZive copy;
        ASSERT_TRUE(LoadStateFromBytes(copy, SaveGameToBytes(t))) << doubleKO;
        ASSERT_EQ(copy.GameCount(), 1);
        const TGame& c = *copy.Game(0);
        EXPECT_EQ(c.FRunStamp, t.FRunStamp);
        ASSERT_EQ(c.FPlayers.size(), t.FPlayers.size());
        for (std::size_t i = 0; i < t.FPlayers.size(); ++i) {
            EXPECT_EQ(c.FPlayers[i]->ID, t.FPlayers[i]->ID);
            EXPECT_EQ(c.FPlayers[i]->Points, t.FPlayers[i]->Points);
            EXPECT_EQ(c.FPlayers[i]->Wins, t.FPlayers[i]->Wins);
        }
        EXPECT_EQ(c.FEntryFee, t.FEntryFee);
        EXPECT_EQ(c.FPrizePool, t.FPrizePool);
    }
}

}  // namespace
}  // namespace rz::test
