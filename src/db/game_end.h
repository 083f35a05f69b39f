#pragma once

#include <cstdint>
#include <string>

#include "base/clock.h"

namespace rz {

class StatisticsStore;
class TGame;

// The rating class 0 ("Sehr schwach") to 5 ("Profi") of a player with `wins` matches won and
// `losses` lost.
int RatingClass(std::uint32_t wins, std::uint32_t losses);

// What became of a tournament's ending in the statistics.
enum class Booking {
    Booked,         // the statistics were brought up to date just now
    AlreadyBooked,  // this run of the tournament was booked before with this result: nothing changed
    Corrected,      // this run was booked before with another result: that booking was taken
                    // back exactly and this one booked in its place (as RebookGameEnd does)
    Failed,         // nothing changed; the reason is in Databases::lastError(), and
                    // SqliteDb::lastWasBusy() tells when another program held the file
};

// Brings every participant's statistics up to date once `game` has been played to the end and
// its entries stand in final order: one more tournament, its wins, losses and points, the entry
// fee, the prize share of places 1 to 5 and, with `autoCalcReview`, the new rating class. Byes
// and entries without a statistics row are skipped, but still take their place (and its share)
// with them. Money is added in whole units of 1/10,000, so totals stay exact to the cent.
//
// The run is recorded by its stamp (`FRunStamp`) in the same transaction, booked at `now`, and
// a run that is recorded already is not booked twice: the final entered a second time (after
// the program stopped between this booking and the state file) with the same result changes
// nothing, and with another result (other winner, places or amounts) it is booked as a
// correction of the first booking, in the same single transaction. A run booked by an older
// program without a per-contact record stays as it was booked. A stamp of 0 (a tournament
// restored from an older state file) is booked without a record.
// All rows change together or, on a database failure, none. Once committed, the booking is
// copied from the write-ahead log into the database file (a checkpoint), so it survives the
// loss of "dart.ABS-wal".
Booking ApplyGameEnd(StatisticsStore& statistics, const TGame& game, bool autoCalcReview, TDateTime now);

// What became of a corrected ending in the statistics.
enum class Rebooking {
    Rebooked,     // the old ending was taken back exactly and the corrected one booked
    Booked,       // the ending had not been booked yet: the corrected one was booked
    NotRecorded,  // nothing changed: the run has no stamp, or was booked by an older program
                  // that kept no per-contact record, so it cannot be taken back exactly
    Failed,       // nothing changed; the reason is in Databases::lastError()
};

// Books the corrected ending of `game` (its entries in their new final order) in place of the
// one booked for the same run: what the run added to each contact (games, wins, losses, points,
// fee and prize, recorded per contact with the booking) is taken off again, the rating class
// each contact had before is restored, and the corrected ending is booked as ApplyGameEnd
// books it (checkpoint included). All rows change together or, on a database failure, none.
Rebooking RebookGameEnd(StatisticsStore& statistics, const TGame& game, bool autoCalcReview, TDateTime now);

// A run stamp as it is stored: 16 hexadecimal digits, upper case.
std::string RunStampText(std::uint64_t stamp);

// The result of a best-of game: `winnerSide` 1 when the challenger won, 2 when the challenged
// player did. The winner gets a win and a point, the loser a loss.
bool ApplyBestOfResult(StatisticsStore& statistics, int challengerId, int challengedId, int winnerSide);

// Stamps both players' last game with `now` (players without a statistics row are skipped).
bool StampLastGame(StatisticsStore& statistics, int challengerId, int challengedId, TDateTime now);

}  // namespace rz
