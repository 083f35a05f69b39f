#pragma once

#include <functional>
#include <string>

#include "app/operator_flows.h"
#include "engine/journal.h"
#include "engine/model.h"

namespace rz {

class Tdata;

// What the correction dialog shows: the match and both players, `winnerSide` marking who won.
struct CorrectionPrompt {
    std::string match;
    std::string player1;
    std::string player2;
    int winnerSide = 1;
};

// The correction dialog, behind an interface so the flow can be tested with scripted answers.
class CorrectionDialogs {
public:
    virtual ~CorrectionDialogs() = default;
    // True when the operator chose to swap the winner.
    virtual bool AskSwap(const CorrectionPrompt& prompt) = 0;
};

// Writes one line of the evening's journal for match `game` (nil: a line for the whole
// tournament `tournament`). A journal that cannot be written is reported once, as a notice;
// play goes on and the line waits to be written before the next one. Returns whether the
// line (and every one that waited) was written.
bool JournalLine(Tdata& data, Journal& journal, const TGame* tournament, PGameItem game, const char* action);
// Tells the operator what became of the journal's writing: once when lines begin to wait
// (`written` false), once when the lines that waited are all written. Returns `written`.
bool ReportJournal(Tdata& data, Journal& journal, bool written);

// A long press on a finished match: the correction of its result. A match whose players have
// moved on to a match that is running or decided names that match instead; a match against a
// bye says it has nothing to swap; a match whose players' places a late entry or a withdrawal
// changed after its result says it can no longer be corrected. Otherwise the dialog asks, the
// add-game password is checked, the result is swapped, an ended tournament's statistics are
// booked anew, the journal gets its line and the state file is written.
class CorrectionFlow {
public:
    CorrectionFlow(Tdata& data, FlowDialogs& messages, CorrectionDialogs& dialog, Journal& journal)
        : d_(data), messages_(messages), dialog_(dialog), journal_(journal) {}

    // `passwordOk` checks the add-game password (it may prompt). True when the result was swapped.
    bool Run(PGameItem game, const std::function<bool()>& passwordOk);

    // The texts the flow uses, in the language file's numbered section.
    static constexpr int kTextMatch = 152;       // match number, tournament name
    static constexpr int kTextBlocked = 153;     // match, blocking match, blocking match
    static constexpr int kTextBye = 154;
    static constexpr int kTextStatistics = 155;  // tournament name, reason
    static constexpr int kTextJournal = 156;     // file, reason: the lines wait
    static constexpr int kTextJournalWritten = 245;  // file, lines that waited
    static constexpr int kTextPassword = 157;
    static constexpr int kTextNotKept = 169;     // tournament name, reason: not kept for a restart
    static constexpr int kTextSidesChanged = 177;  // match: a late entry changed its players' places

private:
    Tdata& d_;
    FlowDialogs& messages_;
    CorrectionDialogs& dialog_;
    Journal& journal_;
};

}  // namespace rz
