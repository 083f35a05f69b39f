// The evening's journal: one CSV line per result or change, flushed at once.

#include "engine/journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "base/cp1252.h"
#include "base/tdatetime.h"

namespace rz {

namespace {

// Open writes this header only into a new or empty file, and ReadJournal skips the first line only
// when it begins with "time" in quotes.
constexpr const char* kHeader = "\"time\",\"tournament\",\"match\",\"machine\",\"winner\",\"loser\",\"action\",\"detail\"\n";

// Every field is quoted whatever it holds, and an inner quote is doubled so splitRecord can undo
// it: a"b becomes "a""b".
std::string quoted(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        // A line break inside a name would split the record; names never hold one.
        out += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return out + "\"";
}

// Splits one CSV record; false when its quoting is broken.
bool splitRecord(const std::string& line, std::vector<std::string>& fields) {
    // A field in quotes runs to its closing quote and an unquoted one runs to the next comma. For
    // "a""b",c this gives the fields a"b and c, and "a", gives a and an empty field, because the
    // trailing comma opens one more.
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                // A quote that is never closed makes the record broken.
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            while (i < line.size() && line[i] != ',') field += line[i++];
        }
        fields.push_back(std::move(field));
        if (i >= line.size()) return true;
        // Any text after a closing quote other than a comma makes the record broken.
        if (line[i] != ',') return false;
        ++i;
    }
}

// The ISO date is the key Write compares with FDay, and it names the file that Open moves aside.
std::string dayOf(TDateTime time) { return formatIsoDate(time); }

// The day of a journal file's first line; empty when it has none.
std::string firstDayIn(const std::string& path) {
    // Damaged lines are skipped, so the day comes from the first readable line. An unreadable file
    // gives an empty day, and Open then appends to the file as it is.
    std::vector<JournalEntry> entries;
    int damaged = 0;
    if (!ReadJournal(path, entries, damaged) || entries.empty()) return {};
    return dayOf(entries.front().time);
}

}  // namespace

std::string FormatJournalTime(TDateTime time) {
    DateTimeParts p;
    // A time that cannot be decoded is written as an empty field, which ReadJournal later counts
    // as damaged.
    if (!decodeDateTime(time, p)) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

bool ParseJournalTime(const std::string& text, TDateTime& out) {
    DateTimeParts p;
    // The exact length of 19 rejects trailing text that sscanf alone would accept.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &p.year, &p.month, &p.day, &p.hour, &p.minute,
                    &p.second) != 6)
        return false;
    return encodeDateTime(p, out);
}

std::string Journal::PathOf(const std::string& folder, const std::string& isoDate) {
    // For folder "log" and date "D" this gives "log/journal-D.csv".
    return folder + (isoDate.empty() ? "/journal.csv" : "/journal-" + isoDate + ".csv");
}

Journal::Journal(std::string folder) : FFolder(std::move(folder)) {}

Journal::~Journal() {
    WriteWaiting();  // a last try for lines that still wait
    if (FFile) std::fclose(FFile);
}

// FReported is cleared again in Flush once everything waiting is written, so a later failure is
// reported anew.
bool Journal::FirstFailure() {
    if (!FFailed || FReported) return false;
    FReported = true;
    return true;
}

std::size_t Journal::TakeCaughtUp() { return std::exchange(FCaughtUp, 0); }

bool Journal::Open(const std::string& day) {
    // The old handle is closed even when the open below fails. FFile then stays null, and the next
    // Write tries again.
    if (FFile) {
        std::fclose(FFile);
        FFile = nullptr;
    }
    const std::string path = PathOf(FFolder);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const std::string old = firstDayIn(path);
        if (!old.empty() && old != day) {
            std::filesystem::rename(path, PathOf(FFolder, old), ec);
            if (ec) {
                FError = path + ": " + ec.message();
                return false;
            }
        }
    }
    // This is measured before fopen, because "ab" creates the file.
    const bool fresh = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
    FFile = std::fopen(path.c_str(), "ab");
    if (!FFile) {
        FError = path + ": " + std::strerror(errno);
        return false;
    }
    if (fresh && std::fputs(kHeader, FFile) < 0) {
        FError = path + ": " + std::strerror(errno);
        return false;
    }
    FDay = day;
    return true;
}

