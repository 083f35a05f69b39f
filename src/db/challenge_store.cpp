/*
 * Holds the challenge rules of the ranking pyramid and the challenge table. ChallengeReach and
 * ChallengeStillValid decide from two places whether a challenge stands. ChallengeStore reads
 * challenges through a view that adds both players' current places. prune uses that view to delete
 * stale challenges, then makes each statistics row's challenge count match the table again.
 */
#include "db/challenge_store.h"

#include <string>

namespace rz {

int ChallengeReach(int place) {
    // The first place of each pyramid row from the third on, and the reach it starts.
    static constexpr struct { int first, last, reach; } kRows[] = {
        {2, 6, 3}, {7, 10, 4}, {11, 15, 5}, {16, 21, 6}, {22, 28, 7}, {29, 36, 8}, {37, 45, 9}, {46, 55, 10}};
    // Example: place 8 lies in the row 7..10 and gets reach 4. Places outside every row get 0.
    for (const auto& row : kRows)
        if (row.first <= place && place <= row.last) return row.reach;
    return 0;
}

bool ChallengeStillValid(int challengerPlace, int challengedPlace) {
    // A challenged player who lost his place has no place to be taken.
    return challengedPlace >= 1 && challengedPlace <= challengerPlace && challengerPlace - ChallengeReach(challengerPlace) < challengedPlace;
}

bool ChallengeStore::insert(int challenger, int challenged, TDateTime date, int* idIndex) {
    Statement add(dbs_.db(), "INSERT INTO main.tblChallenge (intPlayer1ID, intPlayer2ID, datDate) VALUES (?1, ?2, ?3)");
    add.bind(1, challenger).bind(2, challenged).bind(3, date);
    if (!add.run()) return false;
    // The new row id from SQLite is narrowed to int.
    if (idIndex) *idIndex = static_cast<int>(dbs_.db().lastInsertRowId());
    return true;
}

bool ChallengeStore::select(const char* where, int a, int b, std::vector<ChallengeRecord>& out) {
    out.clear();
    std::string sql = "SELECT idIndex, intPlayer1ID, intPlayer2ID, datDate, intRang1, intRang2 FROM main.vwChallenge";
    // A where clause must use both ?1 and ?2, because a and b are then both bound.
    if (where) sql += std::string(" WHERE ") + where;
    sql += " ORDER BY idIndex";
    Statement query(dbs_.db(), sql);
    if (where) query.bind(1, a).bind(2, b);
    while (query.step()) {
        ChallengeRecord r;
        r.idIndex = query.intAt(0);
        r.intPlayer1ID = query.intAt(1);
        r.intPlayer2ID = query.intAt(2);
        r.datDate = query.doubleAt(3);
        r.intRang1 = query.intAt(4);
        r.intRang2 = query.intAt(5);
        out.push_back(r);
    }
    // A failed step leaves no partial list behind.
    if (query.failed()) {
        out.clear();
        return false;
    }
    return true;
}

bool ChallengeStore::locate(int challenger, int challenged, std::optional<ChallengeRecord>& out) {
    out.reset();
    std::vector<ChallengeRecord> rows;
    if (!select("intPlayer1ID = ?1 AND intPlayer2ID = ?2", challenger, challenged, rows)) return false;
    if (!rows.empty()) out = rows.front();
    return true;
}

bool ChallengeStore::isChallenged(int challenged, bool& exists) {
    int n = 0;
    if (!count(challenged, n)) return false;
    exists = n > 0;
    return true;
}

bool ChallengeStore::against(int challenged, std::vector<ChallengeRecord>& out) {
    // The always-true ?2 = ?2 gives the clause a second parameter for the binding that select does
    // whenever a clause is given.
    return select("intPlayer2ID = ?1 AND ?2 = ?2", challenged, 0, out);
}

bool ChallengeStore::count(int challenged, int& value) {
    value = 0;
    Statement query(dbs_.db(), "SELECT COUNT(*) FROM main.tblChallenge WHERE intPlayer2ID = ?1");
    query.bind(1, challenged);
    // COUNT(*) always yields one row, with 0 when nothing matches.
    if (query.step()) value = query.intAt(0);
    return !query.failed();
}

bool ChallengeStore::remove(int idIndex) {
    Statement del(dbs_.db(), "DELETE FROM main.tblChallenge WHERE idIndex = ?1");
    del.bind(1, idIndex);
    return del.run();
}

bool ChallengeStore::prune(int* removed) {
    if (removed) *removed = 0;
    std::vector<ChallengeRecord> rows;
    // The rows and their places are read before the transaction starts. The removals, the recount
    // and the commit then run inside it.
    if (!all(rows)) return false;
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    for (const ChallengeRecord& row : rows) {
        // The places come from the view's intRang1 and intRang2 columns, challenger first.
        if (ChallengeStillValid(row.intRang1, row.intRang2)) continue;
        if (!remove(row.idIndex)) return false;
        if (removed) ++*removed;
    }
    return storeCounts() && transaction.commit();
}

bool ChallengeStore::storeCounts() {
    // Rows whose count already matches are left out of the update; a player with no challenges
    // gets 0.
    Statement update(dbs_.db(),
                     "UPDATE main.tblUser SET intChallengeCount = (SELECT COUNT(*) FROM main.tblChallenge c "
                     "WHERE c.intPlayer2ID = tblUser.idxUserID) WHERE intChallengeCount <> (SELECT COUNT(*) FROM "
                     "main.tblChallenge c WHERE c.intPlayer2ID = tblUser.idxUserID)");
    return update.run();
}

bool ChallengeStore::all(std::vector<ChallengeRecord>& out) { return select(nullptr, 0, 0, out); }

}  // namespace rz
