// Checks of the program's files, shared by the show commands and `check`.

#include "file_checks.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/ini_file.h"
#include "container/container_entries.h"
#include "container/resource_container.h"
#include "engine/rizazive.h"
#include "engine/state_file.h"
#include "lang/zv_lan.h"
#include "render/package_format.h"
#include "settings/settings_file.h"

namespace rz::admin {

namespace {

namespace fs = std::filesystem;

// Reads a whole file of at most `limit` bytes; the problem, or empty.
std::string readBounded(const std::string& path, std::size_t limit, std::string& bytes) {
    // With the error_code overloads nothing throws, and a failed query counts as "not a regular
    // file".
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fs::exists(path, ec) ? "not a file" : "missing";
    const auto size = fs::file_size(path, ec);
    // The size is checked before reading, so an oversized file is reported with its byte count
    // instead of being read. If the size cannot be determined, the limit passed to readWholeFile
    // still bounds the read.
    if (!ec && size > limit)
        return "too large: " + std::to_string(size) + " bytes, at most " + std::to_string(limit) + " are read";
    if (!readWholeFile(path, bytes, limit)) return "cannot be read";
    return {};
}

// Text files of the program hold no control characters besides tab, CR and LF.
std::string binaryProblem(const std::string& bytes) {
    if (bytes.empty()) return "empty file";
    // Only the first offending byte is reported; a NUL at offset 5, for example, gives "not a text
    // file (byte 0x00 at offset 5)". Bytes of 0x20 and above, DEL and high bytes included, pass.
    const auto bad = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\r' && u != '\n';
    });
    if (bad == bytes.end()) return {};
    // 80 characters hold the fixed text, two hex digits and a size_t offset of up to 20 digits.
    char text[80];
    std::snprintf(text, sizeof text, "not a text file (byte 0x%02X at offset %zu)", static_cast<unsigned char>(*bad),
                  static_cast<std::size_t>(bad - bytes.begin()));
    return text;
}

void addMachines(TRizaZive& engine, int count) {
    // Names are "Gerät 1", "Gerät 2" and so on in Windows-1252, where 0xE4 is "ä". A count of zero
    // or less adds nothing.
    for (int i = 0; i < count; ++i) engine.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
}

