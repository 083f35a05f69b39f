/*
 * Checks that correcting a match result leaves a tournament exactly as if the right result had
 * been entered at once. Each Pick finds a match of one kind in the fresh bracket. `play` drives
 * one machine to the end with the lower contact number winning. Optionally it enters the picked
 * match reversed and corrects it at once, after the end, or once a following match was passed
 * over. `outcomeOf` snapshots points, order, places, winner, first loser and cards, so each
 * parameterised case can compare a corrected run with a clean one. Separate tests check the
 * refusal statuses and which match is named as blocker.
 */
#include "engine/result_correction.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "engine/operator_flow.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

using Pick = std::function<PGameItem(const TGame&)>;

// Scans rounds in order and the matches within each in order, returning the first match the
// predicate accepts as a non-owning pointer, or nullptr when none does.
PGameItem firstWhere(const TGame& t, const std::function<bool(const TGameItem&)>& want) {
    for (auto& round : t.FRounds)
        for (auto& g : round->Games)
            if (want(*g)) return g.get();
    return nullptr;
}

const Pick kFirstRound = [](const TGame& t) {
    // Both sides must have a nonzero ID, so a first-round match against a bye is never picked.
    return firstWhere(t, [](auto& g) { return g.RoundIndex == 0 && g.Player1->ID && g.Player2->ID; });
};
const Pick kSemiFinal = [](const TGame& t) { return firstWhere(t, [](auto& g) { return g.Kind == gkSemiFinal; }); };
const Pick kThirdPlace = [](const TGame& t) {
    return firstWhere(t, [](auto& g) { return g.Caption == kCaptionThirdPlace; });
};
const Pick kFinal = [](const TGame& t) { return firstWhere(t, [](auto& g) { return g.Final; }); };
const Pick kLosersMatch = [](const TGame& t) {
    return firstWhere(t, [](auto& g) { return g.Kind == gkLosers && g.RoundIndex > 1; });
};
const Pick kSecondChance = [](const TGame& t) {
    return firstWhere(t, [](auto& g) { return g.Caption == kCaptionSecondChance; });
};
// A match of two players one of whom moves on to a match with no other feeder: the machine
// passes over that match, so he goes on without a game.
const Pick kBeforeAPassOver = [](const TGame& t) {
    return firstWhere(t, [](auto& g) {
        // A first-round match counts as played only with two real entries; a later match counts
        // only with two feeders. It qualifies when the match its winner or loser goes to has a
        // single feeder.
        const bool played = g.RoundIndex == 0 ? g.Player1->ID && g.Player2->ID : g.Feeders == 2;
        return played && ((g.NextGame && g.NextGame->Feeders == 1) || (g.LoserGame && g.LoserGame->Feeders == 1));
    });
};

// A match is passed over when it is finished without two real players; a null match gives false.
bool passedOver(PGameItem g) {
    return g && g->State == gsFinished && !(g->Player1 && g->Player1->ID && g->Player2 && g->Player2->ID);
}

struct Outcome {
    std::map<int, std::tuple<int, int, int>> counts;  // contact: points, wins, losses
    std::vector<int> ranking;                         // contacts in ranked order
    // One contact ID per standing from StandingsPlayers, 0 where that standing is empty.
    std::array<int, 4> places{};
    int winner = 0;
    int firstLoser = 0;
    // Every match's round and kind, and the standings cards (place, name) where there are cards.
    std::vector<std::tuple<int, int, std::string, std::string>> matches;
};

// The ranking is taken straight from FPlayers order, so the comparison treats that order as the
// ranking.
Outcome outcomeOf(const TGame& t) {
    Outcome o;
    for (auto& p : t.FPlayers) {
        o.counts[p->ID] = {p->Points, p->Wins, p->Losses};
        o.ranking.push_back(p->ID);
    }
    const auto places = t.StandingsPlayers();
    for (std::size_t i = 0; i < places.size(); ++i) o.places[i] = places[i] ? places[i]->ID : 0;
    o.winner = t.FWinner ? t.FWinner->ID : 0;
    o.firstLoser = t.FFirstLoser ? t.FFirstLoser->ID : 0;
    for (auto& round : t.FRounds)
        for (auto& g : round->Games) o.matches.emplace_back(g->Round, g->Kind, g->PlaceText, g->PlaceName);
    return o;
}

