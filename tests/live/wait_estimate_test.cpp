// Waiting times: the arithmetic, and the estimates of whole evenings driven by touches on the
// machine rows with an injected clock.

#include <gtest/gtest.h>

#include "live/wait_estimate.h"
#include "live_fixture.h"

namespace rz::test {
namespace {

constexpr std::int64_t kMin = 60 * 1000;

TEST(WaitArithmetic, MedianRemainingAndRounding) {
    EXPECT_EQ(MedianDurationMs({}), kDefaultMatchMs);
    EXPECT_EQ(MedianDurationMs({5 * kMin}), 5 * kMin);
    EXPECT_EQ(MedianDurationMs({9 * kMin, 3 * kMin}), 6 * kMin);
    EXPECT_EQ(MedianDurationMs({9 * kMin, 1 * kMin, 5 * kMin}), 5 * kMin);
    EXPECT_EQ(MedianDurationMs({30 * kMin, 4 * kMin, 5 * kMin, 6 * kMin}), 5 * kMin + kMin / 2);

    EXPECT_EQ(RemainingMs(8 * kMin, -1), 4 * kMin);  // start unknown: half the median
    EXPECT_EQ(RemainingMs(8 * kMin, 3 * kMin), 5 * kMin);
    EXPECT_EQ(RemainingMs(8 * kMin, 20 * kMin), kLeastRemainingMs);  // overrunning

    struct Case {
        std::int64_t ms;
        int minutes;
    };
    for (const Case c : {Case{0, 5}, Case{5 * kMin / 2 - 1, 5}, Case{7 * kMin + kMin / 2 - 1, 5},
                         Case{7 * kMin + kMin / 2, 10}, Case{13 * kMin, 15}, Case{44 * kMin, 45}, Case{-kMin, 5}})
        EXPECT_EQ(RoundedWaitMinutes(c.ms), c.minutes) << c.ms;
}

struct Expected {
    std::string name;
    const char* wait;  // "now", "minutes", "unknown", or "out" for a player with no match left
    int minutes;       // for "minutes"
    int tournament = 0;
};

void expectWaits(const nlohmann::json& state, const std::vector<Expected>& table, const std::string& when) {
    for (const Expected& e : table) {
        const nlohmann::json p = LiveFixture::player(state, e.name, e.tournament);
        ASSERT_TRUE(p.is_object()) << e.name << " " << when;
        if (std::string(e.wait) == "out") {  // no open match left in the tournament
            EXPECT_EQ(p["status"], "out") << e.name << " " << when;
            EXPECT_TRUE(p["wait"].is_null()) << e.name << " " << when;
            continue;
        }
        EXPECT_EQ(p["wait"], e.wait) << e.name << " " << when;
        if (std::string(e.wait) == "minutes")
            EXPECT_EQ(p["waitMinutes"], e.minutes) << e.name << " " << when;
        else if (std::string(e.wait) == "unknown")
            EXPECT_TRUE(p["waitMinutes"].is_null()) << e.name << " " << when;
    }
}

TEST(WaitEstimate, AMachineWithNoFinishedMatchUsesEightMinutes) {
    LiveFixture fx;
    fx.start({.entries = 8});
    fx.update();
    fx.touchIdleMachines();  // match 1 starts at 0 and the tracker sees it begin
    fx.update();
    fx.clock.advance(2 * LiveFixture::kMinute);
    const nlohmann::json state = fx.update();
    EXPECT_EQ(state["machines"][0]["medianMatchMs"], kDefaultMatchMs);
    EXPECT_EQ(state["machines"][0]["finishedMatches"], 0);
    EXPECT_EQ(state["machines"][0]["current"]["remainingMs"], 6 * kMin);
    expectWaits(state,
                {{"Spieler 1", "now", 0},
                 {"Spieler 2", "now", 0},
                 {"Spieler 3", "minutes", 5},    // 6: the rest of match 1
                 {"Spieler 6", "minutes", 15},   // 6 + 8
                 {"Spieler 7", "minutes", 20}},  // 6 + 8 + 8 = 22
                "after 2 minutes");
}

TEST(WaitEstimate, AQueueOfThreeAheadUsesTheMeasuredMedian) {
    LiveFixture fx;
    fx.start({.entries = 16});
    fx.update();
    fx.touchIdleMachines();
    fx.update();
    fx.result(0, 10);  // match 1: 10 minutes
    fx.update();
    fx.result(0, 6);  // match 2: 6 minutes; the median is 8
    fx.update();
    fx.clock.advance(3 * LiveFixture::kMinute);  // match 3 has run 3 of its 8 minutes
    nlohmann::json state = fx.update();
    EXPECT_EQ(state["machines"][0]["medianMatchMs"], 8 * kMin);
    EXPECT_EQ(state["machines"][0]["finishedMatches"], 2);
    expectWaits(state,
                {{"Spieler 5", "now", 0},
                 {"Spieler 7", "minutes", 5},    // match 4: the 5 left of match 3
                 {"Spieler 9", "minutes", 15},   // match 5: 5 + 8 = 13
                 {"Spieler 11", "minutes", 20},  // match 6: 21
                 {"Spieler 13", "minutes", 30},  // match 7: three matches ahead, 5 + 3 × 8 = 29
                 {"Spieler 1", "minutes", 45},   // match 9 after all of the first round: 5 + 5 × 8
                 {"Spieler 2", "out", 0}},
                "during match 3");

    // A match running far over the median still holds up the next one a little.
    fx.clock.advance(20 * LiveFixture::kMinute);
    state = fx.update();
    EXPECT_EQ(state["machines"][0]["current"]["remainingMs"], kLeastRemainingMs);
    expectWaits(state, {{"Spieler 7", "minutes", 5}, {"Spieler 9", "minutes", 10}}, "match 3 overrunning");
}

TEST(WaitEstimate, AMatchAgainstAByeDoesNotCountInTheMedian) {
    LiveFixture fx;
    TGame& t = fx.start({.entries = 5});
    const PGameItem byeMatch = t.FindGame(3);
    ASSERT_TRUE(byeMatch->Player2 && byeMatch->Player2->isBye());
    fx.touchIdleMachines();
    fx.result(0, 10);
    fx.result(0, 12);
    ASSERT_EQ(fx.engine->Automaten()[0].FActiveGame, byeMatch);
    fx.result(0, 1);  // the bye match, entered by hand after a minute
    const nlohmann::json state = fx.update();
    EXPECT_EQ(state["machines"][0]["finishedMatches"], 2);
    EXPECT_EQ(state["machines"][0]["medianMatchMs"], 11 * kMin);
}

TEST(WaitEstimate, AnOpponentStillToBeDecidedMakesTheWaitUnknown) {
    LiveFixture fx;
    fx.start({.entries = 8});
    fx.touchIdleMachines();
    fx.update();
    fx.result(0, 8);  // Spieler 1 wins match 1; his next opponent comes from match 2
    const nlohmann::json state = fx.update();
    const nlohmann::json one = LiveFixture::player(state, "Spieler 1");
    EXPECT_EQ(one["status"], "waiting");
    EXPECT_TRUE(one["opponent"].is_null());
    EXPECT_EQ(one["machine"], "Ger\xC3\xA4t 1");
    expectWaits(state, {{"Spieler 1", "unknown", 0}, {"Spieler 3", "now", 0}, {"Spieler 5", "minutes", 10}},
                "after match 1");
    const nlohmann::json two = LiveFixture::player(state, "Spieler 2");
    EXPECT_EQ(two["status"], "out");
    EXPECT_TRUE(two["match"].is_null());
}

// Tournament B on the second machine has only matches whose players are on the first machine
// in tournament A: the second machine stands idle, and its matches wait for those players.
TEST(WaitEstimate, AnIdleMachineWaitsForItsPlayersToComeFromAnotherMachine) {
    LiveFixture fx(2);
    fx.start({.name = "A", .entries = 8, .machines = {0}});
    TGame& b = fx.add({.name = "B", .entries = 0, .machines = {1}});
    b.AddPlayer(1, "Spieler 1");
    b.AddPlayer(9, "Spieler 9");
    b.AddPlayer(2, "Spieler 2");
    b.AddPlayer(10, "Spieler 10");
    fx.update();
    fx.touchIdleMachines();  // A1 (Spieler 1 v 2) starts on machine 1 before B is drawn
    fx.engine->StartGames();
    fx.engine->DistributeGames();
    fx.touchIdleMachines();
    ASSERT_EQ(fx.engine->Automaten()[1].FActiveGame, nullptr);
    fx.update();
    fx.clock.advance(1 * LiveFixture::kMinute);
    const nlohmann::json state = fx.update();
    EXPECT_TRUE(state["machines"][1]["current"].is_null());
    EXPECT_EQ(LiveFixture::player(state, "Spieler 9", 1)["waitMs"], 7 * kMin);
    expectWaits(state,
                {{"Spieler 9", "minutes", 5, 1},    // B1 first in line; Spieler 1 has 7 minutes left on machine 1
                 {"Spieler 10", "minutes", 10, 1},  // B2 after B1: 8 on the idle machine
                 {"Spieler 1", "now", 0, 0}},
                "machine 2 idle");
}

}  // namespace
}  // namespace rz::test
