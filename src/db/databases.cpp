#include "db/databases.h"

#include <limits>

#include <sqlite3.h>

#include "base/cp1252.h"

namespace rz {

namespace {

// Case folding of Windows-1252 letters, so that "Müller" and "MÜLLER" compare equal as the
// contact editor's duplicate check and the import expect (SQLite's NOCASE folds ASCII only).
void foldFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    std::string bytes = utf8ToCp1252(std::string_view(text ? text : "", static_cast<std::size_t>(size)));
    for (char& c : bytes) c = static_cast<char>(foldCp1252(static_cast<unsigned char>(c)));
    const std::string folded = cp1252ToUtf8(bytes);
    if (folded.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        sqlite3_result_error_toobig(context);
        return;
    }
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

bool journalMode(SqliteDb& db, const std::string& pragma, std::string& mode) {
    Statement query(db, pragma);
    if (!query.step()) return query.failed() ? false : db.fail("journal mode", "no answer");
    mode = query.textAt(0);
    return true;
}

// WAL for sharing between program instances; a page cache large enough for the statistics
// and the name index of a venue's whole contact list. Switching to WAL takes the write lock,
// so it happens only on a file that is not in WAL mode yet.
bool setWal(SqliteDb& db, const char* schema) {
    if (!db.exec(std::string("PRAGMA ") + schema + ".cache_size=-16384")) return false;
    const std::string pragma = std::string("PRAGMA ") + schema + ".journal_mode";
    std::string mode;
    if (!journalMode(db, pragma, mode)) return false;
    if (mode != "wal" && !journalMode(db, pragma + "=WAL", mode)) return false;
    if (mode != "wal") return db.fail(std::string(schema) + " journal mode", "WAL refused: " + mode);
    return true;
}

// Reads every page of the file's b-trees and checks their structure. It only reads, so a
// damaged file is refused before anything is written into it.
bool quickCheck(SqliteDb& db, const char* schema) {
    Statement check(db, std::string("PRAGMA ") + schema + ".quick_check(3)");
    if (!check.step()) return check.failed() ? false : db.fail("quick check", "no answer");
    const std::string first = check.textAt(0);
    if (first == "ok") return true;
    return db.fail("quick check", first, SQLITE_CORRUPT);
}

bool userVersion(SqliteDb& db, const char* schema, int& version) {
    Statement query(db, std::string("PRAGMA ") + schema + ".user_version");
    if (!query.step()) return query.failed() ? false : db.fail("user_version", "no answer");
    version = query.intAt(0);
    return true;
}

}  // namespace

unsigned char foldCp1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
    if (c == 0x9F) return 0xFF;
    return c;
}

std::string toDbText(const std::string& cp1252, std::size_t maxBytes) {
    return cp1252ToUtf8(std::string_view(cp1252).substr(0, maxBytes));
}

std::string fromDbText(const std::string& utf8) { return utf8ToCp1252(utf8); }

