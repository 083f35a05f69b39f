#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rz {

// A thin, honest layer over the sqlite3 C API. Every call that can fail returns false and
// leaves the reason in SqliteDb::lastError(); nothing is swallowed and nothing throws.

// What a failed database operation ran into, in the terms the operator is told: another
// program's lock (the same operation may succeed later), a full disk, a file or file system
// that cannot be written, a damaged file, or anything else.
enum class DbFailure { None, Locked, NoSpace, ReadOnly, Damaged, Other };

// The kind of failure behind an SQLite result code (extended or primary) and the operating
// system's error number of the failed file operation (0 when there was none).
DbFailure ClassifyFailure(int sqliteCode, int systemErrno);

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    static constexpr int kDefaultBusyTimeoutMs = 10000;

    // Opens (creating when missing) the file read-write. Several processes may open the same
    // files: waits for a lock up to `busyTimeoutMs` before a statement gives up.
    bool open(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // How long a statement of the open connection waits for another connection's lock before
    // it fails with SQLITE_BUSY (0 or less: it fails at once). Writes made from the frame loop
    // use a short wait, so a file held by another program delays the screen only briefly and
    // the write reports the lock instead of blocking. open() sets the wait anew.
    void setBusyTimeout(int ms);
    int busyTimeout() const { return busyTimeoutMs_; }

    // Runs one or more statements without parameters or results.
    bool exec(std::string_view sql);

    sqlite3* handle() const { return db_; }
    const std::string& lastError() const { return lastError_; }
    // The SQLite result code (extended) of the last failure; 0 when it did not come from SQLite.
    int lastCode() const { return lastCode_; }
    // The operating system's error number behind the last failure (ENOSPC, EROFS, ...); 0 when
    // the failure did not come from a file operation.
    int lastSystemErrno() const { return lastErrno_; }
    // True when the last failure was another connection's lock (SQLITE_BUSY or SQLITE_LOCKED):
    // nothing is wrong with the file, and the same operation may succeed later.
    bool lastWasBusy() const;
    // What the last failure ran into; None when it came from neither SQLite nor a file.
    DbFailure lastFailure() const;
    // Records the connection's current error message and code under a short context text.
    bool fail(std::string_view context);
    // Records a failure with its own message; `code` is the SQLite result code behind it, if
    // any, and `systemErrno` the operating system's error number behind that.
    bool fail(std::string_view context, std::string_view message, int code = 0, int systemErrno = 0);

    std::int64_t lastInsertRowId() const;
    int changes() const;

private:
    sqlite3* db_ = nullptr;
    std::string lastError_;
    int lastCode_ = 0;
    int lastErrno_ = 0;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
};

// Sets the connection's busy timeout for one scope and restores the previous one after it.
class BusyTimeoutScope {
public:
    BusyTimeoutScope(SqliteDb& db, int ms) : db_(db), previous_(db.busyTimeout()) { db_.setBusyTimeout(ms); }
    ~BusyTimeoutScope() { db_.setBusyTimeout(previous_); }
    BusyTimeoutScope(const BusyTimeoutScope&) = delete;
    BusyTimeoutScope& operator=(const BusyTimeoutScope&) = delete;

private:
    SqliteDb& db_;
    int previous_;
};

// One prepared statement; finalized when it goes out of scope. Parameters are bound by
// position starting at 1; columns are read by position starting at 0.
class Statement {
public:
    Statement(SqliteDb& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False when the text did not prepare; the reason is in the database's lastError().
    bool ok() const { return stmt_ != nullptr; }

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bindText(int index, std::string_view utf8);
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);

    // Steps once: true with a row ready to read; false at the end or on failure (then
    // failed() tells which).
    bool step();
    bool failed() const { return failed_; }
    // Runs a statement that returns no rows; false on failure.
    bool run();
    void reset();

    std::int64_t int64At(int column) const;
    int intAt(int column) const;
    double doubleAt(int column) const;
    std::string textAt(int column) const;  // as stored (UTF-8)
    std::string blobAt(int column) const;
    bool isNull(int column) const;

private:
    SqliteDb& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

// A write transaction: BEGIN IMMEDIATE takes the write lock at once (waiting through the busy
// timeout), so a read-modify-write inside it never loses another process's update. Rolled
// back unless commit() succeeded. Inside another transaction it becomes a savepoint, so an
// operation made of several store operations still commits or fails as a whole.
class Transaction {
public:
    explicit Transaction(SqliteDb& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool ok() const { return active_; }
    bool commit();

private:
    SqliteDb& db_;
    bool active_ = false;
    bool nested_ = false;
};

}  // namespace rz
