#pragma once

#include <string>
#include <vector>

#include "base/tdatetime.h"
#include "db/databases.h"
#include "engine/best_of.h"

namespace rz {

// A place to store: the player and his new place (0: off the list).
struct RankChange {
    int userId = 0;
    int rank = 0;
};

// The best-of lists in the statistics table: each player's place (`intRang`, 0 when not on a
// list). Failures return false with the reason in Databases::lastError().
class BestOfStore {
public:
    explicit BestOfStore(Databases& databases) : dbs_(databases) {}

    // One list of at most `size` players of `sex` ("m" or "w"): the placed players by place,
    // then the unplaced ones by rating class, weakest first. Players whose contact is missing
    // are left out without using up a place. The list is numbered 1..n without gaps, placed
    // players who no longer fit get place 0, and every place that changed is written in one
    // transaction. A size of 0 gives an empty list and changes nothing. `out` holds the
    // players in list order with their new places.
    bool buildList(const std::string& sex, int size, const MonthNames& months, std::vector<TTopPlayer>& out);

    // The places of one list as the operator assigned them: every player of `sex` loses his
    // place, then the player numbers of `placed` take places 1, 2, ... (0: the place stays
    // empty), all in one transaction.
    bool assignPlaces(const std::string& sex, const std::vector<int>& placed);

    // Writes places in one transaction; rows of players without statistics are skipped.
    bool writeRanks(const std::vector<RankChange>& ranks);

private:
    bool readPlayers(const char* where, const std::string& sex, int limit, const MonthNames& months,
                     std::vector<TTopPlayer>& out);

    Databases& dbs_;
};

}  // namespace rz
