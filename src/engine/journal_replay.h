#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/journal.h"

namespace rz {

class TGame;

// What a journal line records of a tournament's field, in its detail field:
// the entries in their order, each "contact:active:name" (active 1 while the entry still has
// an open match), separated by ';' ('\' escapes ';', '|' and itself in names).
// A tournament's start adds "|" and its drawn first round (for each first-round match the
// entry index of side 1 and side 2, -1 for an empty side, separated by ',') and "|" and its
// prize pool in 1/10,000.
std::string JournalField(const TGame& t);
std::string JournalDraw(const TGame& t);

// The result of playing a journal through again.
struct ReplayReport {
    int tournaments = 0;  // tournaments of the state file that were rebuilt and compared
    int lines = 0;        // journal lines that were replayed
    // One line each: where the state file differs from what the journal leaves, or a journal
    // line that could not be replayed on the rebuilt tournament.
    std::vector<std::string> differences;
    // What the replay could not rebuild itself and took from the state file instead.
    std::vector<std::string> notes;
};

// Rebuilds what the state file should hold from the journal: every tournament of the state
// file whose start is in the journal is drawn again (with the draw the start line records,
// or, for a start line without it, the first round of the state file), then its results,
// corrections, late entries, withdrawals and replacements are played in the journal's order.
// The tournament's settings (system, forwarding, fees, machines, the bracket's links) come
// from the state file. Compared with the state file: the field (entries in order), every
// match's winner and loser, each entry's points, wins and losses, the first loser, the prize
// pool and whether the tournament runs. A tournament the journal started but neither ended nor deleted must be
// in the state file. `machines` is the number of machines the state file's tournaments use.
// With `keptEnded` (the bytes of each ended tournament kept beside the state file, the newest
// of a name last), every one the journal started is played again as well and compared, ended
// with its standings, with its kept file; a tournament the journal ended without a kept file
// is noted. An ended tournament the state file carries until its file can be written (all its
// places decided, as it stood before its standings) is compared ended too. False when the
// state file or a kept file cannot be read.
bool ReplayJournal(const std::vector<JournalEntry>& journal, std::string_view stateBytes, int machines,
                   ReplayReport& out, std::string& error, const std::vector<std::string>* keptEnded = nullptr);

}  // namespace rz
