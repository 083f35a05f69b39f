/*
 * Tests the operator flow around results, standings and entries. It covers SetWinner on byes and
 * refusals, the order in which winners fill the next match, and points, ranking and standings
 * cards at the end. It also covers a final decided before the third-place match, including a
 * correction and a restart from the state file in between, then bye filling, replacing and
 * removing entries, and out-of-range indices. `playOnFirstMachine` drives machine 0 through a list
 * of winners, and `entry` looks a player up by ID.
 */
#include <gtest/gtest.h>

#include "engine/operator_flow.h"
#include "engine/result_correction.h"
#include "engine/state_file.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

// Touches machine 0 as the operator would, deciding each match for the listed winner.
void playOnFirstMachine(EngineFixture& fx, const std::vector<int>& winners) {
    TAutomatItem2& m = fx.engine->Automaten()[0];
    // On an idle machine a first touch brings up a match without deciding one, so the winners list
    // holds one ID per match.
    if (!m.FActiveGame) TouchMachineRow(*fx.engine, 0, 1);
    for (int id : winners) {
        ASSERT_NE(m.FActiveGame, nullptr);
        PGameItem g = m.FActiveGame;
        // The side is chosen by the listed ID; the assertion fails if that ID plays on neither
        // side.
        const int side = g->Player1 && g->Player1->ID == id ? 1 : 2;
        ASSERT_EQ((side == 1 ? g->Player1 : g->Player2)->ID, id) << "match " << g->Number;
        // The fixture clock moves on before each result so each match has a nonzero length.
        fx.clock.advance(60000);
        TouchMachineRow(*fx.engine, 0, side);
    }
}

// Returns nullptr when no player has that ID.
PPlayerItem entry(TGame& t, int id) {
    for (auto& p : t.FPlayers)
        if (p->ID == id) return p.get();
    return nullptr;
}

TEST(SetWinner, AParticipantBeatingAByeMovesOnWithoutPointsAndTheByeLoses) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 5});  // match 3 is (5, bye)
    TAutomatItem2& m = fx.engine->Automaten()[0];
    TouchMachineRow(*fx.engine, 0, 1);
    PGameItem g3 = t.FindGame(3);
    m.SelectGame(g3);
    ASSERT_EQ(m.FActiveGame, g3);
    // Side 2 is the bye, so naming it as winner is refused and the match stays open.
    EXPECT_FALSE(m.SetWinner(2)) << "a bye never wins";
    EXPECT_TRUE(m.SetWinner(1));
    EXPECT_EQ(g3->State, gsFinished);
    EXPECT_EQ(g3->Winner->ID, 5);
    // Beating a bye gives neither points nor a win, while the bye is still charged a loss.
    EXPECT_EQ(entry(t, 5)->Points, 0);
    EXPECT_EQ(entry(t, 5)->Wins, 0);
    EXPECT_EQ(g3->Loser->Losses, 1);
    EXPECT_EQ(t.FindGame(5)->Player1->ID, 5);
    EXPECT_EQ(t.FFirstLoser, nullptr) << "losing to nobody real is not a first loss";
}

TEST(SetWinner, RefusesAnIdleMachineAnEmptySideAndAnEndedTournament) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8});
    TAutomatItem2& m = fx.engine->Automaten()[0];
    // The machine is idle before any touch, so there is no match to decide.
    EXPECT_FALSE(m.SetWinner(1));
    TouchMachineRow(*fx.engine, 0, 1);
    // Only sides 1 and 2 exist.
    EXPECT_FALSE(m.SetWinner(3));
    // Clearing FRunning directly shows the running match stays running when the result is refused.
    t.FRunning = false;
    EXPECT_FALSE(m.SetWinner(1));
    EXPECT_EQ(m.FActiveGame->State, gsRunning);
}

