#pragma once

#include <cstdint>

#include "base/clock.h"

namespace rz {

class StatisticsStore;
class TGame;

// The rating class 0 ("Sehr schwach") to 5 ("Profi") of a player with `wins` matches won and
// `losses` lost.
int RatingClass(std::uint32_t wins, std::uint32_t losses);

// Brings every participant's statistics up to date once `game` has been played to the end and
// its entries stand in final order: one more tournament, its wins, losses and points, the entry
// fee, the prize share of places 1 to 5 and, with `autoCalcReview`, the new rating class. Byes
// and entries without a statistics row are skipped, but still take their place (and its share)
// with them. Money is added in whole units of 1/10,000, so totals stay exact to the cent.
// All rows change together or, on a database failure (false), none.
bool ApplyGameEnd(StatisticsStore& statistics, const TGame& game, bool autoCalcReview);

// The result of a best-of game: `winnerSide` 1 when the challenger won, 2 when the challenged
// player did. The winner gets a win and a point, the loser a loss.
bool ApplyBestOfResult(StatisticsStore& statistics, int challengerId, int challengedId, int winnerSide);

// Stamps both players' last game with `now` (players without a statistics row are skipped).
bool StampLastGame(StatisticsStore& statistics, int challengerId, int challengedId, TDateTime now);

}  // namespace rz
