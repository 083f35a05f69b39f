#pragma once

#include <string>

#include "base/clock.h"
#include "db/sqlite_db.h"

namespace rz {

// The program's two database files on one SQLite connection: the dart database
// ("database/dart.ABS": statistics, machines, challenges) is the main schema, the contact
// database ("database/contacts.abs") is attached as "contacts". Both files run in WAL mode
// with a busy timeout, so several program instances on one machine can share them.
//
// The read-only lookup columns are views: temp view "vwContact" shows each contact with its
// statistics row, "vwChallenge" each challenge with both players' places. Writes always go to
// the tables themselves.
class Databases {
public:
    static constexpr int kDartSchemaVersion = 1;
    static constexpr int kContactsSchemaVersion = 1;

    // Opens (creating on first start) the dart database and brings its schema up to date;
    // an empty machine table receives the default machine "Gerät 1" added at `now`.
    // False with the reason in lastError() on any failure; the caller shows
    // "Failed to load Dart database".
    bool openDartDatabase(const std::string& path, TDateTime now);
    // Opens (creating on first start) the contact database beside an open dart database.
    // False with the reason in lastError(); the caller shows "Failed to load User database".
    bool openUserDatabase(const std::string& path);
    void close();

    bool dartOpen() const { return db_.isOpen(); }
    bool userOpen() const { return userOpen_; }

    SqliteDb& db() { return db_; }
    const std::string& lastError() const { return db_.lastError(); }

private:
    bool upgradeSchema(const char* schema, int targetVersion, bool (Databases::*create)());
    bool createDartSchema();
    bool createContactsSchema();
    bool insertDefaultMachine(TDateTime now);

    SqliteDb db_;
    bool userOpen_ = false;
};

// Windows-1252 text of the program to the UTF-8 stored in the databases and back, cut to the
// field's length in bytes first.
std::string toDbText(const std::string& cp1252, std::size_t maxBytes);
std::string fromDbText(const std::string& utf8);

// Lower case of a Windows-1252 letter (umlauts and accented letters included); other bytes
// stay. The SQL function rz_fold(text) applies it, for case-insensitive look-ups by name.
unsigned char foldCp1252(unsigned char c);

}  // namespace rz
