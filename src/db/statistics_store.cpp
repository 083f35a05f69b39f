/*
 * Reads and writes the statistics rows of main.tblUser, keyed by the contact number idxUserID, and
 * joins them to contacts.tblUser for the ranking lists. Every statement is prepared on the spot on
 * the connection held by Databases, and every row is read through readRecord, whose column
 * positions follow kColumns. Writes that read before they write, or that need more than one
 * statement, run inside a Transaction so they commit or roll back as a whole. The list queries
 * share one SELECT built by query() and differ only in their WHERE and ORDER BY text.
 */
#include "db/statistics_store.h"

namespace rz {

namespace {

// Width handed to toDbText for every stored sex value; the SQL in createMissingRows and
// resetStatistics keeps only the first character of the contact's value with substr.
constexpr std::size_t kSexBytes = 1;

// The order of these names is the order readRecord reads by position, and kColumnCount must equal
// their number, because query() reads the surname and first name at positions kColumnCount and
// kColumnCount + 1.
constexpr const char* kColumns =
    "s.idIndex, s.idxUserID, s.strGeschlecht, s.dwGames, s.cGewinn, s.cEingezahlt, s.dwWertung, s.dwScore, "
    "s.dwWins, s.dwLoose, s.datLastGame, s.intRang, s.intChallengeCount";
constexpr int kColumnCount = 13;

StatisticsRecord readRecord(const Statement& row) {
    StatisticsRecord r;
    r.idIndex = row.intAt(0);
    r.idxUserID = row.intAt(1);
    r.strGeschlecht = fromDbText(row.textAt(2));
    r.dwGames = row.int64At(3);
    r.cGewinn = row.doubleAt(4);
    r.cEingezahlt = row.doubleAt(5);
    r.dwWertung = row.int64At(6);
    r.dwScore = row.int64At(7);
    r.dwWins = row.int64At(8);
    r.dwLoose = row.int64At(9);
    r.datLastGame = row.doubleAt(10);
    r.intRang = row.intAt(11);
    r.intChallengeCount = row.intAt(12);
    return r;
}

}  // namespace

bool StatisticsStore::find(int userId, std::optional<StatisticsRecord>& out) {
    // Cleared first, so a missing row or a failed step leaves out empty; a missing row still
    // returns true, and only a failed step returns false.
    out.reset();
    Statement select(dbs_.db(), std::string("SELECT ") + kColumns + " FROM main.tblUser s WHERE s.idxUserID = ?1");
    select.bind(1, userId);
    if (select.step()) out = readRecord(select);
    return !select.failed();
}

bool StatisticsStore::ensureRow(int userId, const std::string& sex) {
    // OR IGNORE makes a conflicting insert do nothing instead of failing, which leaves an existing
    // row untouched; columns not named take their defaults.
    Statement insert(dbs_.db(), "INSERT OR IGNORE INTO main.tblUser (idxUserID, strGeschlecht) VALUES (?1, ?2)");
    insert.bind(1, userId).bindText(2, toDbText(sex, kSexBytes));
    return insert.run();
}

bool StatisticsStore::createMissingRows() {
    // A single statement, run without its own Transaction; the NOT EXISTS filter and OR IGNORE
    // together leave every existing row as it is.
    return dbs_.db().exec(
        "INSERT OR IGNORE INTO main.tblUser (idxUserID, strGeschlecht) "
        "SELECT c.idIndex, substr(c.strGeschlecht, 1, 1) FROM contacts.tblUser c "
        "WHERE NOT EXISTS (SELECT 1 FROM main.tblUser s WHERE s.idxUserID = c.idIndex)");
}

bool StatisticsStore::storeContactClass(int userId, const std::string& sex, int ratingClass) {
    // Row creation and the update commit together: if either fails, the Transaction is dropped
    // uncommitted and rolls back. ensureRow sets the sex only on a new row, so the UPDATE writes
    // it again for an existing one.
    Transaction transaction(dbs_.db());
    if (!transaction.ok() || !ensureRow(userId, sex)) return false;
    Statement update(dbs_.db(), "UPDATE main.tblUser SET strGeschlecht = ?2, dwWertung = ?3 WHERE idxUserID = ?1");
    update.bind(1, userId).bindText(2, toDbText(sex, kSexBytes)).bind(3, ratingClass);
    return update.run() && transaction.commit();
}

bool StatisticsStore::remove(int userId) {
    Statement del(dbs_.db(), "DELETE FROM main.tblUser WHERE idxUserID = ?1");
    del.bind(1, userId);
    return del.run();
}

bool StatisticsStore::setRank(int userId, int rank, bool* found) {
    Statement set(dbs_.db(), "UPDATE main.tblUser SET intRang = ?2 WHERE idxUserID = ?1");
    set.bind(1, userId).bind(2, rank);
    if (!set.run()) return false;
    // changes() counts the rows changed by the latest statement on this connection, so it must be
    // read before anything else runs on it; 0 means no row had that idxUserID.
    if (found) *found = dbs_.db().changes() > 0;
    return true;
}

bool StatisticsStore::update(int userId, const std::function<void(StatisticsRecord&)>& change, bool* found) {
    if (found) *found = false;
    // The write lock is taken before the read, so no other process can change the row between find
    // and the UPDATE; change runs while that lock is held.
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    std::optional<StatisticsRecord> row;
    if (!find(userId, row)) return false;
    // No row means nothing to write: the empty transaction is committed and the result is true
    // with found left false.
    if (!row) return transaction.commit();
    if (found) *found = true;
    change(*row);
    // Written back by the row's own idIndex, and idxUserID is not in the SET list, so change
    // cannot move the statistics to another contact.
    Statement write(dbs_.db(),
                    "UPDATE main.tblUser SET strGeschlecht = ?2, dwGames = ?3, cGewinn = ?4, cEingezahlt = ?5, "
                    "dwWertung = ?6, dwScore = ?7, dwWins = ?8, dwLoose = ?9, datLastGame = ?10, intRang = ?11, "
                    "intChallengeCount = ?12 WHERE idIndex = ?1");
    write.bind(1, row->idIndex)
        .bindText(2, toDbText(row->strGeschlecht, kSexBytes))
        .bind(3, row->dwGames)
        .bind(4, row->cGewinn)
        .bind(5, row->cEingezahlt)
        .bind(6, row->dwWertung)
        .bind(7, row->dwScore)
        .bind(8, row->dwWins)
        .bind(9, row->dwLoose)
        .bind(10, row->datLastGame)
        .bind(11, row->intRang)
        .bind(12, row->intChallengeCount);
    return write.run() && transaction.commit();
}

// `where` is pasted into the SQL text as it stands, so only fixed strings from this file go there;
// ?1 is bound only when sex is given, and the WHERE text must then use ?1. INDEXED BY makes
// preparation fail if contacts.tblUser has no index of that name. After a failed step the rows
// read so far are dropped, so out is either complete or empty.
bool StatisticsStore::query(const char* where, const std::string* sex, std::vector<RankedPlayer>& out) {
    out.clear();
    // The join to the contact table drops statistics rows whose contact no longer exists.
    Statement select(dbs_.db(), std::string("SELECT ") + kColumns +
                                    ", c.strNachname, c.strVorname FROM main.tblUser s "
                                    "JOIN contacts.tblUser c INDEXED BY idxPlayerName ON c.idIndex = s.idxUserID WHERE " +
                                    where);
    if (sex) select.bindText(1, toDbText(*sex, kSexBytes));
    while (select.step()) {
        RankedPlayer player;
        player.statistics = readRecord(select);
        player.strNachname = fromDbText(select.textAt(kColumnCount));
        player.strVorname = fromDbText(select.textAt(kColumnCount + 1));
        out.push_back(std::move(player));
    }
    if (select.failed()) {
        out.clear();
        return false;
    }
    return true;
}

bool StatisticsStore::ranking(const std::string& sex, std::vector<RankedPlayer>& out) {
    // Ties keep the table's order, as the ranking always showed them.
    if (sex.empty()) return query("(s.dwScore > 0) ORDER BY s.dwScore DESC, s.idIndex", nullptr, out);
    return query("(s.dwScore > 0) AND (s.strGeschlecht = ?1) ORDER BY s.dwScore DESC, s.idIndex", &sex, out);
}

bool StatisticsStore::placed(const std::string& sex, std::vector<RankedPlayer>& out) {
    // placed takes intRang above 0 and unplaced exactly 0, so a row with a negative rank appears
    // in neither list, only in bySex.
    return query("(s.intRang > 0) AND (s.strGeschlecht = ?1) ORDER BY s.intRang, s.idIndex", &sex, out);
}

bool StatisticsStore::unplaced(const std::string& sex, std::vector<RankedPlayer>& out) {
    return query("(s.intRang = 0) AND (s.strGeschlecht = ?1) ORDER BY s.dwWertung, s.idIndex", &sex, out);
}

bool StatisticsStore::bySex(const std::string& sex, std::vector<RankedPlayer>& out) {
    return query("s.strGeschlecht = ?1 ORDER BY s.idIndex", &sex, out);
}

bool StatisticsStore::resetStatistics() {
    // Rows whose contact no longer exists are not touched; intRang, datLastGame and
    // intChallengeCount keep their values in every row.
    Transaction transaction(dbs_.db());
    return transaction.ok() &&
           dbs_.db().exec(
               "UPDATE main.tblUser SET dwWins = 0, dwLoose = 0, dwScore = 0, dwGames = 0, dwWertung = 0, "
               "cGewinn = 0.0, cEingezahlt = 0.0, strGeschlecht = "
               "(SELECT substr(c.strGeschlecht, 1, 1) FROM contacts.tblUser c WHERE c.idIndex = idxUserID) "
               "WHERE idxUserID IN (SELECT idIndex FROM contacts.tblUser)") &&
           transaction.commit();
}

}  // namespace rz