bool Databases::openDartDatabase(const std::string& path, TDateTime now, const std::string& defaultMachine) {
    close();
    problem_ = OpenProblem::None;
    newerSchema_ = false;
    if (!db_.open(path)) return openFailed("dart database", path);
    if (sqlite3_create_function(db_.handle(), "rz_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                foldFunction, nullptr, nullptr) != SQLITE_OK) {
        db_.fail("register rz_fold");
        openFailed("dart database", path);
        db_.close();
        return false;
    }
    bool ok = false;
    {
        BusyTimeoutScope wait(db_, openWaitMs_);
        // The statistics are the venue's lasting record: every commit to this file reaches the
        // disk before the call returns (one sync of the write-ahead log per transaction), so a
        // power cut after a booked tournament end never loses it while the state file, written
        // after it, already says the tournament has ended.
        ok = quickCheck(db_, "main") && setWal(db_, "main") && db_.exec("PRAGMA main.synchronous=FULL") &&
             upgradeSchema("main", kDartSchemaVersion, &Databases::createDartSchema, &Databases::upgradeDartSchema) &&
             insertDefaultMachine(now, defaultMachine);
    }
    if (!ok) {
        openFailed("dart database", path);
        db_.close();
        return false;
    }
    return true;
}

bool Databases::openUserDatabase(const std::string& path) {
    if (!db_.isOpen()) {
        problem_ = OpenProblem::Other;
        return db_.fail("contact database", "the dart database is not open");
    }
    if (userOpen_) return true;
    problem_ = OpenProblem::None;
    newerSchema_ = false;
    BusyTimeoutScope wait(db_, openWaitMs_);
    Statement attach(db_, "ATTACH DATABASE ?1 AS contacts");
    attach.bindText(1, path);
    if (!attach.run()) return openFailed("contact database", path);
    // Contacts are entered and imported in bulk and can be entered again: a commit may reach
    // the disk a moment after the call returns.
    const bool ok = quickCheck(db_, "contacts") && setWal(db_, "contacts") &&
                    db_.exec("PRAGMA contacts.synchronous=NORMAL") &&
                    upgradeSchema("contacts", kContactsSchemaVersion, &Databases::createContactsSchema, nullptr) &&
                    db_.exec(R"sql(
CREATE TEMP VIEW IF NOT EXISTS vwContact AS
SELECT c.idIndex, c.strVorname, c.strNachname, c.strNick, c.dateGeburt, c.strGeschlecht,
       c.strTelefon, c.strMobil, c.strMail, c.strWeb, c.strAdresse, c.strPLZ, c.strOrt, c.strLand,
       COALESCE(s.cGewinn, 0) AS cGewinn, COALESCE(s.cEingezahlt, 0) AS cEingezahlt,
       COALESCE(s.dwGames, 0) AS dwGames, COALESCE(s.dwWertung, 0) AS dwWertung,
       COALESCE(s.dwScore, 0) AS dwScore, COALESCE(s.dwWins, 0) AS dwWins,
       COALESCE(s.dwLoose, 0) AS dwLoose, COALESCE(s.intRang, 0) AS intRang,
       COALESCE(s.intChallengeCount, 0) AS intChallengeCount, COALESCE(s.datLastGame, 0) AS datLastGame,
       s.idIndex IS NOT NULL AS hasStatistics
FROM contacts.tblUser c LEFT JOIN main.tblUser s ON s.idxUserID = c.idIndex;
)sql");
    if (!ok) {
        const std::string reason = db_.lastError();
        const int code = db_.lastCode();
        const int systemErrno = db_.lastSystemErrno();
        db_.exec("DROP VIEW IF EXISTS temp.vwContact");
        db_.exec("DETACH DATABASE contacts");
        return openFailed("contact database", path, reason, code, systemErrno);
    }
    userOpen_ = true;
    return true;
}

bool Databases::openFailed(const std::string& what, const std::string& path, const std::string& reason, int code,
                           int systemErrno) {
    std::string text;
    if (newerSchema_) {
        // Written by a newer program: this one leaves the file as it is.
        problem_ = OpenProblem::Newer;
        return db_.fail(what + " " + path, reason, code, systemErrno);
    }
    switch (ClassifyFailure(code, systemErrno)) {
        case DbFailure::Locked:
            problem_ = OpenProblem::Locked;
            text = "the file is locked by another program (" + reason + ")";
            break;
        case DbFailure::Damaged:
            problem_ = OpenProblem::Damaged;
            text = "the file is damaged (" + reason + ")";
            break;
        default:
            // A full disk or a file that cannot be written stays told apart in lastFailure().
            problem_ = OpenProblem::Other;
            text = reason;
            break;
    }
    return db_.fail(what + " " + path, text, code, systemErrno);
}

bool Databases::openFailed(const std::string& what, const std::string& path) {
    return openFailed(what, path, db_.lastError(), db_.lastCode(), db_.lastSystemErrno());
}

void Databases::close() {
    userOpen_ = false;
    db_.close();
}

bool Databases::upgradeSchema(const char* schema, int targetVersion, bool (Databases::*create)(),
                              bool (Databases::*upgrade)(int fromVersion)) {
    auto newer = [&](int version) {
        newerSchema_ = true;
        return db_.fail(schema, "the file was written by a newer program (schema version " + std::to_string(version) + ")");
    };
    // Read first: a file that is up to date is not locked for writing.
    int version = 0;
    if (!userVersion(db_, schema, version)) return false;
    if (version == targetVersion) return true;
    if (version > targetVersion) return newer(version);
    Transaction transaction(db_);
    if (!transaction.ok()) return false;
    // Another instance may have created or upgraded the schema while this one waited for the lock.
    if (!userVersion(db_, schema, version)) return false;
    if (version == targetVersion) return transaction.commit();
    if (version > targetVersion) return newer(version);
    if (version == 0) {
        if (!(this->*create)()) return false;
    } else {
        if (!upgrade) return db_.fail(schema, "no upgrade from schema version " + std::to_string(version));
        if (!(this->*upgrade)(version)) return false;
    }
    if (!db_.exec(std::string("PRAGMA ") + schema + ".user_version=" + std::to_string(targetVersion))) return false;
    return transaction.commit();
}

namespace {

// Schema version 2: one row per tournament run whose ending was booked into the statistics,
// by the run's stamp (16 hex digits), so that entering the same final again books nothing.
constexpr const char* kGameEndTable = R"sql(
CREATE TABLE IF NOT EXISTS main.tblGameEnd (
  idIndex INTEGER PRIMARY KEY,
  strRunStamp TEXT NOT NULL UNIQUE,
  strName TEXT NOT NULL DEFAULT '',
  datBooked REAL NOT NULL DEFAULT 0
);
)sql";

// Schema version 3: what a booked ending added to each contact's statistics, by the run's
// stamp, and the rating class the contact had before, so a corrected ending can be taken
// back exactly and booked again.
constexpr const char* kGameEndEntryTable = R"sql(
CREATE TABLE IF NOT EXISTS main.tblGameEndEntry (
  idIndex INTEGER PRIMARY KEY,
  strRunStamp TEXT NOT NULL,
  idxUserID INTEGER NOT NULL,
  dwWins INTEGER NOT NULL DEFAULT 0,
  dwLoose INTEGER NOT NULL DEFAULT 0,
  dwScore INTEGER NOT NULL DEFAULT 0,
  cGewinn REAL NOT NULL DEFAULT 0,
  cEingezahlt REAL NOT NULL DEFAULT 0,
  dwWertungBefore INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS main.idxGameEndEntryStamp ON tblGameEndEntry (strRunStamp);
)sql";

}  // namespace

