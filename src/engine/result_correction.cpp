// Swapping the result of a finished match, before or after the tournament's end.

#include "engine/result_correction.h"

#include <array>

namespace rz {

namespace {

bool real(PPlayerItem p) { return p && p->ID > 0; }

bool decided(PGameItem g) { return g && (g->State == gsFinished || g->State == gsRunning); }

// Puts `to` where `from` sits in match `g`; a match holds each entry at most once.
void replaceSide(PGameItem g, PPlayerItem from, PPlayerItem to) {
    if (!g) return;
    if (g->Player1 == from)
        g->Player1 = to;
    else if (g->Player2 == from)
        g->Player2 = to;
}

// The standings bonus of places 1 to 3; ShowStandings gives it to a field of five or more.
constexpr std::array<int, 3> kBonus{10, 5, 2};

void takeBackStandings(TGame& t) {
    if (t.FPlayers.size() < 5) return;
    const auto places = t.StandingsPlayers();
    for (std::size_t i = 0; i < kBonus.size(); ++i)
        if (places[i]) places[i]->Points -= kBonus[i];
    // The cards are drawn again from the corrected matches; a match that was a card and is
    // no longer one must not keep its place, and gets back the kind and round the card took
    // (the ranking finds the losers' side's matches by their kind).
    for (auto& round : t.FRounds)
        for (auto& g : round->Games) {
            g->PlaceText.clear();
            g->PlaceLabel.clear();
            g->PlaceName.clear();
            if (g->KindBeforeCard >= 0) {
                g->Kind = g->KindBeforeCard;
                g->Round = g->RoundBeforeCard;
                g->KindBeforeCard = -1;
            }
        }
}

// A match decided for `p` without a game: its machine passed over it because the other side
// is a bye or empty, so `p` moved straight on.
bool passedOverFor(PGameItem m, PPlayerItem p) {
    if (!m || !p || m->State != gsFinished || m->Winner != p) return false;
    return !real(m->Player1 == p ? m->Player2 : m->Player1);
}

// The first match on `p`'s way from `m` that holds him as a game: matches passed over for him
// are gone through. Nil when that match is neither running nor decided.
PGameItem blockerOnWay(PGameItem m, PPlayerItem p) {
    while (passedOverFor(m, p)) m = m->NextGame;
    return decided(m) ? m : nullptr;
}

// Where `p`'s way from `m` leads: the first match on it not passed over for him (nil: out).
PGameItem wayEnd(PGameItem m, PPlayerItem p) {
    while (passedOverFor(m, p)) m = m->NextGame;
    return m;
}

bool holds(const TGameItem& g, PPlayerItem p) { return g.Player1 == p || g.Player2 == p; }

// True when `p` sits in `to` (when there is one) and in no other open match: the places the
// result gave are as it left them.
bool standsWhereSent(const TGame& t, PPlayerItem p, PGameItem to) {
    if (to && !holds(*to, p)) return false;
    for (const auto& round : t.FRounds)
        for (const auto& g : round->Games)
            if (g.get() != to && g->State != gsFinished && holds(*g, p)) return false;
    return true;
}

// Puts `to` on the way `from` went from match `m`: in `m`, and through every match that was
// passed over for `from`, which `to` now wins the same way (with the win and points a match
// passed over against an empty side gives).
void moveOnWay(TGame& t, PGameItem m, PPlayerItem from, PPlayerItem to) {
    for (; m; m = m->NextGame) {
        const bool passed = passedOverFor(m, from);
        replaceSide(m, from, to);
        if (!passed) return;
        m->Winner = to;
        if (!m->Loser || m->Loser->ID > 0) {
            const int points = m->ReducedScore ? 2 : 5;
            from->Points -= points;
            --from->Wins;
            to->Points += points;
            ++to->Wins;
        }
        if (m->Final) t.FWinner = to;
    }
}

}  // namespace

CorrectionCheck CheckCorrection(const TGame& t, const TGameItem& game) {
    if (game.State != gsFinished || !game.Winner) return {CorrectionStatus::NotFinished, nullptr};
    if (!real(game.Winner) || !real(game.Loser)) return {CorrectionStatus::NotAPair, nullptr};
    if (PGameItem b = blockerOnWay(game.NextGame, game.Winner)) return {CorrectionStatus::Blocked, b};
    if (PGameItem b = blockerOnWay(game.LoserGame, game.Loser)) return {CorrectionStatus::Blocked, b};
    if (!standsWhereSent(t, game.Winner, wayEnd(game.NextGame, game.Winner)) ||
        !standsWhereSent(t, game.Loser, wayEnd(game.LoserGame, game.Loser)))
        return {CorrectionStatus::SidesChanged, nullptr};
    return {CorrectionStatus::Allowed, nullptr};
}

Correction CorrectResult(TGame& t, int number) {
    PGameItem g = t.FindGame(number);
    if (!g) return {};
    const CorrectionCheck check = CheckCorrection(t, *g);
    if (check.status != CorrectionStatus::Allowed) return {check.status, check.blocker};

    // An ended tournament was ranked and given its standings with the old result.
    const bool ended = !t.FRunning && t.FWinner;
    if (ended) takeBackStandings(t);

    PPlayerItem oldWinner = g->Winner;
    PPlayerItem oldLoser = g->Loser;
    const int points = g->ReducedScore ? 2 : 5;
    oldWinner->Points -= points;
    --oldWinner->Wins;
    ++oldWinner->Losses;
    oldLoser->Points += points;
    ++oldLoser->Wins;
    --oldLoser->Losses;
    // The first real loss of the tournament was this one when the old loser has lost no other.
    if (t.FFirstLoser == oldLoser && oldLoser->Losses == 0) t.FFirstLoser = oldWinner;
    g->Winner = oldLoser;
    g->Loser = oldWinner;
    moveOnWay(t, g->NextGame, oldWinner, oldLoser);
    moveOnWay(t, g->LoserGame, oldLoser, oldWinner);

    Correction out{CorrectionStatus::Allowed, nullptr, oldLoser, oldWinner, false};
    if (ended) {
        if (g->Final) t.FWinner = oldLoser;
        t.RankPlayers();
        t.ShowStandings();
        out.endingChanged = true;
    }
    return out;
}

}  // namespace rz