bool Journal::Append(const JournalEntry& e) {
    // Behind lines that wait, this one waits too: the journal keeps the order of the evening.
    const std::size_t waited = FWaiting.size();
    // Only the lines that were already waiting are counted as caught up; the new line is not. For
    // example, with two lines waiting, appending a third that writes gives FCaughtUp 2.
    FWaiting.push_back(e);
    return Flush(waited);
}

bool Journal::WriteWaiting() { return Flush(FWaiting.size()); }

bool Journal::Flush(std::size_t waited) {
    std::size_t written = 0;
    while (written < FWaiting.size() && Write(FWaiting[written])) ++written;
    FWaiting.erase(FWaiting.begin(), FWaiting.begin() + static_cast<std::ptrdiff_t>(written));
    if (!FWaiting.empty()) return false;
    if (FFailed) {
        // Whole again: the lines that waited are counted once, and a later failure is told anew.
        FCaughtUp += waited;
        FFailed = false;
        FReported = false;
    }
    return true;
}

bool Journal::Write(const JournalEntry& e) {
    const std::string day = dayOf(e.time);
    // The first line of a new day reopens the file, which moves the previous day's file aside.
    if ((!FFile || day != FDay) && !Open(day)) {
        FFailed = true;
        return false;
    }
    const std::string line = quoted(FormatJournalTime(e.time)) + "," + quoted(cp1252ToUtf8(e.tournament)) + "," +
                             quoted(e.match > 0 ? std::to_string(e.match) : std::string{}) + "," +
                             quoted(cp1252ToUtf8(e.machine)) + "," + quoted(cp1252ToUtf8(e.winner)) + "," +
                             quoted(cp1252ToUtf8(e.loser)) + "," + quoted(e.action) + "," + quoted(cp1252ToUtf8(e.detail)) + "\n";
    // This offset is where the file is cut back to if the line only partly reaches the disk.
    const long end = std::ftell(FFile);
    if (std::fputs(line.c_str(), FFile) < 0 || std::fflush(FFile) != 0) {
        FError = PathOf(FFolder) + ": " + std::strerror(errno);
        FFailed = true;
        std::fclose(FFile);
        FFile = nullptr;  // the next line tries to open it again
        // What part of the line reached the disk goes again, so the line written later is whole
        // (the file is only ever cut back, never padded).
        std::error_code ec;
        // The size is read from disk because the handle is already closed.
        const auto size = std::filesystem::file_size(PathOf(FFolder), ec);
        if (end >= 0 && !ec && size > static_cast<std::uintmax_t>(end))
            std::filesystem::resize_file(PathOf(FFolder), static_cast<std::uintmax_t>(end), ec);
        return false;
    }
    return true;
}

bool ReadJournal(const std::string& path, std::vector<JournalEntry>& out, int& damaged) {
    std::ifstream in(path, std::ios::binary);
    // False only when the file cannot be opened; damaged lines still give true.
    if (!in) return false;
    std::string line;
    std::vector<std::string> f;
    bool header = true;
    while (std::getline(in, line)) {
        // Stripping the CR lets files with CRLF line ends read too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            header = false;
            if (line.rfind("\"time\"", 0) == 0) continue;
        }
        // Blank lines are skipped without being counted as damaged.
        if (line.empty()) continue;
        JournalEntry e;
        if (!splitRecord(line, f) || (f.size() != 7 && f.size() != 8) || !ParseJournalTime(f[0], e.time)) {
            ++damaged;
            continue;
        }
        e.tournament = utf8ToCp1252(f[1]);
        // atoi turns a field that is not a number into 0, the same as "no single match".
        e.match = f[2].empty() ? 0 : std::atoi(f[2].c_str());
        e.machine = utf8ToCp1252(f[3]);
        e.winner = utf8ToCp1252(f[4]);
        e.loser = utf8ToCp1252(f[5]);
        e.action = f[6];
        // A seven-field line from an older journal keeps an empty detail.
        if (f.size() == 8) e.detail = utf8ToCp1252(f[7]);
        out.push_back(std::move(e));
    }
    return true;
}

}  // namespace rz