TEST(SetWinner, WinnerTakesTheFirstFreeSideInTheOrderResultsArrive) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8});
    TAutomatItem2& m = fx.engine->Automaten()[0];
    TouchMachineRow(*fx.engine, 0, 1);
    m.SelectGame(t.FindGame(2));
    // The winner of match 2 arrives first and takes side 1 of match 5, ahead of match 1's winner.
    TouchMachineRow(*fx.engine, 0, 2);  // match 2 first: player 4 wins
    EXPECT_EQ(t.FindGame(5)->Player1->ID, 4);
    TouchMachineRow(*fx.engine, 0, 1);  // then match 1: player 1 wins
    EXPECT_EQ(t.FindGame(5)->Player2->ID, 1);
    // The clock never moved, so match 1 lasts 0.
    EXPECT_EQ(t.FindGame(1)->Duration, 0);
    // A first-round win is worth 5 points. Player 3 lost match 2 before anyone else lost, so
    // player 3 is the first loser.
    EXPECT_EQ(entry(t, 4)->Points, 5);
    EXPECT_EQ(entry(t, 4)->Wins, 1);
    EXPECT_EQ(entry(t, 3)->Losses, 1);
    EXPECT_EQ(t.FFirstLoser->ID, 3);
}

TEST(Standings, PrizePositionsFollowTheCardsWhenRunnerUpAndThirdHaveEqualPoints) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8});
    int ended = -1;
    fx.engine->OnGameEnd = [&](TAutomatItem2&, int index) { ended = index; };
    // (1,2) (3,4) (5,6) (7,8); semis (1,4) (5,8); third place (1,5), final (4,8).
    playOnFirstMachine(fx, {1, 4, 5, 8, 4, 8, 1, 4});
    ASSERT_FALSE(t.FRunning);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(t.FWinner->ID, 4);
    // Runner-up 8 and third-place winner 1 both had 10 points before the bonus; the card
    // order decides, not the definition-file order.
    std::vector<int> ranked;
    for (auto& p : t.FPlayers) ranked.push_back(p->ID);
    EXPECT_EQ(std::vector<int>(ranked.begin(), ranked.begin() + 4), (std::vector<int>{4, 8, 1, 5}));
    // Player 2 lost match 1, the first result, so player 2 is the first loser.
    EXPECT_EQ(ranked.back(), 2) << "the first loser is ranked last";
    EXPECT_EQ(entry(t, 4)->Points, 15 + 10);
    EXPECT_EQ(entry(t, 8)->Points, 10 + 5);
    EXPECT_EQ(entry(t, 1)->Points, 10 + 2);
    EXPECT_EQ(entry(t, 5)->Points, 5);

    // Only matches with TargetDetail 0 carry cards. The card with empty place text holds the first
    // loser.
    std::map<std::string, std::string> cards;  // place text -> name
    for (auto& round : t.FRounds)
        for (auto& g : round->Games)
            if (g->TargetDetail == 0) cards[g->PlaceText] = g->PlaceName;
    EXPECT_EQ(cards["1"], "Spieler 4");
    EXPECT_EQ(cards["2"], "Spieler 8");
    EXPECT_EQ(cards["3"], "Spieler 1");
    EXPECT_EQ(cards["4"], "Spieler 5");
    EXPECT_EQ(cards[""], "Spieler 2");
    PGameItem first = t.FindGame(7);
    EXPECT_EQ(first->TargetX, 285);
    EXPECT_EQ(first->TargetY, 40);
    EXPECT_EQ(first->Round, 1);
}

