#include "db/game_end.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "base/currency.h"
#include "db/statistics_store.h"
#include "engine/game.h"

namespace rz {

namespace {

// A stored money amount plus a Currency amount. The stored floating-point amount is first
// brought to the nearest 1/10,000, so rounding errors of the binary fraction never pile up.
double addMoney(double stored, Currency amount) { return (Currency::fromDouble(stored) + amount).toDouble(); }

std::uint32_t asCount(std::int64_t value) {
    if (value < 0) return 0;
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

}  // namespace

int RatingClass(std::uint32_t wins, std::uint32_t losses) {
    const double ratio = wins == 0 ? 1.0 / (static_cast<double>(losses) + 2.0)
                                   : static_cast<double>(wins) / (static_cast<double>(losses) + 1.0);
    // The ratio is kept in single precision; times five it is exact in double, and nearbyint
    // rounds halves to even as the floating-point unit does.
    const double r = std::nearbyint(static_cast<double>(static_cast<float>(ratio)) * 5.0);
    if (r <= 0) return 0;
    if (r <= 2) return 1;
    if (r <= 4) return 2;
    if (r <= 6) return 3;
    if (r <= 9) return 4;
    return 5;
}

std::string RunStampText(std::uint64_t stamp) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIX64, stamp);
    return text;
}

