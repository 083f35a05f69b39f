#pragma once

#include "engine/game.h"
#include "engine/model.h"

namespace rz {

// Why a finished match's result can or cannot be swapped.
enum class CorrectionStatus {
    Allowed,      // the result can be swapped (CheckCorrection) or was swapped (CorrectResult)
    NoSuchMatch,  // no match with that number
    NotFinished,  // the match has no result yet
    NotAPair,     // one side is a bye (a bye never wins), so there is nothing to swap
    Blocked,      // a match the winner or the loser moved on to is running or finished
    // A side no longer stands where the result sent it: a late entry or a withdrawal after
    // the result changed the places (a late participant seated in the decided match itself,
    // or in the place its winner or loser had moved on to), so a swap would seat a player
    // twice or not at all.
    SidesChanged,
};

struct CorrectionCheck {
    CorrectionStatus status = CorrectionStatus::NoSuchMatch;
    // With Blocked: the match that has to be corrected (or finished being played) first.
    PGameItem blocker = nullptr;
};

// The outcome of a swapped result.
struct Correction {
    CorrectionStatus status = CorrectionStatus::NoSuchMatch;
    PGameItem blocker = nullptr;
    PPlayerItem winner = nullptr;  // the new winner
    PPlayerItem loser = nullptr;   // the new loser
    // True when the tournament had ended and its ranking changed with the result: the ending
    // booked in the statistics must be taken back and the new ranking booked instead.
    bool endingChanged = false;
};

// Whether match `game` of `t` may have its result swapped: it is finished between two
// participants, and neither the match its winner moved on to nor the match its loser moved on
// to is running or finished. A match the machine passed over for the player (its other side a
// bye or empty, so no game was played) does not block: the way goes on through it. Each side
// must still stand where the result sent it (in the open match it moved on to, or out) and in
// no other open match.
CorrectionCheck CheckCorrection(const TGame& t, const TGameItem& game);

// Swaps the winner and loser of match `number`: the new winner takes the old winner's place
// in the next match and the old winner the new winner's place in the losers' match (and through
// matches passed over for them, as the machine would have passed them over); the
// match points (5, or 2 with reduced score), wins and losses move with the result, and the
// tournament's first loser follows. When the tournament has ended (its final or the
// third-place match corrected afterwards) the standings bonus is taken back, the entries are
// ranked again and the standings shown again, so points, counts and ranks equal those of
// the right result entered at once. Nothing changes unless the status is Allowed.
Correction CorrectResult(TGame& t, int number);

}  // namespace rz
