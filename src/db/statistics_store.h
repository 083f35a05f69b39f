#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/databases.h"
#include "db/records.h"

namespace rz {

// The statistics table ("tblUser" of the dart database): one row per contact, created on
// demand. Every operation that writes runs in its own transaction; every failure returns
// false with the reason in Databases::lastError().
class StatisticsStore {
public:
    explicit StatisticsStore(Databases& databases) : dbs_(databases) {}

    // `out` is empty when the player has no statistics row.
    bool find(int userId, std::optional<StatisticsRecord>& out);
    // Creates the row with `idxUserID` and `strGeschlecht` when it is missing; an existing
    // row stays as it is.
    bool ensureRow(int userId, const std::string& sex);
    // Creates the missing row of every contact, copying the contact's sex.
    bool createMissingRows();
    // What the contact editor stores on save: creates the row when missing, copies the sex
    // and sets the rating class.
    bool storeContactClass(int userId, const std::string& sex, int ratingClass);
    bool remove(int userId);
    // Rank write-back; `found` says whether the player had a row.
    bool setRank(int userId, int rank, bool* found = nullptr);

    // Reads the player's row, lets `change` edit it and writes it back, all in one write
    // transaction, so concurrent updates from other program instances are never lost.
    // `found` is false (and `change` is not called) when the player has no row.
    bool update(int userId, const std::function<void(StatisticsRecord&)>& change, bool* found = nullptr);

    // Statistics ranking: every player with a score above 0, best first; `sex` "m" or "w",
    // or empty for all. Rows whose contact is missing are left out.
    bool ranking(const std::string& sex, std::vector<RankedPlayer>& out);
    // Best-of list building: players of one sex placed on the list (by place), the unplaced
    // ones (by rating class), and all of them (for assigning places).
    bool placed(const std::string& sex, std::vector<RankedPlayer>& out);
    bool unplaced(const std::string& sex, std::vector<RankedPlayer>& out);
    bool bySex(const std::string& sex, std::vector<RankedPlayer>& out);

    // For every contact: wins, losses, score, games and rating class become 0, both money
    // amounts 0.00, and the sex is copied from the contact again.
    bool resetStatistics();

    Databases& databases() { return dbs_; }

private:
    bool query(const char* where, const std::string* sex, std::vector<RankedPlayer>& out);

    Databases& dbs_;
};

}  // namespace rz
