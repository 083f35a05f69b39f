/*
 * Wraps the SQLite C API in three parts. SqliteDb owns the connection and keeps the last error
 * text, extended code and system errno. Statement prepares, binds, steps and reads one statement
 * and records every failure in its SqliteDb. Transaction opens a write transaction, or a savepoint
 * when one is already open, and rolls back in its destructor unless commit succeeded. Errors are
 * recorded rather than thrown, and a failed Statement stays failed, so later binds and steps do
 * nothing.
 */
#include "db/sqlite_db.h"

#include <cerrno>
#include <limits>

#include <sqlite3.h>

namespace rz {

SqliteDb::~SqliteDb() { close(); }

bool SqliteDb::open(const std::string& path, int busyTimeoutMs) {
    close();
    sqlite3* db = nullptr;
    // NOMUTEX leaves the connection unserialized, so it must not be used from two threads at once.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still hand back a handle that carries the message; without one, the
        // text of rc is used instead.
        lastError_ = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        lastCode_ = db ? sqlite3_extended_errcode(db) : rc;
        lastErrno_ = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    // Extended codes keep detail such as SQLITE_BUSY_SNAPSHOT, and masking with 0xFF recovers the
    // primary code.
    sqlite3_extended_result_codes(db_, 1);
    setBusyTimeout(busyTimeoutMs);
    lastError_.clear();
    lastCode_ = 0;
    lastErrno_ = 0;
    return true;
}

void SqliteDb::setBusyTimeout(int ms) {
    // Negative values become 0, which turns the busy handler off, so a locked file fails at once.
    busyTimeoutMs_ = ms < 0 ? 0 : ms;
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

bool SqliteDb::lastWasBusy() const {
    const int primary = lastCode_ & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

DbFailure SqliteDb::lastFailure() const {
    // A failure recorded with code 0 and no errno, such as "database is not open", still counts as
    // Other because its text is set.
    if (lastCode_ == 0 && lastErrno_ == 0) return lastError_.empty() ? DbFailure::None : DbFailure::Other;
    return ClassifyFailure(lastCode_, lastErrno_);
}

DbFailure ClassifyFailure(int sqliteCode, int systemErrno) {
    switch (sqliteCode & 0xFF) {
        case SQLITE_OK: return systemErrno ? DbFailure::Other : DbFailure::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return DbFailure::Locked;
        // SQLite reports a write that found no room (ENOSPC) as SQLITE_FULL, and so it does a
        // file that reached its largest allowed size.
        case SQLITE_FULL: return DbFailure::NoSpace;
        case SQLITE_READONLY: return DbFailure::ReadOnly;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return DbFailure::Damaged;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            // A failed read, write, sync or open: the operating system's error says why.
            switch (systemErrno) {
                case ENOSPC:
                case EDQUOT:
                case EFBIG: return DbFailure::NoSpace;
                case EROFS:
                case EACCES:
                case EPERM: return DbFailure::ReadOnly;
                // SQLITE_PERM counts as ReadOnly even when the system error is unknown.
                default: return (sqliteCode & 0xFF) == SQLITE_PERM ? DbFailure::ReadOnly : DbFailure::Other;
            }
        default: return DbFailure::Other;
    }
}

void SqliteDb::close() {
    if (db_) {
        // close_v2 defers the real close while statements are still unfinalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteDb::exec(std::string_view sql) {
    if (!db_) return fail("exec", "database is not open");
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message from sqlite3_exec must be released with sqlite3_free, and the SQL text is
        // added to the error.
        lastError_ = std::string(message ? message : sqlite3_errstr(rc)) + " (in: " + text + ")";
        lastCode_ = rc;
        lastErrno_ = sqlite3_system_errno(db_);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteDb::fail(std::string_view context) {
    if (!db_) return fail(context, "database is not open");
    return fail(context, sqlite3_errmsg(db_), sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
}

// Always returns false, so callers can write return fail(...).
bool SqliteDb::fail(std::string_view context, std::string_view message, int code, int systemErrno) {
    lastError_ = std::string(context) + ": " + std::string(message);
    lastCode_ = code;
    lastErrno_ = systemErrno;
    return false;
}

std::int64_t SqliteDb::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int SqliteDb::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

Statement::Statement(SqliteDb& db, std::string_view sql) : db_(db) {
    if (!db.handle()) {
        db.fail("prepare", "database is not open");
        failed_ = true;
        return;
    }
    // sqlite3_prepare_v2 takes an int byte count, and passing the size means the view needs no
    // terminating NUL.
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        db.fail("prepare \"" + std::string(sql) + "\"");
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        failed_ = true;
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

namespace {
bool tooLong(std::string_view bytes) { return bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()); }
}  // namespace

Statement& Statement::bind(int index, std::int64_t value) {
    // fail() returns false, so failed_ becomes true and later steps refuse to run.
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = !db_.fail("bind");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (stmt_ && sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) failed_ = !db_.fail("bind");
    return *this;
}

Statement& Statement::bindText(int index, std::string_view utf8) {
    if (!stmt_) return *this;
    if (tooLong(utf8) ||
        sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = !db_.fail("bind text");
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    if (!stmt_) return *this;
    // An empty blob is stored as a zero-length blob, not as NULL; both read back empty.
    if (tooLong(bytes) ||
        sqlite3_bind_blob(stmt_, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = !db_.fail("bind blob");
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (stmt_ && sqlite3_bind_null(stmt_, index) != SQLITE_OK) failed_ = !db_.fail("bind");
    return *this;
}

bool Statement::step() {
    // Once a prepare, bind or step has failed, the statement never steps again until reset().
    if (!stmt_ || failed_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        db_.fail("step \"" + std::string(sqlite3_sql(stmt_)) + "\"");
    }
    return false;
}

bool Statement::run() {
    while (step()) {
    }
    return !failed_;
}

void Statement::reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // The prepared statement is kept, every parameter returns to NULL and the failure flag clears,
    // so the statement can be reused.
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
}

std::int64_t Statement::int64At(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

int Statement::intAt(int column) const {
    const std::int64_t v = int64At(column);
    // Out-of-range values saturate: 3000000000 reads as INT_MAX.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Statement::doubleAt(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

std::string Statement::textAt(int column) const {
    if (!stmt_) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    // The text is fetched before the byte count, so the count matches the text form, and a NULL
    // column gives an empty string.
    return text && size > 0 ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string Statement::blobAt(int column) const {
    if (!stmt_) return {};
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data && size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// Without a prepared statement every column counts as NULL.
bool Statement::isNull(int column) const { return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Transaction::Transaction(SqliteDb& db) : db_(db) {
    if (!db_.handle()) {
        db_.fail("transaction", "database is not open");
        return;
    }
    // Autocommit off means a transaction is already open, so a savepoint lets this part roll back
    // alone.
    nested_ = sqlite3_get_autocommit(db_.handle()) == 0;
    // BEGIN IMMEDIATE takes the write lock at once, so a busy file fails here rather than at the
    // first write; if this fails, active_ stays false and commit returns false.
    active_ = db_.exec(nested_ ? "SAVEPOINT rz_nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!active_) return;
    // Keep the reason of the failure that led here, not the rollback's.
    const std::string reason = db_.lastError();
    const int code = db_.lastCode();
    const int systemErrno = db_.lastSystemErrno();
    if (nested_)
        db_.exec("ROLLBACK TO rz_nested; RELEASE rz_nested");
    else
        db_.exec("ROLLBACK");
    db_.fail("transaction rolled back", reason, code, systemErrno);
}

bool Transaction::commit() {
    if (!active_) return false;
    // When nested, only the savepoint is released, and the outer transaction's own commit makes
    // the changes lasting.
    if (!db_.exec(nested_ ? "RELEASE rz_nested" : "COMMIT")) return false;  // the destructor rolls back
    active_ = false;
    return true;
}

}  // namespace rz