// Gives the side the lower contact wins; an absent or zero-ID side always loses. Example: Player1
// 5 and Player2 3 give 2; Player1 4 and a bye on side 2 give 1.
int sideOfLowerId(PGameItem g) {
    if (!g->Player2 || g->Player2->ID == 0) return 1;
    if (!g->Player1 || g->Player1->ID == 0) return 2;
    return g->Player1->ID < g->Player2->ID ? 1 : 2;
}

// Plays `setup` to its end on one machine, the lower contact number winning every match.
// With `wrong`, that match is first entered the other way round and corrected: at once
// (before the machine moves on), with `afterEnd` once the tournament has ended, with
// `afterPassOver` once the machine has passed over a match its player moved on to.
Outcome play(const TournamentSetup& setup, const Pick& wrong = nullptr, bool afterEnd = false,
             bool afterPassOver = false) {
    EngineFixture fx;
    TGame& t = fx.start(setup);
    TAutomatItem2& m = fx.engine->Automaten()[0];
    // The target is picked before any result, so pickers that read Feeders or player IDs see the
    // starting bracket.
    const PGameItem target = wrong ? wrong(t) : nullptr;
    EXPECT_TRUE(!wrong || target) << "no such match in this bracket";
    // The machine may start idle, so a match is brought up before the loop.
    if (!m.FActiveGame) m.AdvanceGame();
    bool corrected = false;
    while (t.FRunning && m.FActiveGame) {
        PGameItem g = m.FActiveGame;
        // The right side is worked out before SetWinner, while both players still stand in the
        // match.
        const int right = sideOfLowerId(g);
        if (g != target) {
            EXPECT_TRUE(m.SetWinner(right)) << "match " << g->Number;
        } else {
            // 3 - right flips the side: 1 becomes 2 and 2 becomes 1, entering the wrong result.
            EXPECT_TRUE(m.SetWinner(3 - right));
            if (!afterEnd && !afterPassOver) {
                // An immediate correction must name the other player as winner. It must report a
                // changed ending only when the match is the final.
                const Correction c = CorrectResult(t, g->Number);
                EXPECT_EQ(c.status, CorrectionStatus::Allowed) << "match " << g->Number;
                EXPECT_EQ(c.winner, right == 1 ? g->Player1 : g->Player2);
                EXPECT_EQ(c.endingChanged, g->Final);
            }
        }
        // After the last result the tournament stops running and there is nothing to advance to.
        if (t.FRunning) m.AdvanceGame();
        // The delayed correction waits until the target is finished and the machine has passed
        // over its winner's or loser's next match; `corrected` keeps it to a single call.
        if (afterPassOver && !corrected && target->State == gsFinished &&
            (passedOver(target->NextGame) || passedOver(target->LoserGame))) {
            const Correction c = CorrectResult(t, target->Number);
            EXPECT_EQ(c.status, CorrectionStatus::Allowed)
                << "match " << target->Number << " blocked by " << numberOf(c.blocker);
            corrected = true;
        }
    }
    // Fails the case if the bracket never produced a passed-over match after the target, so the
    // case would test nothing.
    EXPECT_EQ(corrected, afterPassOver) << "a match was passed over after the wrong result";
    EXPECT_FALSE(t.FRunning) << "the tournament is played to its end";
    // A correction after the end must report that the ending changed, since places are already
    // assigned.
    if (target && afterEnd) {
        const Correction c = CorrectResult(t, target->Number);
        EXPECT_EQ(c.status, CorrectionStatus::Allowed);
        EXPECT_TRUE(c.endingChanged);
    }
    return outcomeOf(t);
}

struct Case {
    const char* name;
    TournamentSetup setup;
    Pick wrong;
    bool afterEnd;
    bool afterPassOver = false;
};

class CorrectedTournament : public ::testing::TestWithParam<Case> {};