// A single knockout on two machines, its final on one and the third-place match on the other,
// the final entered first: the final keeps its result, and the tournament ends once, with all
// four places, when the third-place match has its result. Also when the final is corrected in
// between, or the program is restarted from its state file in between (the final's winner and
// the first loser come back with it).
TEST(Standings, AFinalEnteredFirstWaitsForTheThirdPlaceMatch) {
    // Each case runs the same two-machine tournament, with or without a correction of the final
    // and a restart before the third-place match.
    struct Case {
        const char* what;
        bool correctFinal;
        bool restart;
    };
    for (const Case& c : {Case{"as entered", false, false}, Case{"final corrected", true, false},
                          Case{"restart in between", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.what);
        EngineFixture fx(2);
        TGame* t = &fx.start({.entries = 8, .machines = {0, 1}});
        auto* m = &fx.engine->Automaten();
        TouchMachineRow(*fx.engine, 0, 1);
        TouchMachineRow(*fx.engine, 1, 1);
        // Play until the final is on one machine and the third-place match on the other.
        for (int guard = 0; guard < 50 && !((*m)[0].FActiveGame && (*m)[1].FActiveGame &&
                                            (*m)[0].FActiveGame->RoundIndex == 2 && (*m)[1].FActiveGame->RoundIndex == 2);
             ++guard) {
            for (int i = 0; i < 2; ++i)
                if ((*m)[i].FActiveGame && (*m)[i].FActiveGame->RoundIndex < 2) TouchMachineRow(*fx.engine, i, 1);
        }
        const int finalMachine = (*m)[0].FActiveGame->Final ? 0 : 1;
        PGameItem final = (*m)[finalMachine].FActiveGame;
        ASSERT_TRUE(final->Final);
        const int thirdNumber = (*m)[1 - finalMachine].FActiveGame->Number;
        ASSERT_NE(t->FFirstLoser, nullptr);
        const int firstLoser = t->FFirstLoser->ID;
        int ends = 0;
        fx.engine->OnGameEnd = [&](TAutomatItem2&, int) { ++ends; };

        EXPECT_EQ(TouchMachineRow(*fx.engine, finalMachine, 1), RowTouch::Recorded);
        EXPECT_TRUE(t->FRunning) << "the third-place match is still to be played";
        EXPECT_EQ(ends, 0);
        ASSERT_EQ(final->State, gsFinished);
        // Touching side 1 decides the final for Player1, so Player1 is champion unless the final
        // is then corrected.
        int champion = final->Player1->ID, runnerUp = final->Player2->ID;
        EXPECT_EQ(final->Winner->ID, champion) << "the final keeps its result";
        if (c.correctFinal) {
            ASSERT_EQ(CorrectResult(*t, final->Number).status, CorrectionStatus::Allowed);
            EXPECT_TRUE(t->FRunning) << "a corrected final does not end the tournament either";
            EXPECT_EQ(ends, 0);
            // A correction flips the final, so champion and runner-up trade places in what is
            // expected.
            std::swap(champion, runnerUp);
        }
        if (c.restart) {
            // The old engine is replaced. `t` and `m` are re-read from the new one, and the end
            // callback is installed again so `ends` keeps counting. Waking idle machines puts the
            // restored third-place match back on a machine.
            const std::string bytes = SaveStateToBytes(*fx.engine);
            fx.engine = std::make_unique<TRizaZive>(&fx.clock, &fx.first);
            for (int i = 0; i < 2; ++i) fx.engine->AddAutomat("Ger\xE4t " + std::to_string(i + 1));
            ASSERT_TRUE(LoadStateFromBytes(*fx.engine, bytes));
            ASSERT_EQ(fx.engine->GameCount(), 1) << "the tournament with its decided final comes back";
            t = fx.engine->Game(0);
            m = &fx.engine->Automaten();
            fx.engine->OnGameEnd = [&](TAutomatItem2&, int) { ++ends; };
            fx.engine->WakeIdleMachines();
        }
        int thirdMachine = -1;
        for (int i = 0; i < 2; ++i)
            if ((*m)[i].FActiveGame && (*m)[i].FActiveGame->Number == thirdNumber) thirdMachine = i;
        ASSERT_GE(thirdMachine, 0) << "a machine plays the third-place match";
        PGameItem third = (*m)[thirdMachine].FActiveGame;
        // Touching side 2 below decides the third-place match for Player2, who is therefore
        // expected third.
        const int thirdWinner = third->Player2->ID, fourth = third->Player1->ID;

        // Unlike the final's Recorded, this result is Decided because it ends the tournament.
        EXPECT_EQ(TouchMachineRow(*fx.engine, thirdMachine, 2), RowTouch::Decided);
        EXPECT_FALSE(t->FRunning);
        EXPECT_EQ(ends, 1);
        ASSERT_NE(t->FWinner, nullptr);
        EXPECT_EQ(t->FWinner->ID, champion);
        // The prize positions follow the cards: the third-place match's winner is third.
        std::vector<int> ranked;
        for (auto& p : t->FPlayers) ranked.push_back(p->ID);
        EXPECT_EQ(std::vector<int>(ranked.begin(), ranked.begin() + 4),
                  (std::vector<int>{champion, runnerUp, thirdWinner, fourth}));
        EXPECT_EQ(ranked.back(), firstLoser) << "the first loser is ranked last";
        int cards = 0;
        for (auto& round : t->FRounds)
            for (auto& g : round->Games) cards += g->TargetDetail == 0 && !g->PlaceText.empty();
        // Exactly four standings cards have place text once the tournament ends.
        EXPECT_EQ(cards, 4);
    }
}

TEST(Entries, FillByeSlotTakesTheFirstOpenByeAndOnlyThatSlot) {
    EngineFixture fx;
    TGame& none = fx.start({.name = "Full", .entries = 8});
    // A bracket with no byes has no slot to fill, so the late entry is not added.
    none.FillByeSlot(99, "Late");
    EXPECT_FALSE(none.HasPlayer(99));

    TGame& t = fx.start({.name = "Byes", .entries = 5, .byes = 3});  // (1,2) (3,4) (5,b) (b,b)→(b,2)...
    EXPECT_EQ(fx.engine->OpenByeSlots(t.FIndex), t.CountOpenByes());
    const int before = t.CountOpenByes();
    ASSERT_GT(before, 0);
    t.FillByeSlot(99, "Late");
    EXPECT_TRUE(t.HasPlayer(99));
    EXPECT_EQ(t.CountOpenByes(), before - 1);

    // A restored tournament shares one bye entry between all its bye slots.
    PPlayerItem shared = nullptr;
    // Makes every bye side of the first round point at one shared bye entry. Filling a slot must
    // then replace only that slot's pointer; the shared entry keeps ID 0 and the other slots stay
    // open.
    for (auto& g : t.FRounds[0]->Games)
        for (PPlayerItem* side : {&g->Player1, &g->Player2})
            if ((*side)->ID == 0) {
                if (!shared) shared = *side;
                *side = shared;
            }
    const int open = t.CountOpenByes();
    ASSERT_GE(open, 2);
    t.FillByeSlot(77, "Later");
    EXPECT_EQ(t.CountOpenByes(), open - 1);
    EXPECT_EQ(shared->ID, 0);
}

TEST(Entries, ReplaceAndRemoveChangeEveryMatchShowingTheEntry) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8});
    // Replacing contact 3 changes the entry shown in match 2 in place, with new ID and name.
    t.ReplacePlayer(3, 30, "Neu");
    EXPECT_EQ(t.FindGame(2)->Player1->ID, 30);
    EXPECT_EQ(t.FindGame(2)->Player1->Name, "Neu");
    EXPECT_TRUE(t.IsPlayerActive(30));
    EXPECT_FALSE(t.IsPlayerActive(3));
    t.RemovePlayer(30);
    // Removing an entry turns its side into a bye with ID 0 and the bye's name.
    EXPECT_EQ(t.FindGame(2)->Player1->ID, 0);
    EXPECT_EQ(t.FindGame(2)->Player1->Name, "Freilos");
    EXPECT_FALSE(t.HasPlayer(30));
}

TEST(Engine, InvalidIndicesDoNothing) {
    EngineFixture fx;
    fx.start({.entries = 8});
    // With one tournament only index 0 is valid. Each call must do nothing for these indices, and
    // none of them may delete the tournament.
    for (int index : {-2, -1, 1, 5}) {
        fx.engine->FShowGame = index;
        EXPECT_EQ(fx.engine->GameAt(10, 10), nullptr);
        EXPECT_EQ(fx.engine->OpenByeSlots(index), 0);
        fx.engine->AnimateTree();
        fx.engine->DrawTree();
        fx.engine->DeleteGame(index);
    }
    EXPECT_EQ(fx.engine->GameCount(), 1);
    // Only machine 0 exists, so touching machine 3 reports NoMachine.
    EXPECT_EQ(TouchMachineRow(*fx.engine, 3, 1), RowTouch::NoMachine);
}

}  // namespace
}  // namespace rz::test
