#pragma once

#include <string>

namespace rz {
class TRizaZive;
class TzvLan;
struct TGameData;
}  // namespace rz

namespace rz::admin {

// Each check reads one of the program's files as the program does and returns what makes it
// unusable, as one line of text (without the file name), or an empty text when it is fine.
// None of them changes the file.

// The state file must hold the header value; every tournament block after it must be
// restored. `engine` receives the tournaments that could be read, with as many machines
// ("Gerät n") as they use, even when the file is damaged.
std::string stateFileProblem(const std::string& path, TRizaZive& engine);
// The settings document must parse (it is read from a private copy, so a damaged one is not
// moved aside).
std::string settingsProblem(const std::string& path, TGameData& data);
// A language file must be text and hold the text table (section "Dialogs", key 0 onwards).
std::string languageFileProblem(const std::string& path, TzvLan& lan);
// A definition must be text and hold the section "Settings".
std::string definitionProblem(const std::string& path);
// The resource container must unpack, and its entries must fill the unpacked data exactly.
std::string containerProblem(const std::string& path);
// The graphics package must unpack and match its checksum and layout.
std::string graphicsPackageProblem(const std::string& path);
// A database file must open read-only, pass PRAGMA quick_check and hold `table`.
std::string databaseProblem(const std::string& path, const char* table);

// The URI under which SQLite reads a database file (with SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)
// without leaving anything beside it. A file the program has open (its write-ahead log is
// there) is read through the log and index that already exist; a closed one is read as
// immutable, because even a read-only connection would otherwise create both files and leave
// them behind, possibly owned by another account than the program's.
std::string readOnlyDatabaseUri(const std::string& path);

}  // namespace rz::admin