// The clean run with no wrong pick is the reference; every part of the corrected run's outcome
// must equal it.
TEST_P(CorrectedTournament, EndsAsIfTheRightResultHadBeenEnteredAtOnce) {
    const Case& c = GetParam();
    const Outcome right = play(c.setup);
    const Outcome corrected = play(c.setup, c.wrong, c.afterEnd, c.afterPassOver);
    EXPECT_EQ(corrected.counts, right.counts);
    EXPECT_EQ(corrected.ranking, right.ranking);
    EXPECT_EQ(corrected.places, right.places);
    EXPECT_EQ(corrected.winner, right.winner);
    EXPECT_EQ(corrected.firstLoser, right.firstLoser);
    EXPECT_EQ(corrected.matches, right.matches) << "the bracket and its standings cards";
}

// Cases cover single and double knockout, byes, third place, final and pass-overs; `afterEnd` is
// set for the third-place match and final ones, and the name field labels each instance.
INSTANTIATE_TEST_SUITE_P(
    Positions, CorrectedTournament,
    ::testing::Values(Case{"SingleFirstRound", {.entries = 8}, kFirstRound, false},
                      Case{"SingleFirstRoundWithByes", {.entries = 6, .byes = 2}, kFirstRound, false},
                      Case{"SingleSemiFinal", {.entries = 8}, kSemiFinal, false},
                      Case{"SingleThirdPlace", {.entries = 8}, kThirdPlace, false},
                      Case{"SingleThirdPlaceAfterTheEnd", {.entries = 8}, kThirdPlace, true},
                      Case{"SingleFinal", {.entries = 8}, kFinal, true},
                      Case{"SingleFinalSmallField", {.entries = 4}, kFinal, true},
                      Case{"DoubleFirstRound", {.entries = 8, .doubleKO = true}, kFirstRound, false},
                      Case{"DoubleLosersBracket", {.entries = 16, .doubleKO = true}, kLosersMatch, false},
                      Case{"DoubleSemiFinal", {.entries = 16, .doubleKO = true}, kSemiFinal, false},
                      Case{"DoubleSecondChance", {.entries = 8, .doubleKO = true}, kSecondChance, false},
                      Case{"DoubleGrandFinal", {.entries = 8, .doubleKO = true}, kFinal, true},
                      Case{"SingleBehindAPassOver", {.entries = 14}, kBeforeAPassOver, false, true},
                      Case{"SingleBehindAPassOverLargerField", {.entries = 10}, kBeforeAPassOver, false, true},
                      Case{"DoubleBehindAPassOver", {.entries = 6, .doubleKO = true}, kBeforeAPassOver, false, true},
                      Case{"DoubleBehindAPassOverLargerField", {.entries = 10, .doubleKO = true}, kBeforeAPassOver,
                           false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectResult, RefusesMatchesWithoutAResultByesAndThoseWhoseSuccessorIsDecided) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 7, .byes = 1});  // match 4 is (7, bye)
    TAutomatItem2& m = fx.engine->Automaten()[0];
    // 99 is not a match number in this bracket.
    EXPECT_EQ(CorrectResult(t, 99).status, CorrectionStatus::NoSuchMatch);
    // Match 1 has no result yet.
    EXPECT_EQ(CorrectResult(t, 1).status, CorrectionStatus::NotFinished);

    if (!m.FActiveGame) m.AdvanceGame();
    TouchMachineRow(*fx.engine, 0, 1);  // match 1: player 1
    TouchMachineRow(*fx.engine, 0, 1);  // match 2: player 3
    ASSERT_EQ(m.FActiveGame, t.FindGame(3));
    // The semi-final that match 1's winner moved into; while it is waiting the correction is
    // allowed.
    PGameItem semi = t.FindGame(1)->NextGame;
    // The semi-final of matches 1 and 2 is waiting: match 1 can be corrected.
    EXPECT_EQ(CheckCorrection(t, *t.FindGame(1)).status, CorrectionStatus::Allowed);
    m.SelectGame(semi);
    ASSERT_EQ(semi->State, gsRunning);
    // Once the semi-final is running it blocks, and it is returned as the blocker.
    const Correction running = CorrectResult(t, 1);
    EXPECT_EQ(running.status, CorrectionStatus::Blocked);
    EXPECT_EQ(running.blocker, semi) << "the running match that holds the winner is named";
    TouchMachineRow(*fx.engine, 0, 1);  // the semi-final: player 1
    // A finished semi-final still blocks, with the same blocker.
    const Correction finished = CorrectResult(t, 1);
    EXPECT_EQ(finished.status, CorrectionStatus::Blocked);
    EXPECT_EQ(finished.blocker, semi);
    EXPECT_EQ(t.FindGame(1)->Winner->ID, 1) << "a refused correction changes nothing";
    EXPECT_EQ(t.FindGame(1)->Winner->Points, 10);

    while (t.FindGame(4)->State != gsFinished) TouchMachineRow(*fx.engine, 0, 1);
    EXPECT_EQ(CorrectResult(t, 4).status, CorrectionStatus::NotAPair) << "a bye never wins";
}

