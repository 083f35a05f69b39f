#include "db/challenge_store.h"

#include <string>

namespace rz {

bool ChallengeStore::insert(int challenger, int challenged, TDateTime date, int* idIndex) {
    Statement add(dbs_.db(), "INSERT INTO main.tblChallenge (intPlayer1ID, intPlayer2ID, datDate) VALUES (?1, ?2, ?3)");
    add.bind(1, challenger).bind(2, challenged).bind(3, date);
    if (!add.run()) return false;
    if (idIndex) *idIndex = static_cast<int>(dbs_.db().lastInsertRowId());
    return true;
}

bool ChallengeStore::select(const char* where, int a, int b, std::vector<ChallengeRecord>& out) {
    out.clear();
    std::string sql = "SELECT idIndex, intPlayer1ID, intPlayer2ID, datDate, intRang1, intRang2 FROM main.vwChallenge";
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
    return select("intPlayer2ID = ?1 AND ?2 = ?2", challenged, 0, out);
}

bool ChallengeStore::count(int challenged, int& value) {
    value = 0;
    Statement query(dbs_.db(), "SELECT COUNT(*) FROM main.tblChallenge WHERE intPlayer2ID = ?1");
    query.bind(1, challenged);
    if (query.step()) value = query.intAt(0);
    return !query.failed();
}

bool ChallengeStore::remove(int idIndex) {
    Statement del(dbs_.db(), "DELETE FROM main.tblChallenge WHERE idIndex = ?1");
    del.bind(1, idIndex);
    return del.run();
}

bool ChallengeStore::all(std::vector<ChallengeRecord>& out) { return select(nullptr, 0, 0, out); }

}  // namespace rz
