/*
 * Reads and renumbers best-of lists in the statistics table. buildList reads the placed players,
 * renumbers them without gaps, tops the list up with unplaced players and writes the changed
 * places through writeRanks. assignPlaces clears a list and writes the operator's order the same
 * way. readPlayers is the shared query: it takes a WHERE tail that uses ?1 for the sex and ?2 for
 * the row limit.
 */
#include "db/best_of_store.h"

namespace rz {

bool BestOfStore::readPlayers(const char* where, const std::string& sex, int limit, const MonthNames& months,
                              std::vector<TTopPlayer>& out) {
    // The join to the contact table leaves out statistics rows whose contact no longer exists.
    Statement select(dbs_.db(), std::string("SELECT s.idxUserID, s.intRang, c.strNachname, c.strVorname, s.dwWertung, "
                                            "s.datLastGame, s.intChallengeCount FROM main.tblUser s "
                                            "JOIN contacts.tblUser c ON c.idIndex = s.idxUserID WHERE ") +
                                    where + " LIMIT ?2");
    // A limit of -1, used for the placed players, means no limit in SQLite.
    select.bindText(1, toDbText(sex, 1)).bind(2, limit);
    while (select.step()) {
        TTopPlayer p;
        p.UserID = select.intAt(0);
        p.Rank = select.intAt(1);
        // The name reads surname first, then first name.
        p.Name = fromDbText(select.textAt(2)) + " " + fromDbText(select.textAt(3));
        p.Rating = select.intAt(4);
        p.LastGame = select.doubleAt(5);
        p.LastGameText = formatDayMonthYear(p.LastGame, months);
        p.ChallengeCount = select.intAt(6);
        out.push_back(std::move(p));
    }
    return !select.failed();
}

bool BestOfStore::buildList(const std::string& sex, int size, const MonthNames& months, std::vector<TTopPlayer>& out) {
    out.clear();
    if (size <= 0) return true;
    // Every placed player: those beyond the size must lose their place.
    std::vector<TTopPlayer> placed;
    if (!readPlayers("(s.intRang > 0) AND (s.strGeschlecht = ?1) ORDER BY s.intRang, s.idIndex", sex, -1, months, placed))
        return false;
    std::vector<RankChange> changes;
    for (TTopPlayer& p : placed) {
        // Places run 1..size in read order, and every later placed player gets 0. Example: size 3
        // with places 1, 2, 4, 5 becomes 1, 2, 3, 0, so two changes are recorded.
        const int rank = static_cast<int>(out.size()) < size ? static_cast<int>(out.size()) + 1 : 0;
        if (p.Rank != rank) changes.push_back({p.UserID, rank});
        if (rank == 0) continue;
        p.Rank = rank;
        out.push_back(std::move(p));
    }
    const int missing = size - static_cast<int>(out.size());
    if (missing > 0) {
        std::vector<TTopPlayer> unplaced;
        // Free places are filled from unplaced players in ascending dwWertung, taking at most as
        // many as are missing.
        if (!readPlayers("(s.intRang = 0) AND (s.strGeschlecht = ?1) ORDER BY s.dwWertung, s.idIndex", sex, missing,
                         months, unplaced))
            return false;
        for (TTopPlayer& p : unplaced) {
            p.Rank = static_cast<int>(out.size()) + 1;
            changes.push_back({p.UserID, p.Rank});
            out.push_back(std::move(p));
        }
    }
    if (changes.empty()) return true;
    // On a failed write out is emptied, so callers never see places that were not stored.
    if (!writeRanks(changes)) {
        out.clear();
        return false;
    }
    return true;
}

bool BestOfStore::writeRanks(const std::vector<RankChange>& ranks) {
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    Statement set(dbs_.db(), "UPDATE main.tblUser SET intRang = ?2 WHERE idxUserID = ?1");
    for (const RankChange& r : ranks) {
        // The statement is reset before each rebind, and the first failing update returns before
        // the commit.
        set.reset();
        set.bind(1, r.userId).bind(2, r.rank);
        if (!set.run()) return false;
    }
    return transaction.commit();
}

bool BestOfStore::assignPlaces(const std::string& sex, const std::vector<int>& placed) {
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    Statement reset(dbs_.db(), "UPDATE main.tblUser SET intRang = 0 WHERE strGeschlecht = ?1");
    reset.bindText(1, toDbText(sex, 1));
    if (!reset.run()) return false;
    std::vector<RankChange> ranks;
    for (std::size_t k = 0; k < placed.size(); ++k)
        if (placed[k] > 0) ranks.push_back({placed[k], static_cast<int>(k) + 1});
    return writeRanks(ranks) && transaction.commit();
}

}  // namespace rz
