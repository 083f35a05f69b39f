#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/clock.h"

namespace rz {

// One line of the evening's journal. Names are the engine's Windows-1252 text; the file
// holds them as UTF-8.
struct JournalEntry {
    TDateTime time = 0;
    std::string tournament;
    int match = 0;  // 0: the line concerns no single match
    std::string machine;
    std::string winner;
    std::string loser;
    std::string action;  // "result", "correction", "late entry", "withdrawal", "replacement",
                         // "start", "deletion", "game end"; "statistics reset" (every
                         // player's statistics cleared; no tournament)
    // What a line records beyond the names: a start, the draw, and a change of the field,
    // the field after it (see JournalField, JournalDraw). Empty in journals written before.
    std::string detail;
};

// Appends every result and every change of the evening to `folder`/journal.csv, one CSV line
// each (time, tournament, match, machine, winner, loser, action, detail; every field quoted),
// flushed at once so a crash loses nothing. The file holds one day: the first line of a new
// day moves the old file aside as journal-YYYY-MM-DD.csv (the day of its first line).
// A journal that cannot be written never stops play: Append returns false and error() says
// why, and the caller reports it once (FirstFailure). The line is not given up: it waits in
// memory with those before it and is written, in their order, before the next line (or at
// WriteWaiting); once they are all on disk the caller says so once (TakeCaughtUp).
class Journal {
public:
    explicit Journal(std::string folder);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // True when `entry` and every line that waited before it are on disk.
    bool Append(const JournalEntry& entry);
    // Writes the lines that wait; true when none waits any more.
    bool WriteWaiting();
    std::size_t Waiting() const { return FWaiting.size(); }
    const std::string& error() const { return FError; }
    // True exactly once while lines wait: on the first failed write since the journal was
    // made or since the lines that waited last were written.
    bool FirstFailure();
    // The number of lines that waited and are now written, once (then 0): the journal is
    // whole again.
    std::size_t TakeCaughtUp();

    // The path of the journal of day `isoDate` ("YYYY-MM-DD"); empty: the current file.
    static std::string PathOf(const std::string& folder, const std::string& isoDate = {});

private:
    bool Open(const std::string& day);
    bool Write(const JournalEntry& entry);
    bool Flush(std::size_t waited);  // writes the lines that wait, `waited` of them from before

    std::string FFolder;
    std::FILE* FFile = nullptr;
    std::string FDay;  // the day the open file holds
    std::string FError;
    bool FFailed = false;
    bool FReported = false;
    std::vector<JournalEntry> FWaiting;  // lines not yet on disk, oldest first
    std::size_t FCaughtUp = 0;
};

// Reads a journal file back; false when it cannot be read. A line that is not well-formed
// CSV of seven fields (older journals) or eight is skipped and counted in `damaged`.
bool ReadJournal(const std::string& path, std::vector<JournalEntry>& out, int& damaged);

// "YYYY-MM-DD HH:MM:SS" as the journal writes a time; false when it cannot be read.
std::string FormatJournalTime(TDateTime time);
bool ParseJournalTime(const std::string& text, TDateTime& out);

}  // namespace rz