// Plays the 14-entry bracket to its end with lower IDs winning. The target's next match is then
// passed over, so the check must skip it and name the match after it.
TEST(CorrectResult, BehindAPassedOverMatchTheNextPlayedMatchBlocks) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 14});
    const PGameItem target = kBeforeAPassOver(t);
    ASSERT_NE(target, nullptr);
    TAutomatItem2& m = fx.engine->Automaten()[0];
    if (!m.FActiveGame) m.AdvanceGame();
    while (t.FRunning && m.FActiveGame) TouchMachineRow(*fx.engine, 0, sideOfLowerId(m.FActiveGame));
    ASSERT_TRUE(passedOver(target->NextGame));
    const CorrectionCheck check = CheckCorrection(t, *target);
    EXPECT_EQ(check.status, CorrectionStatus::Blocked);
    EXPECT_EQ(check.blocker, target->NextGame->NextGame) << "the passed-over match is gone through";
}

// Correcting the first match of a double knockout must move both players. The new winner goes to
// the next match and the new loser to the losers' match. The first loser and both players' points,
// wins and losses swap: the winner gets 5 points and 1 win, and the loser 1 loss.
TEST(CorrectResult, TheLosersMatchOfADoubleKnockoutBlocksTooAndTheNewPlayersShowInWaitingMatches) {
    EngineFixture fx;
    TGame& t = fx.start({.entries = 8, .doubleKO = true});
    TAutomatItem2& m = fx.engine->Automaten()[0];
    if (!m.FActiveGame) m.AdvanceGame();
    PGameItem first = m.FActiveGame;
    PPlayerItem p1 = first->Player1;
    PPlayerItem p2 = first->Player2;
    m.SetWinner(1);
    const Correction c = CorrectResult(t, first->Number);
    ASSERT_EQ(c.status, CorrectionStatus::Allowed);
    EXPECT_EQ(first->Winner, p2);
    const auto holds = [](PGameItem g, PPlayerItem p) { return g->Player1 == p || g->Player2 == p; };
    EXPECT_TRUE(holds(first->NextGame, p2));
    EXPECT_FALSE(holds(first->NextGame, p1));
    EXPECT_TRUE(holds(first->LoserGame, p1));
    EXPECT_FALSE(holds(first->LoserGame, p2));
    EXPECT_EQ(t.FFirstLoser, p1);
    EXPECT_EQ(std::tuple(p1->Points, p1->Wins, p1->Losses), std::tuple(0, 0, 1));
    EXPECT_EQ(std::tuple(p2->Points, p2->Wins, p2->Losses), std::tuple(5, 1, 0));

    // Play on until the losers' match of the first match's loser is on the machine: that
    // match blocks, unless the winner's next match was played already.
    m.AdvanceGame();
    while (m.FActiveGame != first->LoserGame) TouchMachineRow(*fx.engine, 0, 1);
    const Correction blocked = CorrectResult(t, first->Number);
    EXPECT_EQ(blocked.status, CorrectionStatus::Blocked);
    // Which match blocks depends on whether the winner's next match has left the waiting state by
    // the time the losers' match is up.
    const bool nextDecided = first->NextGame->State != gsWaiting;
    EXPECT_EQ(blocked.blocker, nextDecided ? first->NextGame : first->LoserGame);
}

}  // namespace
}  // namespace rz::test