// A folder of our own, removed with everything in it.
class PrivateFolder {
public:
    // mkdtemp creates a new folder with a unique name; when it fails, path_ stays empty, and
    // callers test for that.
    PrivateFolder() {
        std::string tmpl = (fs::temp_directory_path() / "rizazive-admin-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~PrivateFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class ReadOnlyDatabase {
public:
    // SQLite may return a handle even when opening fails, so message() can still explain the
    // failure and the destructor closes the handle in either case.
    explicit ReadOnlyDatabase(const std::string& path) {
        if (sqlite3_open_v2(readOnlyDatabaseUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK)
            error_ = message();
    }
    ~ReadOnlyDatabase() { sqlite3_close(db_); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    const std::string& error() const { return error_; }
    // A null handle after sqlite3_open_v2 only occurs when SQLite could not allocate one.
    std::string message() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

}  // namespace

std::string stateFileProblem(const std::string& path, TRizaZive& engine) {
    std::string bytes;
    if (std::string problem = readBounded(path, file_limit::kStateFile, bytes); !problem.empty()) return problem;
    // readBounded accepts an empty file, so it gets a message of its own here.
    if (bytes.empty()) return "empty file (0 bytes), not a state file";
    // Every state file starts with the header value, which is all an empty one holds.
    const TRizaZive empty;
    // The header is produced by saving an empty engine, so it follows the save format instead of a
    // copied byte sequence.
    const std::string header = SaveStateToBytes(empty);
    // A file shorter than the header compares unequal and is reported here as well.
    if (bytes.compare(0, header.size(), header) != 0) return "not a state file (no header)";
    // The file names machines by their index; give the engine as many machines as the
    // tournaments use.
    int machines = 0;
    bool complete = false;
    {
        TRizaZive probe;
        // The trial load gets 256 machines, so any machine index up to 255 that a tournament names
        // resolves. The highest index found then sizes the caller's engine; tournaments on
        // machines 0 and 3, for example, give 4.
        addMachines(probe, 256);
        complete = LoadStateFromBytes(probe, bytes);
        for (auto& t : probe.FGames)
            for (int m : t->FMachines) machines = std::max(machines, m + 1);
    }
    // Only the missing machines are added; when the engine already has enough, the count is zero
    // or negative and nothing is added.
    addMachines(engine, machines - engine.Automaten().Count());
    const bool again = LoadStateFromBytes(engine, bytes);
    // The file counts as sound only when both the trial load and the load into the caller's engine
    // read every block.
    if (complete && again) return {};
    return "damaged: " + std::to_string(engine.GameCount()) + " tournament(s) could be read, the rest not";
}

std::string settingsProblem(const std::string& path, TGameData& data) {
    std::string bytes;
    if (std::string problem = readBounded(path, file_limit::kXmlDocument, bytes); !problem.empty()) return problem;
    // Loading moves a damaged document aside: read a private copy, never the operator's file.
    PrivateFolder folder;
    const std::string copy = folder.path() + "/settings.xml";
    // An empty folder path means mkdtemp failed.
    if (folder.path().empty() || !writeFileAtomically(copy, bytes)) return "cannot be copied for reading";
    // Only a Damaged result counts as a problem; every other load result is accepted.
    if (loadSettings(data, copy) == SettingsLoadResult::Damaged) return "not a readable settings document";
    return {};
}

std::string languageFileProblem(const std::string& path, TzvLan& lan) {
    std::string bytes;
    if (std::string problem = readBounded(path, file_limit::kLanguageFile, bytes); !problem.empty()) return problem;
    if (std::string problem = binaryProblem(bytes); !problem.empty()) return problem;
    // loadLanguage reads the file again from its path, not from the bytes checked above.
    if (!lan.loadLanguage(path)) return "cannot be read";
    if (lan.textCount() == 0) return "not a language file: no text table (section [Dialogs] with 0=...)";
    return {};
}

std::string definitionProblem(const std::string& path) {
    std::string bytes;
    if (std::string problem = readBounded(path, file_limit::kDefinitionFile, bytes); !problem.empty()) return problem;
    if (std::string problem = binaryProblem(bytes); !problem.empty()) return problem;
    // The profile is parsed from the bytes already read and checked above.
    if (!IniFile::parseProfile(bytes).hasSection("Settings"))
        return "not a tournament definition: no [Settings] section";
    return {};
}

std::string containerProblem(const std::string& path) {
    std::string bytes;
    if (std::string problem = readBounded(path, file_limit::kResourceContainer, bytes); !problem.empty()) return problem;
    ResourceContainer container;
    std::string error;
    container.setErrorHook([&error](const std::string& text) { error = text; });
    // open may throw; any exception from it is reported as damage.
    try {
        if (!container.open(path)) return error.empty() ? "cannot be opened" : error;
    } catch (const std::exception& e) {
        return std::string("damaged: ") + e.what();
    }
    const ContainerListing listing = container.entries();
    // With three readable entries, for example, the text reads "the entries after the 3. do not
    // fit the data".
    if (listing.damaged)
        return "damaged: the entries after the " + std::to_string(listing.entries.size()) + ". do not fit the data";
    return {};
}

std::string graphicsPackageProblem(const std::string& path) {
    std::string bytes;
    if (std::string problem = readBounded(path, file_limit::kGraphicsPackage, bytes); !problem.empty()) return problem;
    GraphicsPackage package;
    std::string error;
    if (!unpackGraphicsPackage(bytes, package, &error)) return error;
    return {};
}

std::string databaseProblem(const std::string& path, const char* table) {
    std::error_code ec;
    // This check reads no bytes itself; SQLite opens the file directly.
    if (!fs::is_regular_file(path, ec)) return fs::exists(path, ec) ? "not a file" : "missing";
    ReadOnlyDatabase db(path);
    if (!db.error().empty()) return "cannot be opened: " + db.error();
    sqlite3_stmt* stmt = nullptr;
    std::string problem;
    // A file SQLite does not recognise at all fails before the check runs, a damaged one
    // may fail there as well.
    auto failure = [&db] {
        // The low byte of an extended code is the primary result code, so every SQLITE_CORRUPT
        // variant counts as damage.
        return (sqlite3_extended_errcode(db.handle()) & 0xFF) == SQLITE_CORRUPT ? "damaged: " + db.message()
                                                                              : "not a database: " + db.message();
    };
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) {
        problem = failure();
    } else {
        const int rc = sqlite3_step(stmt);
        // Only the first row is read: a sound file yields the single row "ok", and otherwise the
        // first problem found is reported.
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const std::string result = text ? text : "";
            if (result != "ok") problem = "damaged: " + result;
        } else {
            problem = failure();
        }
    }
    sqlite3_finalize(stmt);
    if (!problem.empty()) return problem;
    // The table name is bound as a parameter, so it needs no quoting inside the SQL text.
    if (sqlite3_prepare_v2(db.handle(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return "cannot be read: " + db.message();
    // SQLITE_STATIC fits because `table` outlives the statement, which is finalized before return.
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW) return {};
    // SQLITE_DONE without a row means the table does not exist.
    if (rc == SQLITE_DONE) return std::string("not a database of the program: no table ") + table;
    return "cannot be read: " + db.message();
}

std::string readOnlyDatabaseUri(const std::string& path) {
    std::error_code ec;
    // The file counts as in use only when both the -wal and the -shm file are present.
    const bool inUse = fs::exists(path + "-wal", ec) && fs::exists(path + "-shm", ec);
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    std::string uri = "file:";
    // The normalized absolute path is copied character by character, and '%', '?' and '#' are
    // percent-encoded so they cannot end the path or start a query; "a#b", for example, becomes
    // "a%23b".
    for (const char c : absolute.lexically_normal().string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + (inUse ? "?mode=ro" : "?mode=ro&immutable=1");
}

}  // namespace rz::admin
