#include "app/correction_flow.h"

#include "app/ended_tournaments.h"
#include "app/tdata.h"
#include "db/game_end.h"
#include "engine/journal_replay.h"
#include "engine/result_correction.h"

namespace rz {

namespace {

std::string nameOf(PPlayerItem p) { return p ? p->Name : std::string(); }

}  // namespace

bool JournalLine(Tdata& data, Journal& journal, const TGame* tournament, PGameItem game, const char* action) {
    JournalEntry e;
    e.time = data.clock->now();
    if (game && game->Tournament) tournament = game->Tournament;
    if (tournament) e.tournament = tournament->FName;
    if (game) {
        e.match = game->Number;
        e.machine = game->ResultMachine.empty() ? game->MachineName : game->ResultMachine;
        e.winner = nameOf(game->Winner);
        e.loser = nameOf(game->Loser);
    }
    e.action = action;
    // A start records the draw and a change of the field the field after it, so the
    // journal alone rebuilds the tournament (rizazive-admin journal replay).
    const std::string kind = action;
    if (tournament && !game && kind == "start" && tournament->FBuilt)
        e.detail = JournalDraw(*tournament);
    else if (tournament && !game && (kind == "late entry" || kind == "withdrawal" || kind == "replacement"))
        e.detail = JournalField(*tournament);
    return ReportJournal(data, journal, journal.Append(e));
}

bool ReportJournal(Tdata& data, Journal& journal, bool written) {
    const std::string& error = journal.error();
    const auto colon = error.find(": ");
    if (const std::size_t lines = journal.TakeCaughtUp(); lines > 0)
        data.notices.push_back(data.lan.formatted(CorrectionFlow::kTextJournalWritten,
                                                  {error.substr(0, colon), std::to_string(lines)}));
    if (written) return true;
    // The lines wait in memory and go to the journal before the next one.
    if (journal.FirstFailure())
        data.notices.push_back(data.lan.formatted(
            CorrectionFlow::kTextJournal,
            {error.substr(0, colon), colon == std::string::npos ? std::string() : error.substr(colon + 2)}));
    return false;
}

bool CorrectionFlow::Run(PGameItem game, const std::function<bool()>& passwordOk) {
    if (!game || !game->Tournament || game->State != gsFinished) return false;
    TGame& t = *game->Tournament;
    const CorrectionCheck check = CheckCorrection(t, *game);
    const std::string caption = d_.lan.text(131);
    if (check.status == CorrectionStatus::NotAPair) {
        messages_.Message(caption, d_.lan.text(kTextBye));
        return false;
    }
    if (check.status == CorrectionStatus::Blocked) {
        const int blocker = check.blocker ? check.blocker->Number : 0;
        messages_.Message(caption, d_.lan.formatted(kTextBlocked, {game->Number, blocker, blocker}));
        return false;
    }
    if (check.status == CorrectionStatus::SidesChanged) {
        messages_.Message(caption, d_.lan.formatted(kTextSidesChanged, {game->Number}));
        return false;
    }
    if (check.status != CorrectionStatus::Allowed) return false;

    CorrectionPrompt prompt;
    prompt.match = d_.lan.formatted(kTextMatch, {game->Number, t.FName});
    prompt.player1 = nameOf(game->Player1);
    prompt.player2 = nameOf(game->Player2);
    prompt.winnerSide = game->Winner == game->Player1 ? 1 : 2;
    if (!dialog_.AskSwap(prompt) || !passwordOk()) return false;

    const Correction done = CorrectResult(t, game->Number);
    if (done.status != CorrectionStatus::Allowed) return false;
    if (done.endingChanged && d_.statistics) {
        Rebooking booked = Rebooking::Failed;
        // Behind an ending of the same run that still waits, the correction waits too (in
        // its place), so the statistics are booked in the order the results were entered.
        if (!d_.pendingEndings.Waits(t.FRunStamp)) {
            BusyTimeoutScope shortWait(d_.databases.db(), Tdata::kFrameLoopBusyMs);
            booked = RebookGameEnd(*d_.statistics, t, d_.settings.AutoCalcReview, d_.clock->now());
        }
        std::string error;
        if (booked == Rebooking::Failed && d_.pendingEndings.AddCorrected(t, error)) {
            // Waits on disk and is booked from the frame loop once the database is free.
            d_.notices.push_back(d_.StatisticsWaitText());
        } else if (booked == Rebooking::Failed || booked == Rebooking::NotRecorded) {
            // A correction kept in memory only is still booked while the program runs.
            const bool waits = d_.pendingEndings.Waits(t.FRunStamp);
            const std::string reason = booked == Rebooking::NotRecorded ? std::string("-")
                                       : error.empty()                  ? d_.databases.lastError()
                                                                        : error;
            // The waiting message names the database and what is wrong with it already.
            d_.notices.push_back(waits ? d_.StatisticsWaitText() : d_.lan.formatted(kTextStatistics, {t.FName, reason}));
        }
        if (d_.loadRanking) d_.loadRanking("m");
    }
    if (!t.FRunning) {
        // The ended tournament's file beside the state file holds the corrected result.
        d_.KeepEnded(t);
    }
    JournalLine(d_, journal_, &t, game, "correction");
    d_.SaveState();
    return true;
}

}  // namespace rz
