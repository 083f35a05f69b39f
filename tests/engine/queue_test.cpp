/*
 * Tests how the engine puts matches on machines and moves them on. DistributeGames builds each
 * machine's FQueue, and AdvanceGame picks the next ready match once one is decided. SelectGame and
 * PressGame let the operator put a chosen match on a machine. DeleteGame removes a tournament
 * while keeping the matches the others are playing, and AnimateTitle slides a new match into a
 * machine's title. Most tests play through TouchMachineRow, whose first touch on an idle row
 * starts a match and whose later touches decide it for the given side.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/operator_flow.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

// Labels each queued match as tournament name plus match number, in queue order, e.g. "A1".
std::vector<std::string> queueOf(TAutomatItem2& m) {
    std::vector<std::string> out;
    for (PGameItem g : m.FQueue) out.push_back(g->Tournament->FName + std::to_string(g->Number));
    return out;
}

// A built tournament with one round of `count` matches, without a draw.
TGame& handMade(EngineFixture& fx, const std::string& name, int count, std::vector<int> machines) {
    // A tournament built by hand, with no players and no draw, so only the queueing logic is under
    // test.
    TGame& t = fx.engine->AppendGame();
    t.FName = name;
    t.FMachines = std::move(machines);
    t.FRunning = true;
    t.FRounds.push_back(std::make_unique<TRoundItem>());
    t.FRounds[0]->Number = 1;
    for (int i = 1; i <= count; ++i) {
        auto g = std::make_unique<TGameItem>();
        g->Number = i;
        g->Round = 1;
        g->Visible = true;
        t.FRounds[0]->Games.push_back(std::move(g));
    }
    t.ReindexGames();
    return t;
}

// On the shared machine, each match's key is its number divided by its tournament's match count: A
// gets 0.25, 0.5, 0.75, 1 and B gets 0.5, 1. Sorting by key with A first at equal keys gives A1 A2
// B1 A3 A4 B2.
TEST(DistributeGames, TournamentsSharingAMachineInterleaveInProportion) {
    EngineFixture fx;
    handMade(fx, "A", 4, {0});
    handMade(fx, "B", 2, {0});
    fx.engine->DistributeGames();
    auto& m = fx.engine->Automaten()[0];
    EXPECT_EQ(queueOf(m), (std::vector<std::string>{"A1", "A2", "B1", "A3", "A4", "B2"}));
    std::vector<float> keys;
    for (PGameItem g : m.FQueue) keys.push_back(g->QueueKey);
    EXPECT_EQ(keys, (std::vector<float>{0.25f, 0.5f, 0.5f, 0.75f, 1.0f, 1.0f}));
}

TEST(DistributeGames, MatchesGoToTheShortestQueueAmongTheTournamentsMachines) {
    EngineFixture fx(3);
    TGame& t = fx.start({.entries = 8, .machines = {1, 2}});
    auto& machines = fx.engine->Automaten();
    EXPECT_TRUE(machines[0].FQueue.empty());
    for (int n = 1; n <= 4; ++n) {
        // Both queues start empty and grow together, so the matches alternate: odd numbers land on
        // machine 1, even ones on machine 2, and machine 0, not in the list, gets none.
        const int expected = n % 2 == 1 ? 1 : 2;
        EXPECT_GE(machines[expected].IndexOfGame(t.FindGame(n)), 0) << n;
    }
    EngineFixture single(2);
    TGame& s = single.start({.entries = 8, .machines = {1}});
    // With one machine, every match of the tournament is queued there, starting with match 1.
    EXPECT_EQ(single.engine->Automaten()[1].FQueue.size(), s.GameCount());
    EXPECT_EQ(single.engine->Automaten()[1].FQueue.front()->Number, 1);
}

TEST(AdvanceGame, AnIdleMachineWithNothingReadyReportsNil) {
    EngineFixture fx;
    TGame& t = handMade(fx, "A", 1, {0});
    fx.engine->DistributeGames();
    // The only match is marked finished by hand, so the queue holds nothing ready.
    t.FRounds[0]->Games[0]->State = gsFinished;
    std::vector<std::pair<PGameItem, int>> titles;
    int changes = 0;
    // A non-null sentinel, so the test can see that the callback really passed null.
    PGameItem last = reinterpret_cast<PGameItem>(1);
    fx.engine->OnActiveItemChange = [&](TRizaZive&, PGameItem g) { ++changes, last = g; };
    fx.engine->OnTitlePlayerChange = [&](TRizaZive&, PGameItem g, std::uint8_t part) { titles.emplace_back(g, part); };
    fx.engine->Automaten()[0].AdvanceGame();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, nullptr);
    ASSERT_FALSE(titles.empty());
    // The title callback ends with no match and part 3.
    EXPECT_EQ(titles.back(), std::make_pair(PGameItem(nullptr), 3));
}

TEST(AdvanceGame, AMachineWaitsForAFeederPlayedElsewhereInsteadOfPassingTheMatchOver) {
    EngineFixture fx(2);
    // Machine 0 queues 1, 3, 5, 8; machine 1 queues 2, 4, 6, 7. Match 5 is fed by 1 and 2.
    TGame& t = fx.start({.entries = 8, .machines = {0, 1}});
    auto& m = fx.engine->Automaten();
    TouchMachineRow(*fx.engine, 0, 1);
    TouchMachineRow(*fx.engine, 1, 1);
    ASSERT_EQ(m[0].FActiveGame->Number, 1);
    ASSERT_EQ(m[1].FActiveGame->Number, 2);
    TouchMachineRow(*fx.engine, 0, 1);  // 1 decided, machine 0 takes 3
    ASSERT_EQ(m[0].FActiveGame->Number, 3);
    // Match 5 is next on machine 0 but not ready, because match 2 on machine 1 is still undecided;
    // machine 0 stays idle instead of skipping past 5.
    TouchMachineRow(*fx.engine, 0, 1);  // 3 decided; 5 still waits for match 2
    EXPECT_EQ(m[0].FActiveGame, nullptr);
    PGameItem five = t.FindGame(5);
    EXPECT_EQ(five->State, gsWaiting);
    EXPECT_EQ(five->Player2, nullptr);
    // Side 2 of match 2 wins, so player 4 fills match 5's second slot and the idle machine 0 takes
    // match 5 in the same call.
    TouchMachineRow(*fx.engine, 1, 2);  // 2 decided: the idle machine 0 takes 5 at once
    EXPECT_EQ(m[0].FActiveGame, five);
    EXPECT_EQ(five->State, gsRunning);
    ASSERT_NE(five->Player2, nullptr);
    EXPECT_EQ(five->Player2->ID, 4);
    EXPECT_EQ(m[1].FActiveGame->Number, 4);
}

TEST(AdvanceGame, LaterMatchesWithOneRealSideArePassedOverInTheSameCall) {
    EngineFixture fx;
    // 5 entries: match 3 is (5, bye); match 5 has only match 3 as feeder.
    TGame& t = fx.start({.entries = 5});
    auto& m = fx.engine->Automaten()[0];
    // Queue: 1 2 3 4 5 7 6. Deciding 4 reaches 5 (player 5 alone), then the third-place
    // match 7 (only 4's loser), and stops at the final 6.
    for (int i = 0; i < 5; ++i) TouchMachineRow(*fx.engine, 0, 1);  // start, then 1, 2, 3, 4
    EXPECT_EQ(t.FindGame(5)->State, gsFinished);
    EXPECT_EQ(t.FindGame(5)->Winner->ID, 5);
    // A passed-over match gets duration 0, since nobody played it.
    EXPECT_EQ(t.FindGame(5)->Duration, 0);
    EXPECT_EQ(t.FindGame(7)->State, gsFinished);
    EXPECT_EQ(m.FGameCount, 4) << "a passed-over match is not a played game";
    EXPECT_EQ(m.FActiveGame->Number, 6);
    // Player 5 came through the bye match 3 and match 5 without playing and now meets the winner
    // of the other half in the final.
    EXPECT_EQ(m.FActiveGame->Player2->ID, 5);
}

TEST(AdvanceGame, AFirstRoundMatchOfTwoByesIsPassedOver) {
    EngineFixture fx;
    // (1,2) (3,4) (5,b) (b,b) (b,b) (b,b): the last keeps two byes after the repair pass.
    TGame& t = fx.start({.entries = 5, .byes = 7});
    PGameItem twoByes = t.FindGame(6);
    ASSERT_EQ(twoByes->Player1->ID, 0);
    ASSERT_EQ(twoByes->Player2->ID, 0);
    for (int i = 0; i < 40 && t.FRunning; ++i) {
        auto& m = fx.engine->Automaten()[0];
        // The touch goes to side 1 when it holds a real player and to side 2 otherwise; 40 touches
        // bound the loop.
        const int side = m.FActiveGame && m.FActiveGame->Player1 && m.FActiveGame->Player1->ID > 0 ? 1 : 2;
        TouchMachineRow(*fx.engine, 0, side);
    }
    EXPECT_FALSE(t.FRunning);
    EXPECT_EQ(twoByes->State, gsFinished);
    // A match of two byes finishes with no winner, so nothing is moved on.
    EXPECT_EQ(twoByes->Winner, nullptr);
}

TEST(SelectGame, OnlyAQueuedWaitingMatchBecomesActiveAndTakesThePlaceOfTheOldOne) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8});
    auto& m = fx.engine->Automaten()[0];
    TouchMachineRow(*fx.engine, 0, 1);
    EngineFixture other;
    TGame& foreign = other.start({.name = "Other", .entries = 8});
    // A match from another engine is not in this machine's queue and is ignored.
    m.SelectGame(foreign.FindGame(3));
    EXPECT_EQ(m.FActiveGame->Number, 1);
    // Selecting match 3 moves it to the front and makes it active; the replaced match 1 goes back
    // to waiting in second place.
    m.SelectGame(t.FindGame(3));
    EXPECT_EQ(m.FActiveGame->Number, 3);
    EXPECT_EQ(t.FindGame(1)->State, gsWaiting);
    EXPECT_EQ(m.FQueue[0]->Number, 3);
    EXPECT_EQ(m.FQueue[1]->Number, 1);
    m.SelectGame(t.FindGame(5));  // not ready: its feeders are not decided
    EXPECT_EQ(m.FActiveGame->Number, 3);
}

TEST(PressGame, AByeMatchIsDecidedWithoutTakingABusyMachine) {
    EngineFixture fx(2);
    fx.start({.name = "A", .entries = 5, .machines = {0, 1}});
    TGame& b = fx.start({.name = "B", .entries = 5, .byes = 1, .machines = {0, 1}, .firstId = 11});
    auto& m = fx.engine->Automaten();
    TouchMachineRow(*fx.engine, 0, 1);
    TouchMachineRow(*fx.engine, 1, 1);
    PGameItem active0 = m[0].FActiveGame;
    PGameItem bye = b.FindGame(3);  // (5, bye), built for slot 0 but queued on machine 1
    ASSERT_EQ(bye->MachineSlot, 0);
    ASSERT_EQ(fx.engine->MachineOfGame(bye), 1);
    PGameItem active1 = m[1].FActiveGame;
    const std::uint32_t started = m[1].FStartTick;
    const int games = m[1].FGameCount;
    // The clock moves on, so a restart of machine 1's match would show up in FStartTick.
    fx.clock.advance(60000);
    EXPECT_TRUE(PressGame(*fx.engine, bye));
    EXPECT_EQ(bye->State, gsFinished);
    // B's IDs start at 11, so its player 5 has ID 15.
    EXPECT_EQ(bye->Winner->ID, 15);
    EXPECT_EQ(m[0].FActiveGame, active0);
    EXPECT_EQ(active0->State, gsRunning);
    EXPECT_EQ(active0->Winner, nullptr);
    // Every machine is busy: the bye needs none, and the match played where it was queued
    // goes on as it was.
    EXPECT_EQ(m[1].FActiveGame, active1);
    EXPECT_EQ(active1->State, gsRunning);
    EXPECT_EQ(m[1].FStartTick, started);
    EXPECT_EQ(m[1].FGameCount, games);
}

TEST(DeleteGame, TheOtherTournamentsKeepTheMatchesTheirMachinesArePlaying) {
    EngineFixture fx(2);
    TGame& a = fx.start({.name = "A", .entries = 8, .machines = {0, 1}});
    TGame& b = fx.start({.name = "B", .entries = 8, .machines = {0, 1}, .firstId = 11});
    auto& m = fx.engine->Automaten();
    // Machine 0 takes B's match 1 and machine 1 a ready match of A, so deleting A must keep one
    // and free the other.
    m[0].SelectGame(b.FindGame(1));
    const auto ofA = std::find_if(m[1].FQueue.begin(), m[1].FQueue.end(),
                                  [&](PGameItem g) { return g->Tournament == &a && g->isReady(); });
    ASSERT_NE(ofA, m[1].FQueue.end());
    m[1].SelectGame(*ofA);
    PGameItem playing = b.FindGame(1);
    ASSERT_EQ(playing->State, gsRunning);
    ASSERT_NE(m[1].FActiveGame, nullptr);
    ASSERT_EQ(m[1].FActiveGame->Tournament, &a);
    m[0].FGameCount = 4;
    // Tournament B, at index 1, is shown, so deleting index 0 must move FShowGame down to 0 along
    // with B's FIndex.
    fx.engine->FShowGame = 1;
    fx.engine->DeleteGame(0);
    EXPECT_EQ(fx.engine->GameCount(), 1);
    EXPECT_EQ(b.FIndex, 0);
    EXPECT_EQ(fx.engine->FShowGame, 0);
    EXPECT_EQ(m[0].FGameCount, 0) << "the playing-time statistics start over";
    // B's match stays on its machine and running; the machine that played A's match is free.
    EXPECT_EQ(m[0].FActiveGame, playing);
    EXPECT_EQ(playing->State, gsRunning);
    EXPECT_EQ(m[1].FActiveGame, nullptr);
    for (int i = 0; i < 2; ++i)
        for (PGameItem g : m[i].FQueue) EXPECT_EQ(g->Tournament, &b);
    // The free machine takes another match, never one of the busy players', and the next touch
    // of the first row is the result of the match really being played.
    TouchMachineRow(*fx.engine, 1, 1);
    ASSERT_NE(m[1].FActiveGame, nullptr);
    EXPECT_NE(m[1].FActiveGame, playing);
    EXPECT_FALSE(fx.engine->MatchHasBusyPlayer(*m[1].FActiveGame, &m[1]));
    // A touch on row 0 for side 2 records the result of B's match 1, which kept running through
    // the deletion.
    EXPECT_EQ(TouchMachineRow(*fx.engine, 0, 2), RowTouch::Recorded);
    EXPECT_EQ(playing->Winner, playing->Player2);
    // Deleting the last tournament leaves no tournament to show (-1) and both machines idle.
    fx.engine->DeleteGame(0);
    EXPECT_EQ(fx.engine->FShowGame, -1);
    EXPECT_EQ(m[0].FActiveGame, nullptr);
    EXPECT_EQ(m[1].FActiveGame, nullptr);
}

// A press on a waiting box takes no machine away from the match it plays while a machine of
// the tournament is free; with every machine busy it switches only when the operator agrees.
TEST(PressGame, AWaitingMatchStartsOnAFreeMachineAndTakesABusyOneOnlyWhenConfirmed) {
    EngineFixture fx(2);
    TGame& t = fx.start({.entries = 16, .machines = {0, 1}});
    auto& m = fx.engine->Automaten();
    // Match 3 belongs to machine 0's queue, yet the press below starts it on machine 1, the free
    // machine of the tournament.
    ASSERT_EQ(fx.engine->MachineOfGame(t.FindGame(3)), 0);
    TouchMachineRow(*fx.engine, 0, 1);
    PGameItem first = m[0].FActiveGame;
    ASSERT_EQ(numberOf(first), 1);
    ASSERT_EQ(m[1].FActiveGame, nullptr);

    PGameItem third = t.FindGame(3);
    EXPECT_TRUE(PressGame(*fx.engine, third));
    EXPECT_EQ(m[0].FActiveGame, first);
    EXPECT_EQ(first->State, gsRunning);
    EXPECT_EQ(m[1].FActiveGame, third);
    EXPECT_EQ(third->State, gsRunning);
    EXPECT_EQ(fx.engine->MachineOfGame(third), 1);

    // Both machines busy: match 5 is queued on the first machine.
    PGameItem fifth = t.FindGame(5);
    ASSERT_EQ(fx.engine->MachineOfGame(fifth), 0);
    ASSERT_TRUE(fifth->isReady());
    // Without hooks there is no confirmSwitch, so the busy machine keeps its match and the press
    // fails.
    EXPECT_FALSE(PressGame(*fx.engine, fifth)) << "without a question nothing is pushed back";
    std::vector<std::pair<int, PGameItem>> asked;
    bool answer = false;
    OperatorHooks hooks;
    // The hook gets the machine index and the match it is playing; its answer decides whether that
    // match is pushed back.
    hooks.confirmSwitch = [&](int machine, PGameItem playing) {
        asked.emplace_back(machine, playing);
        return answer;
    };
    EXPECT_FALSE(PressGame(*fx.engine, fifth, hooks));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(0, first));
    EXPECT_EQ(m[0].FActiveGame, first);
    EXPECT_EQ(first->State, gsRunning);
    EXPECT_EQ(fifth->State, gsWaiting);
    answer = true;
    EXPECT_TRUE(PressGame(*fx.engine, fifth, hooks));
    EXPECT_EQ(m[0].FActiveGame, fifth);
    // The displaced match 1 goes back to waiting, and machine 1 keeps match 3.
    EXPECT_EQ(first->State, gsWaiting);
    EXPECT_EQ(m[1].FActiveGame, third);
}

TEST(Title, TheIncomingMatchSlidesInAndIsThenShown) {
    EngineFixture fx;
    fx.start({.entries = 8});
    std::vector<std::pair<int, int>> events;
    fx.engine->OnTitlePlayerChange = [&](TRizaZive&, PGameItem g, std::uint8_t part) {
        events.emplace_back(g ? g->Number : 0, part);
    };
    auto& m = fx.engine->Automaten()[0];
    TouchMachineRow(*fx.engine, 0, 1);
    // Starting match 1 sets FSwitching; AnimateTitle clears it once the slide is over, with 1000
    // frames as the bound.
    EXPECT_TRUE(m.FSwitching);
    int frames = 0;
    while (m.FSwitching && frames < 1000) {
        m.AnimateTitle();
        ++frames;
    }
    EXPECT_GT(frames, 50);
    EXPECT_LT(frames, 200);
    EXPECT_EQ(m.FShownGame->Number, 1);
    // The slide ends at position 800.
    EXPECT_EQ(m.FSlidePos, 800.0f);
    const std::vector<std::pair<int, int>> tail(events.end() - 3, events.end());
    // The last three title calls, recorded as (match number, or 0 for none; part).
    EXPECT_EQ(tail, (std::vector<std::pair<int, int>>{{1, 2}, {1, 1}, {0, 2}}));
}

}  // namespace
}  // namespace rz::test
