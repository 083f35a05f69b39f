// stats show: the statistics rows of the dart database, read-only, with the players' names
// from the contact database beside it.

#include <sqlite3.h>

#include <filesystem>

#include "admin.h"
#include "file_checks.h"

namespace rz::admin {

namespace {

// Relative to the working directory.
constexpr const char* kDefaultDatabase = "database/dart.ABS";
// Looked for in the same folder as the statistics database.
constexpr const char* kContactsName = "contacts.abs";

// One read-only connection; a venue's databases may be in use by the program meanwhile, so
// nothing is written (not even beside the file) and a lock is waited for.
class Connection {
public:
    explicit Connection(const std::string& path) {
        // The path is turned into a URI and opened read-only with SQLITE_OPEN_URI.
        if (sqlite3_open_v2(readOnlyDatabaseUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK)
            throw UsageError("'" + path + "': " + message());
        // Waits up to 10000 ms for a lock before a statement fails busy.
        sqlite3_busy_timeout(db_, 10000);
    }
    ~Connection() { sqlite3_close(db_); }
    // Copies are deleted because two copies would close the same handle twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) throw UsageError(message());
        return stmt;
    }
    // db_ stays null only when SQLite could not allocate a handle at all.
    std::string message() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

private:
    sqlite3* db_ = nullptr;
};

class Query {
public:
    // The statement is prepared here and finalized in the destructor; a failed prepare throws with
    // the connection's message.
    Query(Connection& db, const char* sql) : db_(db), stmt_(db.prepare(sql)) {}
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // True for each row and false once done; any other result, a busy lock after the timeout
    // included, throws with the connection's message.
    bool row() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw UsageError(db_.message());
    }

private:
    Connection& db_;
    sqlite3_stmt* stmt_;
};

// A NULL column gives an empty string.
std::string textAt(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? text : "";
}

}  // namespace

int statsCommand(const Args& args) {
    // Accepts "show" alone or "show --database FILE"; any other shape gives the usage line.
    if (args.empty() || args[0] != "show" || (args.size() != 1 && (args.size() != 3 || args[1] != "--database")))
        throw UsageError("usage: rizazive-admin stats show [--database FILE]");
    const std::string path = args.size() == 3 ? args[2] : kDefaultDatabase;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw UsageError("cannot read '" + path + "'");
    const std::string contacts = (std::filesystem::path(path).parent_path() / kContactsName).string();
    // Names are joined only when the contacts file exists; otherwise the query without a join is
    // used.
    const bool withNames = std::filesystem::is_regular_file(contacts, ec);

    Connection db(path);
    if (withNames) {
        Query attach(db, "ATTACH DATABASE ? AS contacts");
        // The filename is bound as a parameter and also turned into a read-only URI;
        // SQLITE_TRANSIENT makes SQLite copy the temporary string, which is destroyed when this
        // statement ends.
        sqlite3_bind_text(attach.get(), 1, readOnlyDatabaseUri(contacts).c_str(), -1, SQLITE_TRANSIENT);
        // A single step runs the ATTACH.
        attach.row();
    }
    // Both queries return the same eleven columns, so the loop reads the same indexes; column 8 is
    // 1 only when the LEFT JOIN found a contact row and is always 0 without names.
    Query rows(db, withNames ? "SELECT s.idxUserID, s.dwGames, s.dwWins, s.dwLoose, s.dwScore, s.dwWertung, "
                               "s.cGewinn, s.cEingezahlt, c.idIndex IS NOT NULL, c.strNachname, c.strVorname "
                               "FROM main.tblUser s LEFT JOIN contacts.tblUser c ON c.idIndex = s.idxUserID "
                               "ORDER BY s.idxUserID"
                             : "SELECT idxUserID, dwGames, dwWins, dwLoose, dwScore, dwWertung, cGewinn, "
                               "cEingezahlt, 0, '', '' FROM main.tblUser ORDER BY idxUserID");
    nlohmann::json players = nlohmann::json::array();
    while (rows.row()) {
        sqlite3_stmt* r = rows.get();
        // Names are stored as UTF-8, as JSON wants them; the screen shows "surname first name".
        nlohmann::json name = nullptr;
        // Without a matching contact the name stays JSON null.
        if (sqlite3_column_int(r, 8)) name = textAt(r, 9) + " " + textAt(r, 10);
        players.push_back({{"contact", sqlite3_column_int64(r, 0)},
                           {"name", std::move(name)},
                           {"games", sqlite3_column_int64(r, 1)},
                           {"wins", sqlite3_column_int64(r, 2)},
                           {"losses", sqlite3_column_int64(r, 3)},
                           {"score", sqlite3_column_int64(r, 4)},
                           {"rating", sqlite3_column_int64(r, 5)},
                           {"winnings", sqlite3_column_double(r, 6)},
                           {"paidIn", sqlite3_column_double(r, 7)}});
    }
    printJson({{"database", path}, {"contacts", withNames ? nlohmann::json(contacts) : nlohmann::json(nullptr)},
               {"players", std::move(players)}});
    return 0;
}

}  // namespace rz::admin
