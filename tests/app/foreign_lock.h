/*
 * Holds a write lock on a SQLite database file through its own connection, the way another program
 * would. The constructor opens the file and runs BEGIN IMMEDIATE, and release or the destructor
 * commits and closes the connection.
 */
#pragma once

#include <sqlite3.h>

#include <string>

namespace rz::test {

// Another program's write transaction on a database file, held until released.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        // locked_ stays false when another connection already holds the write lock, because BEGIN
        // IMMEDIATE then fails.
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock() { release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool locked() const { return locked_; }
    void release() {
        // A second call returns here at once.
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

}  // namespace rz::test