bool Databases::upgradeDartSchema(int fromVersion) {
    if (fromVersion < 2 && !db_.exec(kGameEndTable)) return false;
    if (fromVersion < 3 && !db_.exec(kGameEndEntryTable)) return false;
    return true;
}

bool Databases::createDartSchema() {
    return db_.exec(kGameEndTable) && db_.exec(kGameEndEntryTable) && db_.exec(R"sql(
CREATE TABLE IF NOT EXISTS main.tblUser (
  idIndex INTEGER PRIMARY KEY AUTOINCREMENT,
  idxUserID INTEGER NOT NULL,
  strGeschlecht TEXT NOT NULL DEFAULT '',
  dwGames INTEGER NOT NULL DEFAULT 0,
  cGewinn REAL NOT NULL DEFAULT 0,
  cEingezahlt REAL NOT NULL DEFAULT 0,
  dwWertung INTEGER NOT NULL DEFAULT 0,
  dwScore INTEGER NOT NULL DEFAULT 0,
  dwWins INTEGER NOT NULL DEFAULT 0,
  dwLoose INTEGER NOT NULL DEFAULT 0,
  datLastGame REAL NOT NULL DEFAULT 0,
  intRang INTEGER NOT NULL DEFAULT 0,
  intChallengeCount INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS main.idxUserID ON tblUser (idxUserID);
CREATE INDEX IF NOT EXISTS main.idxUserScore ON tblUser (dwScore);
CREATE TABLE IF NOT EXISTS main.tblDevice (
  idDevice INTEGER PRIMARY KEY AUTOINCREMENT,
  strName TEXT NOT NULL DEFAULT '',
  dwBgColor INTEGER NOT NULL DEFAULT 0,
  dwTextColor INTEGER NOT NULL DEFAULT 0,
  dwPlayed INTEGER NOT NULL DEFAULT 0,
  dateAdded REAL NOT NULL DEFAULT 0,
  dateService REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS main.tblChallenge (
  idIndex INTEGER PRIMARY KEY AUTOINCREMENT,
  intPlayer1ID INTEGER NOT NULL DEFAULT 0,
  intPlayer2ID INTEGER NOT NULL DEFAULT 0,
  datDate REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS main.idxChallengePair ON tblChallenge (intPlayer1ID, intPlayer2ID);
CREATE INDEX IF NOT EXISTS main.idxChallenged ON tblChallenge (intPlayer2ID);
CREATE VIEW IF NOT EXISTS main.vwChallenge AS
SELECT c.idIndex, c.intPlayer1ID, c.intPlayer2ID, c.datDate,
       COALESCE(s1.intRang, 0) AS intRang1, COALESCE(s2.intRang, 0) AS intRang2
FROM tblChallenge c
LEFT JOIN tblUser s1 ON s1.idxUserID = c.intPlayer1ID
LEFT JOIN tblUser s2 ON s2.idxUserID = c.intPlayer2ID;
)sql");
}

bool Databases::createContactsSchema() {
    // The pictures come last, so reading the other columns never touches their pages.
    return db_.exec(R"sql(
CREATE TABLE IF NOT EXISTS contacts.tblUser (
  idIndex INTEGER PRIMARY KEY AUTOINCREMENT,
  strVorname TEXT NOT NULL DEFAULT '',
  strNachname TEXT NOT NULL DEFAULT '',
  strNick TEXT NOT NULL DEFAULT '',
  dateGeburt REAL NOT NULL DEFAULT 0,
  dateLastContact REAL NOT NULL DEFAULT 0,
  strGeschlecht TEXT NOT NULL DEFAULT '',
  strTelefon TEXT NOT NULL DEFAULT '',
  strMobil TEXT NOT NULL DEFAULT '',
  strMail TEXT NOT NULL DEFAULT '',
  strWeb TEXT NOT NULL DEFAULT '',
  strAdresse TEXT NOT NULL DEFAULT '',
  strPLZ TEXT NOT NULL DEFAULT '',
  strOrt TEXT NOT NULL DEFAULT '',
  strLand TEXT NOT NULL DEFAULT '',
  strPassword TEXT NOT NULL DEFAULT '',
  gUserID TEXT NOT NULL DEFAULT '',
  bmpThumbNail BLOB,
  bmpLarge BLOB
);
CREATE INDEX IF NOT EXISTS contacts.idxName ON tblUser (strNachname, strNick);
-- The names by player number without touching the rows, whose pictures spread them over
-- many pages: the rankings join every statistics row to its contact through it.
CREATE INDEX IF NOT EXISTS contacts.idxPlayerName ON tblUser (idIndex, strNachname, strVorname);
)sql");
}

namespace {

bool countMachines(SqliteDb& db, std::int64_t& machines) {
    Statement count(db, "SELECT COUNT(*) FROM main.tblDevice");
    if (!count.step()) return count.failed() ? false : db.fail("count machines", "no answer");
    machines = count.int64At(0);
    return true;
}

}  // namespace

bool Databases::insertDefaultMachine(TDateTime now, const std::string& name) {
    // Counted first without the write lock: a start with machines writes nothing.
    std::int64_t machines = 0;
    if (!countMachines(db_, machines)) return false;
    if (machines > 0) return true;
    Transaction transaction(db_);
    if (!transaction.ok()) return false;
    // Another instance may have added the default machine while this one waited for the lock.
    if (!countMachines(db_, machines)) return false;
    if (machines == 0) {
        Statement insert(db_,
                         "INSERT INTO main.tblDevice (strName, dwBgColor, dwTextColor, dateAdded, dateService) "
                         "VALUES (?1, ?2, ?3, ?4, ?4)");
        // Blue background, white text; colours hold red in the low byte.
        insert.bindText(1, cp1252ToUtf8(name)).bind(2, std::int64_t{0xFF0000}).bind(3, std::int64_t{0xFFFFFF});
        insert.bind(4, now);
        if (!insert.run()) return false;
    }
    return transaction.commit();
}

}  // namespace rz
