/*
 * Plays whole tournaments to the end with random operator actions. After each step it checks the
 * engine's rules, and at the end the standings. playRandomly drives the engine through
 * TouchMachineRow and, now and then, PressGame on a bye match, advancing the fixture clock each
 * step; checkInvariants runs after every step, and checkEnded checks each finished tournament.
 * Each configuration takes its own seed, and the SCOPED_TRACE text names it, so a failing case can
 * be run again exactly.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "engine/simulation.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

// One generated case; seed feeds both the SeededRandom of the engine and the test's choices.
struct Config {
    int entries;
    int byes;
    bool doubleKO;
    int gameSort;
    int machines;
    std::uint64_t seed;
};

// Text for SCOPED_TRACE, so a failure names the configuration that caused it.
std::string describe(const Config& c) {
    std::ostringstream out;
    out << c.entries << " entries, " << c.byes << " byes, " << (c.doubleKO ? "double" : "single") << ", sort "
        << c.gameSort << ", " << c.machines << " machines, seed " << c.seed;
    return out.str();
}

// Returns machine indices 0 to count-1, so a tournament uses every machine of its fixture.
std::vector<int> firstMachines(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(i);
    return out;
}

// Checks what must hold after every touch.
void checkInvariants(TRizaZive& engine) {
    // Counts, for each entry, the unfinished matches that hold it; a count of 2 means one entry
    // was moved on into two places at once.
    std::map<const TPlayerItem*, int> openSlots;
    std::set<PGameItem> active;
    for (auto& t : engine.FGames)
        for (auto& round : t->FRounds)
            for (auto& g : round->Games)
                if (g->State != gsFinished)
                    for (PPlayerItem p : {g->Player1, g->Player2})
                        if (p) ++openSlots[p];
    for (auto& [entry, count] : openSlots) ASSERT_LE(count, 1) << entry->Name << " sits in two open matches";
    // A match may be active on one machine only, and in a running tournament an active match must
    // be in the running state.
    auto& machines = engine.Automaten();
    for (int i = 0; i < machines.Count(); ++i)
        if (PGameItem g = machines[i].FActiveGame) {
            ASSERT_TRUE(active.insert(g).second) << "match " << g->Number << " on two machines";
            if (g->Tournament->FRunning) ASSERT_EQ(g->State, gsRunning);
        }
    // The converse: every running match must be the active match of some machine.
    for (auto& t : engine.FGames)
        for (auto& round : t->FRounds)
            for (auto& g : round->Games)
                if (g->State == gsRunning) ASSERT_TRUE(active.count(g.get())) << "match " << g->Number << " runs nowhere";
}

// What must hold when a tournament has ended.
void checkEnded(const TGame& t) {
    ASSERT_FALSE(t.FRunning);
    ASSERT_NE(t.FWinner, nullptr);
    for (auto& p : t.FPlayers) {
        // ID 0 marks a bye, which plays no match of its own.
        if (p->ID == 0) continue;
        EXPECT_GE(p->Wins + p->Losses, 1) << p->Name << " never played";
        if (p.get() == t.FWinner) continue;
        EXPECT_GE(p->Losses, 1) << p->Name << " was eliminated without losing";
    }
    if (t.FDoubleKO) {
        // In double knockout only the final's loser can leave with a single loss.
        PGameItem final = t.FRounds.back()->Games.front().get();
        for (auto& p : t.FPlayers)
            if (p->ID != 0 && p.get() != t.FWinner && p.get() != final->Loser)
                EXPECT_EQ(p->Losses, 2) << p->Name;
    }
    // Prize positions 1..4 are the players on the cards 1..4.
    std::map<std::string, std::string> cards;
    for (auto& round : t.FRounds)
        for (auto& g : round->Games)
            if (g->TargetDetail == 0 && !g->PlaceText.empty()) cards[g->PlaceText] = g->PlaceName;
    ASSERT_EQ(cards["1"], t.FWinner->Name);
    // At the end FPlayers is in standing order, so place n is FPlayers[n-1].
    for (auto& [place, name] : cards) EXPECT_EQ(t.FPlayers[std::stoul(place) - 1]->Name, name) << "place " << place;
    EXPECT_EQ(t.FPlayers.front().get(), t.FWinner);
}

// Plays with touches on machine rows in random order, and now and then a press on a bye
// match in the tree, as an operator would.
void playRandomly(EngineFixture& fx, SeededRandom& random, const std::function<void(int)>& onStep = {}) {
    TRizaZive& engine = *fx.engine;
    auto running = [&] {
        for (auto& t : engine.FGames)
            if (t->FRunning) return true;
        return false;
    };
    int quiet = 0;
    // Runs while any tournament is running; 200000 steps bound a tournament that never ends.
    for (int step = 0; running(); ++step) {
        ASSERT_LT(step, 200000) << "the tournament does not end";
        if (onStep) onStep(step);
        // Each step advances the clock by 30000, so matches get a duration.
        fx.clock.advance(30000);
        auto& machines = engine.Automaten();
        bool changed = false;
        // One step in ten, on average, is a press on a bye match instead of a touch on a machine
        // row.
        if (random.next(10) == 0) {
            // A press on a waiting match with a bye, anywhere in a running tournament.
            std::vector<PGameItem> byes;
            for (auto& t : engine.FGames)
                if (t->FRunning)
                    for (auto& round : t->FRounds)
                        for (auto& g : round->Games)
                            if (g->State == gsWaiting && g->hasBothSides() &&
                                (g->Player1->ID == 0 || g->Player2->ID == 0))
                                byes.push_back(g.get());
            if (!byes.empty()) changed = PressGame(engine, byes[static_cast<std::size_t>(random.next(static_cast<int>(byes.size())))]);
        } else {
            const int i = random.next(machines.Count());
            PGameItem g = machines[i].FActiveGame;
            int side = 1 + random.next(2);
            // When a running match has only one real side, the touch goes to that side, so a bye
            // never wins against a real participant.
            if (g && g->Tournament->FRunning) {
                const bool left = g->Player1 && g->Player1->ID > 0;
                const bool right = g->Player2 && g->Player2->ID > 0;
                ASSERT_TRUE(left || right) << "match " << g->Number << " on a machine has no participant";
                if (!(left && right)) side = left ? 1 : 2;
            }
            const PGameItem before = g;
            const RowTouch touch = TouchMachineRow(engine, i, side);
            // A step counts as progress if a result was recorded or decided, or if the machine
            // switched to another match.
            changed = touch == RowTouch::Recorded || touch == RowTouch::Decided || machines[i].FActiveGame != before;
        }
        checkInvariants(engine);
        // An ASSERT inside checkInvariants returns only from that helper, so the fatal failure is
        // checked here to stop the loop.
        if (::testing::Test::HasFatalFailure()) return;
        if (changed) {
            quiet = 0;
        } else {
            // 2000 steps in a row without progress means no machine can move on.
            ASSERT_LT(++quiet, 2000) << "no machine can move on";
        }
    }
}

TEST(PlayThrough, EveryTournamentEndsWithOneWinnerAndCorrectStandings) {
    std::vector<Config> configs;
    std::uint64_t seed = 1;
    // 2 systems × 16 entry counts × 4 machine counts give 128 cases. When the seed is a multiple
    // of 3 the byes are seed % 7, otherwise 0: seed 3 gives 3 byes and seed 6 gives 6 byes. The
    // sort alternates with the seed's parity.
    for (bool dk : {false, true})
        for (int entries : {5, 6, 7, 8, 9, 12, 13, 16, 17, 24, 31, 33, 48, 64, 100, 128})
            for (int machines : {1, 2, 3, 8})
                configs.push_back({entries, static_cast<int>(seed % 3 == 0 ? seed % 7 : 0), dk,
                                   static_cast<int>(seed % 2), machines, seed++});
    for (const Config& c : configs) {
        SCOPED_TRACE(describe(c));
        SeededRandom random(c.seed);
        EngineFixture fx(c.machines, &random);
        TGame& t = fx.start({.entries = c.entries, .byes = c.byes, .doubleKO = c.doubleKO, .gameSort = c.gameSort,
                             .machines = firstMachines(c.machines)});
        playRandomly(fx, random);
        // Stops at the first fatal failure so later cases do not run on top of a broken one.
        if (HasFatalFailure()) return;
        checkEnded(t);
    }
}

TEST(PlayThrough, ThreeTournamentsShareMachinesAndOneStartsMidway) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeededRandom random(seed);
        EngineFixture fx(4, &random);
        // The first two tournaments share machines 1 and 2. At step 25 a third starts on machine 3
        // or 0, chosen by the seed's parity, while the others are midway.
        fx.start({.name = "Single", .entries = 21, .byes = 2, .gameSort = 1, .machines = {0, 1, 2}});
        fx.start({.name = "Double", .entries = 14, .doubleKO = true, .machines = {1, 2, 3}});
        playRandomly(fx, random, [&](int step) {
            if (step == 25) fx.start({.name = "Late", .entries = 9, .byes = 1, .doubleKO = true, .spacing = true,
                                      .machines = {seed % 2 ? 3 : 0}});
        });
        if (HasFatalFailure()) return;
        ASSERT_EQ(fx.engine->GameCount(), 3);
        for (auto& t : fx.engine->FGames) checkEnded(*t);
    }
}

TEST(PlayThrough, TheOperatorSimulationPlaysEveryTournamentToTheEnd) {
    SeededRandom random(7);
    EngineFixture fx(3, &random);
    TGame& a = fx.start({.name = "A", .entries = 16, .doubleKO = true, .machines = {0, 1, 2}});
    TGame& b = fx.start({.name = "B", .entries = 11, .machines = {2}});
    int saved = 0;
    // The callback is the simulation's save hook; counting its calls checks that it runs once per
    // result.
    OperatorSimulation sim{*fx.engine, random, {}, [&] { ++saved; }};
    // PlayToEnd(5) stops after five results; the call without an argument plays every tournament
    // to the end.
    EXPECT_TRUE(sim.PlayToEnd(5));
    EXPECT_EQ(sim.results, 5);
    EXPECT_TRUE(sim.PlayToEnd());
    checkEnded(a);
    checkEnded(b);
    EXPECT_EQ(saved, sim.results);
}

}  // namespace
}  // namespace rz::test
