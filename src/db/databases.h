#pragma once

#include <string>

#include "base/clock.h"
#include "db/sqlite_db.h"

namespace rz {

// Why the last open failed: another program holds a lock on the file (try again later), the
// file is damaged or no database at all (restore it from a backup), or anything else (a
// missing folder, a file of a newer program, ...).
enum class OpenProblem { None, Locked, Damaged, Newer, Other };

// The program's two database files on one SQLite connection: the dart database
// ("database/dart.ABS": statistics, machines, challenges) is the main schema, the contact
// database ("database/contacts.abs") is attached as "contacts". Both files run in WAL mode
// with a busy timeout, so several program instances on one machine can share them.
//
// The read-only lookup columns are views: temp view "vwContact" shows each contact with its
// statistics row, "vwChallenge" each challenge with both players' places. Writes always go to
// the tables themselves.
//
// Opening checks each file (PRAGMA quick_check) before anything is written to it, and writes
// only what is missing (WAL mode, schema, default machine), so a start beside another
// program's open write transaction needs no lock and does not wait. Where opening does need a
// lock it waits at most openWait() and then fails with OpenProblem::Locked.
class Databases {
public:
    // 2: "tblGameEnd", the tournament endings already booked into the statistics.
    // 3: "tblGameEndEntry", what each booked ending added per contact.
    static constexpr int kDartSchemaVersion = 3;
    static constexpr int kContactsSchemaVersion = 1;
    static constexpr int kOpenWaitMs = 3000;

    // Opens (creating on first start) the dart database and brings its schema up to date;
    // an empty machine table receives the default machine `defaultMachine` (Windows-1252)
    // added at `now`. False with the reason (naming the file) in lastError() and its kind in
    // lastProblem() on any failure; the caller shows "Failed to load Dart database".
    bool openDartDatabase(const std::string& path, TDateTime now, const std::string& defaultMachine = "Ger\xE4t 1");
    // Opens (creating on first start) the contact database beside an open dart database.
    // False with the reason in lastError() and lastProblem(); the caller shows
    // "Failed to load User database".
    bool openUserDatabase(const std::string& path);
    void close();

    // The kind of failure of the last open; None after a successful one.
    OpenProblem lastProblem() const { return problem_; }
    // How long opening waits for another program's lock; the connection's normal busy
    // timeout applies again once the file is open.
    void setOpenWait(int ms) { openWaitMs_ = ms; }
    int openWait() const { return openWaitMs_; }

    bool dartOpen() const { return db_.isOpen(); }
    bool userOpen() const { return userOpen_; }

    SqliteDb& db() { return db_; }
    const std::string& lastError() const { return db_.lastError(); }
    // What the last failure on the connection ran into (see SqliteDb::lastFailure).
    DbFailure lastFailure() const { return db_.lastFailure(); }

private:
    bool upgradeSchema(const char* schema, int targetVersion, bool (Databases::*create)(),
                       bool (Databases::*upgrade)(int fromVersion));
    bool createDartSchema();
    bool upgradeDartSchema(int fromVersion);
    bool createContactsSchema();
    bool insertDefaultMachine(TDateTime now, const std::string& name);
    // Records why opening `what` at `path` failed, from the failure's reason and result code.
    bool openFailed(const std::string& what, const std::string& path, const std::string& reason, int code,
                    int systemErrno);
    // The same for the connection's last failure.
    bool openFailed(const std::string& what, const std::string& path);

    SqliteDb db_;
    bool userOpen_ = false;
    OpenProblem problem_ = OpenProblem::None;
    // Set while a schema is found newer than this program knows, so the failure is told as such.
    bool newerSchema_ = false;
    int openWaitMs_ = kOpenWaitMs;
};

// Windows-1252 text of the program to the UTF-8 stored in the databases and back, cut to the
// field's length in bytes first.
std::string toDbText(const std::string& cp1252, std::size_t maxBytes);
std::string fromDbText(const std::string& utf8);

// Lower case of a Windows-1252 letter (umlauts and accented letters included); other bytes
// stay. The SQL function rz_fold(text) applies it, for case-insensitive look-ups by name.
unsigned char foldCp1252(unsigned char c);

}  // namespace rz