namespace {

bool isBooked(SqliteDb& db, const std::string& stamp, bool& booked) {
    Statement find(db, "SELECT 1 FROM main.tblGameEnd WHERE strRunStamp = ?1");
    find.bindText(1, stamp);
    booked = find.step();
    return !find.failed();
}

bool recordBooking(SqliteDb& db, const std::string& stamp, const std::string& name, TDateTime now) {
    Statement insert(db, "INSERT INTO main.tblGameEnd (strRunStamp, strName, datBooked) VALUES (?1, ?2, ?3)");
    insert.bindText(1, stamp).bindText(2, toDbText(name, name.size())).bind(3, now);
    return insert.run();
}

// What one booking added to one contact's row, and the rating class it had before.
struct EntryBooking {
    int id = 0;
    std::int64_t wins = 0, losses = 0, points = 0;
    Currency prize{}, fee{};
    int ratingBefore = 0;
    bool placed = false;  // a place with a prize share: its prize (0 included) is added
};

bool recordEntry(SqliteDb& db, const std::string& stamp, const EntryBooking& e) {
    Statement insert(db,
                     "INSERT INTO main.tblGameEndEntry (strRunStamp, idxUserID, dwWins, dwLoose, dwScore, cGewinn, "
                     "cEingezahlt, dwWertungBefore) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.bindText(1, stamp)
        .bind(2, e.id)
        .bind(3, e.wins)
        .bind(4, e.losses)
        .bind(5, e.points)
        .bind(6, e.prize.toDouble())
        .bind(7, e.fee.toDouble())
        .bind(8, e.ratingBefore);
    return insert.run();
}

// What booking `game` adds for each entry with a contact number, in final order: its wins,
// losses and points, the entry fee and, on a place with a prize share, that place's prize.
std::vector<EntryBooking> plannedEntries(const TGame& game) {
    // A negative fee (from a hand-edited definition file) is booked as none.
    const Currency entryFee{game.FEntryFee > 0 ? game.FEntryFee : 0};
    // The amounts the properties dialog showed: the pool split in proportion to the shares.
    const std::array<Currency, 5> prizes = splitPrizePool(Currency{game.FPrizePool}, game.FPrizeShare);
    std::vector<EntryBooking> entries;
    for (std::size_t position = 0; position < game.FPlayers.size(); ++position) {
        const TPlayerItem* entry = game.FPlayers[position].get();
        if (!entry || entry->ID <= 0) continue;
        EntryBooking booked{entry->ID, entry->Wins, entry->Losses, entry->Points, {}, entryFee, 0};
        booked.placed = position < game.FPrizeShare.size();
        if (position < prizes.size() && booked.placed) booked.prize = prizes[position];
        entries.push_back(booked);
    }
    return entries;
}

// Books every entry; with a stamp, what each contact got is recorded with it.
bool applyToPlayers(StatisticsStore& statistics, const TGame& game, bool autoCalcReview, const std::string& stamp) {
    for (EntryBooking& booked : plannedEntries(game)) {
        bool found = false;
        const bool ok = statistics.update(
            booked.id,
            [&](StatisticsRecord& row) {
                booked.ratingBefore = static_cast<int>(row.dwWertung);
                row.dwGames += 1;
                row.dwWins += booked.wins;
                row.dwLoose += booked.losses;
                row.dwScore += booked.points;
                row.cEingezahlt = addMoney(row.cEingezahlt, booked.fee);
                if (booked.placed) row.cGewinn = addMoney(row.cGewinn, booked.prize);
                if (autoCalcReview) row.dwWertung = RatingClass(asCount(row.dwWins), asCount(row.dwLoose));
            },
            &found);
        if (!ok) return false;
        if (found && !stamp.empty() && !recordEntry(statistics.databases().db(), stamp, booked)) return false;
    }
    return true;
}

// What run `stamp` added to each contact, as recorded with it, in the order it was booked.
// Empty when the run has no per-contact record (booked by an older program).
bool recordedEntries(SqliteDb& db, const std::string& stamp, std::vector<EntryBooking>& entries) {
    Statement select(db,
                     "SELECT idxUserID, dwWins, dwLoose, dwScore, cGewinn, cEingezahlt, dwWertungBefore "
                     "FROM main.tblGameEndEntry WHERE strRunStamp = ?1 ORDER BY idIndex");
    select.bindText(1, stamp);
    while (select.step())
        entries.push_back({select.intAt(0), select.int64At(1), select.int64At(2), select.int64At(3),
                           Currency::fromDouble(select.doubleAt(4)), Currency::fromDouble(select.doubleAt(5)),
                           select.intAt(6)});
    return !select.failed();
}

// Whether booking `game` would add exactly what `recorded` holds: the same contacts (those with
// a statistics row) in the same order, with the same wins, losses, points, fee and prize.
bool sameResult(StatisticsStore& statistics, const TGame& game, const std::vector<EntryBooking>& recorded,
                bool& same) {
    std::size_t next = 0;
    same = false;
    for (const EntryBooking& planned : plannedEntries(game)) {
        std::optional<StatisticsRecord> row;
        if (!statistics.find(planned.id, row)) return false;
        if (!row) continue;  // not booked, nor recorded
        if (next == recorded.size()) return true;
        const EntryBooking& r = recorded[next++];
        if (r.id != planned.id || r.wins != planned.wins || r.losses != planned.losses ||
            r.points != planned.points || r.prize != planned.prize || r.fee != planned.fee)
            return true;
    }
    same = next == recorded.size();
    return true;
}

// Takes back what run `stamp` added to each contact, as recorded with it, and forgets the
// record. `recorded` is false when the run has no per-contact record (booked by an older
// program): nothing is changed then.
bool takeBack(StatisticsStore& statistics, const std::string& stamp, bool& recorded) {
    SqliteDb& db = statistics.databases().db();
    std::vector<EntryBooking> entries;
    if (!recordedEntries(db, stamp, entries)) return false;
    recorded = !entries.empty();
    for (const EntryBooking& e : entries) {
        const bool ok = statistics.update(e.id, [&](StatisticsRecord& row) {
            row.dwGames -= 1;
            row.dwWins -= e.wins;
            row.dwLoose -= e.losses;
            row.dwScore -= e.points;
            row.cEingezahlt = addMoney(row.cEingezahlt, Currency{-e.fee.value});
            row.cGewinn = addMoney(row.cGewinn, Currency{-e.prize.value});
            row.dwWertung = e.ratingBefore;
        });
        if (!ok) return false;
    }
    Statement forget(db, "DELETE FROM main.tblGameEndEntry WHERE strRunStamp = ?1");
    forget.bindText(1, stamp);
    return forget.run();
}

// Copies the committed booking from the write-ahead log into the database file itself and
// empties the log, so the statistics no longer depend on "dart.ABS-wal": a log removed or lost
// after this point (and a crash) takes no booked ending with it. The commit is durable in the
// log already; when another program's reader keeps the log from being copied within the busy
// timeout, the next booking's checkpoint (or the last connection's close) copies it.
void checkpointBooking(SqliteDb& db) {
    // Inside an enclosing transaction nothing is committed yet: its owner commits.
    if (sqlite3_get_autocommit(db.handle()) == 0) return;
    Statement checkpoint(db, "PRAGMA main.wal_checkpoint(TRUNCATE)");
    while (checkpoint.step()) {
    }
}

}  // namespace

Booking ApplyGameEnd(StatisticsStore& statistics, const TGame& game, bool autoCalcReview, TDateTime now) {
    SqliteDb& db = statistics.databases().db();
    Transaction transaction(db);
    if (!transaction.ok()) return Booking::Failed;
    const std::string stamp = game.FRunStamp ? RunStampText(game.FRunStamp) : std::string();
    if (!stamp.empty()) {
        bool booked = false;
        if (!isBooked(db, stamp, booked)) return Booking::Failed;
        if (booked) {
            // The run entered again (the program stopped between its booking and the state file).
            // With the result it was booked with, nothing changes. With another result (the final
            // entered the other way) the earlier booking is taken back exactly and this one booked
            // in its place, as a corrected ending is; a run booked without a per-contact record
            // cannot be taken back and is left as it stands.
            std::vector<EntryBooking> recorded;
            bool same = false;
            if (!recordedEntries(db, stamp, recorded) || !sameResult(statistics, game, recorded, same))
                return Booking::Failed;
            if (recorded.empty() || same) return transaction.commit() ? Booking::AlreadyBooked : Booking::Failed;
            bool takenBack = false;
            if (!takeBack(statistics, stamp, takenBack) || !applyToPlayers(statistics, game, autoCalcReview, stamp) ||
                !transaction.commit())
                return Booking::Failed;
            checkpointBooking(db);
            return Booking::Corrected;
        }
    }
    if (!applyToPlayers(statistics, game, autoCalcReview, stamp)) return Booking::Failed;
    if (!stamp.empty() && !recordBooking(db, stamp, game.FName, now)) return Booking::Failed;
    if (!transaction.commit()) return Booking::Failed;
    checkpointBooking(db);
    return Booking::Booked;
}

Rebooking RebookGameEnd(StatisticsStore& statistics, const TGame& game, bool autoCalcReview, TDateTime now) {
    if (!game.FRunStamp) return Rebooking::NotRecorded;
    SqliteDb& db = statistics.databases().db();
    Transaction transaction(db);
    if (!transaction.ok()) return Rebooking::Failed;
    const std::string stamp = RunStampText(game.FRunStamp);
    bool booked = false;
    if (!isBooked(db, stamp, booked)) return Rebooking::Failed;
    if (!booked) {
        // The ending still waits to be booked: it is booked as it stands now.
        if (!applyToPlayers(statistics, game, autoCalcReview, stamp) || !recordBooking(db, stamp, game.FName, now))
            return Rebooking::Failed;
        if (!transaction.commit()) return Rebooking::Failed;
        checkpointBooking(db);
        return Rebooking::Booked;
    }
    bool recorded = false;
    if (!takeBack(statistics, stamp, recorded)) return Rebooking::Failed;
    if (!recorded) return transaction.commit() ? Rebooking::NotRecorded : Rebooking::Failed;
    if (!applyToPlayers(statistics, game, autoCalcReview, stamp)) return Rebooking::Failed;
    if (!transaction.commit()) return Rebooking::Failed;
    checkpointBooking(db);
    return Rebooking::Rebooked;
}

bool ApplyBestOfResult(StatisticsStore& statistics, int challengerId, int challengedId, int winnerSide) {
    Transaction transaction(statistics.databases().db());
    if (!transaction.ok()) return false;
    auto apply = [&](int id, bool won) {
        return statistics.update(id, [won](StatisticsRecord& row) {
            if (won) {
                row.dwWins += 1;
                row.dwScore += 1;
            } else {
                row.dwLoose += 1;
            }
        });
    };
    return apply(challengerId, winnerSide == 1) && apply(challengedId, winnerSide == 2) && transaction.commit();
}

bool StampLastGame(StatisticsStore& statistics, int challengerId, int challengedId, TDateTime now) {
    Transaction transaction(statistics.databases().db());
    if (!transaction.ok()) return false;
    auto stamp = [now](StatisticsRecord& row) { row.datLastGame = now; };
    return statistics.update(challengerId, stamp) && statistics.update(challengedId, stamp) && transaction.commit();
}

}  // namespace rz
