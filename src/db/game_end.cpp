#include "db/game_end.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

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

bool applyToPlayers(StatisticsStore& statistics, const TGame& game, bool autoCalcReview) {
    // A negative fee (from a hand-edited definition file) is booked as none.
    const Currency entryFee{game.FEntryFee > 0 ? game.FEntryFee : 0};
    // The amounts the properties dialog showed: the pool split in proportion to the shares.
    const std::array<Currency, 5> prizes = splitPrizePool(Currency{game.FPrizePool}, game.FPrizeShare);
    for (std::size_t position = 0; position < game.FPlayers.size(); ++position) {
        const TPlayerItem* entry = game.FPlayers[position].get();
        if (!entry || entry->ID <= 0) continue;
        Currency prize{};
        if (position < prizes.size()) prize = prizes[position];
        const bool ok = statistics.update(entry->ID, [&](StatisticsRecord& row) {
            row.dwGames += 1;
            row.dwWins += entry->Wins;
            row.dwLoose += entry->Losses;
            row.dwScore += entry->Points;
            row.cEingezahlt = addMoney(row.cEingezahlt, entryFee);
            if (position < game.FPrizeShare.size()) row.cGewinn = addMoney(row.cGewinn, prize);
            if (autoCalcReview) row.dwWertung = RatingClass(asCount(row.dwWins), asCount(row.dwLoose));
        });
        if (!ok) return false;
    }
    return true;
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
        if (booked) return transaction.commit() ? Booking::AlreadyBooked : Booking::Failed;
    }
    if (!applyToPlayers(statistics, game, autoCalcReview)) return Booking::Failed;
    if (!stamp.empty() && !recordBooking(db, stamp, game.FName, now)) return Booking::Failed;
    return transaction.commit() ? Booking::Booked : Booking::Failed;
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
