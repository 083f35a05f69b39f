/*
 * Connects the engine's best-of ladder to the statistics and challenge databases and to the
 * operator's challenge dialogs. The constructor installs the engine callbacks that draw cells,
 * allow a game, write ranks and count challenges, chains itself in front of the title handler and
 * builds both lists; the destructor removes them and restores the old title handler. Connect gives
 * the operator hooks lambdas that also hold a shared_ptr to the object. Database failures become
 * notices in Tdata through Report, and the pending pair is published to Tdata as a snapshot.
 * RunDailyLadderMaintenance expires old challenges and sinks inactive players.
 */
#include "app/ladder_flows.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/challenge_dialogs.h"
#include "app/operator_flows.h"
#include "app/tdata.h"
#include "db/best_of_store.h"
#include "db/challenge_store.h"
#include "db/contact_store.h"
#include "db/game_end.h"
#include "views/best_of_view.h"

namespace rz {

namespace {

// The language text that reports places that could not be stored.
constexpr int kRanksNotSaved = 148;
// The language text that reports challenges that could not be read or stored.
constexpr int kChallengeNotSaved = 151;
// The question for a recorded challenge, and the request list as the guest choice.
constexpr int kRecordedCaption = 67, kRecordedMessage = 68, kRecordedDescription = 69;

const MonthNames& MonthsOf(const Tdata& d) {
    // Language index 0 gets German short month names, every other index English ones.
    return d.languageIndex == 0 ? germanShortMonthNames() : englishShortMonthNames();
}

}  // namespace

int InactivityDays(int decAfter) {
    // Settings 1 to 5 map to 7, 14, 30, 60 and 90 days; any other value, 0 included, gives 0.
    switch (decAfter) {
        case 1: return 7;
        case 2: return 14;
        case 3: return 30;
        case 4: return 60;
        case 5: return 90;
        default: return 0;
    }
}

int ChallengeExpiryDays(int decAfter) {
    static constexpr int kDays[] = {7, 14, 30, 60, 90};
    // A negative setting gives -1, which RunDailyLadderMaintenance takes as no expiry. 0 to 4
    // index the table, so 2 gives 30 days; 5 and above give 7.
    if (decAfter < 0) return -1;
    return decAfter < 5 ? kDays[decAfter] : 7;
}

LadderFlows::LadderFlows(Tdata& data, ChallengeDialogs& dialogs) : d_(data), dialogs_(dialogs) {
    TRizaZive& engine = *d_.engine;
    engine.OnDrawBestItem = [this](TRizaZive&, TTopPlayerItem& item) {
        // Pan and transition level are read at each draw, not at installation.
        DrawBestCell(d_.surface, item, d_.view.panX, d_.view.panY, d_.view.transitionLevel);
    };
    engine.OnAllowBestGame = [this](TRizaZive&, bool& allow) { AllowBestGame(allow); };
    // Inside a reordering the caller holds one transaction around all of these.
    engine.OnBestRangRefresh = [this](TRizaZive&, TTopPlayerItem& item) {
        // A failed write only sets the flag; BestOfResult clears it before moving the ladder and
        // checks it before committing.
        if (d_.statistics && !d_.statistics->setRank(item.Player.UserID, item.Player.Rank)) rankWriteFailed_ = true;
    };
    // A count that cannot be read shows no badge (value stays 0); the next refresh tries again.
    engine.OnGetChallengeCount = [this](TRizaZive&, int id, int& value) {
        if (d_.statistics && !ChallengeStore(d_.databases).count(id, value)) value = 0;
    };
    // The handler already installed is kept, called after this one, and restored by the
    // destructor.
    previousTitle_ = engine.OnTitlePlayerChange;
    engine.OnTitlePlayerChange = [this](TRizaZive& sender, PGameItem item, std::uint8_t part) {
        // A null item with the best-pair part is what PairChanged sends; every call is passed on
        // to the previous handler.
        if (!item && part == TRizaZive::kTitleBestPair) RefreshPairing();
        if (previousTitle_) previousTitle_(sender, item, part);
    };
    engine.FBest.FMonthNames = &MonthsOf(d_);
    // Both lists are built at once; a failed read becomes a notice.
    Report(Build());
}

LadderFlows::~LadderFlows() {
    TRizaZive& engine = *d_.engine;
    // Cleared so the engine no longer calls into this object once it is gone.
    engine.OnDrawBestItem = nullptr;
    engine.OnAllowBestGame = nullptr;
    engine.OnBestRangRefresh = nullptr;
    engine.OnGetChallengeCount = nullptr;
    engine.OnTitlePlayerChange = previousTitle_;
    // pendingBestOf points into this object's pairing_, so it is cleared with it.
    d_.pendingBestOf = nullptr;
}

void LadderFlows::Connect(OperatorFlowHooks& hooks, const std::shared_ptr<LadderFlows>& self) {
    // Each lambda holds a copy of self, so the object lives at least as long as the hooks that
    // call it.
    hooks.challengeSelection = [this, self](int x, int y) { return ChallengeSelection(x, y); };
    hooks.challengeAllowed = [this, self] { return ChallengeAllowed(); };
    hooks.hasPendingBestOf = [this, self] { return HasPendingBestOf(); };
    hooks.guestChallenge = [this, self] { GuestChallenge(); };
    hooks.bestOfResult = [this, self](int side) { BestOfResult(side); };
    hooks.resetBestMarks = [this, self] { ResetBestMarks(); };
    hooks.setBestViewMode = [this, self](int mode) { SetBestViewMode(mode); };
}

bool LadderFlows::Build() {
    TBestOf& best = d_.engine->FBest;
    // Taken before ClearBest, so a pair that was pending is reported as changed after the rebuild.
    const bool hadPending = best.HasPendingGame();
    best.ClearBest();
    bool ok = true;
    if (d_.statistics) {
        BestOfStore store(d_.databases);
        std::vector<TTopPlayer> players;
        if (d_.settings.TopMale.Enabled) {
            // ok stands last in each && so every list is built, and pruning runs, even after an
            // earlier failure.
            ok = store.buildList("m", TBestOf::ListSize(d_.settings.TopMale.Count), MonthsOf(d_), players) && ok;
            for (const TTopPlayer& p : players) best.AddMaleBest(p);
        }
        if (d_.settings.TopFemale.Enabled) {
            ok = store.buildList("w", TBestOf::ListSize(d_.settings.TopFemale.Count), MonthsOf(d_), players) && ok;
            for (const TTopPlayer& p : players) best.AddFemaleBest(p);
        }
        ok = PruneChallenges() && ok;
    }
    // Laid out even after a failed read, so the view shows whatever was built.
    best.LayoutBest();
    if (hadPending) PairChanged();
    return ok;
}

bool LadderFlows::PruneChallenges() {
    // Counts are refreshed even when pruning failed.
    bool ok = ChallengeStore(d_.databases).prune();
    d_.engine->FBest.RefreshChallengeCounts();
    return ok;
}

bool LadderFlows::PlayerOf(int contactId, TTopPlayer& out, bool& found) {
    found = false;
    std::optional<ContactRow> row;
    // False only for a failed read; a missing contact returns true with found left false.
    if (!d_.contacts->load(contactId, *d_.statistics, row)) return false;
    if (!row) return true;
    found = true;
    out = TTopPlayer{};
    out.UserID = row->contact.idIndex;
    out.Rank = row->statistics.intRang;
    out.Name = row->contact.strNachname + " " + row->contact.strVorname;
    out.Rating = row->statistics.dwWertung;
    out.LastGame = row->statistics.datLastGame;
    out.LastGameText = formatDayMonthYear(out.LastGame, MonthsOf(d_));
    out.ChallengeCount = row->statistics.intChallengeCount;
    return true;
}

bool LadderFlows::ContactsOf(const std::vector<int>& ids, std::vector<TExtInfo>& out) {
    out.clear();
    std::vector<ContactRow> rows;
    if (!d_.contacts->listAll(rows)) return false;
    // Entries follow the order of ids; an id without a contact is skipped.
    for (int id : ids)
        for (const ContactRow& row : rows)
            if (row.contact.idIndex == id) {
                out.push_back(ExtInfoFromContact(row));
                break;
            }
    return true;
}

bool LadderFlows::ChallengeSelection(int x, int y) {
    TBestOf& best = d_.engine->FBest;
    // A press that misses every cell goes on to the tree; once a cell is touched the press is
    // taken whatever follows.
    if (!best.TouchBestCell(x, y)) return false;
    // Requests are offered only when a challenger is picked and no challenged player yet;
    // otherwise the touch itself is the whole action.
    if (!d_.statistics || !best.FChallenge || !best.FChallenge->Challenger || best.FChallenge->Challenged) return true;
    const int picked = best.FChallenge->Challenger->Player.UserID;
    std::vector<ChallengeRecord> requests;
    if (!ChallengeStore(d_.databases).against(picked, requests)) {
        Report(false, kChallengeNotSaved);
        return true;
    }
    if (requests.empty()) return true;
    // One entry per player who asked, however often he asked.
    std::vector<int> requesters;
    // First appearance decides the order: requests from 5, 8, 5 give requesters 5 and 8.
    for (const ChallengeRecord& r : requests)
        if (std::find(requesters.begin(), requesters.end(), r.intPlayer1ID) == requesters.end())
            requesters.push_back(r.intPlayer1ID);
    ChallengeRequestChoice choice;
    if (!ContactsOf(requesters, choice.entries)) {
        Report(false, kChallengeNotSaved);
        return true;
    }
    int chosen = 0;
    // Closing the list without a choice leaves the pick as the touch made it.
    if (!dialogs_.ChooseRequester(choice, chosen)) return true;
    TTopPlayer player;
    bool found = false;
    // A failed read is reported, and found stays false so no pairing is made.
    if (!PlayerOf(chosen, player, found)) Report(false, kChallengeNotSaved);
    // The pending game may have ended while the list was open (a rebuild).
    if (found && best.FChallenge && best.FChallenger) best.PairWithRequester(chosen, player);
    return true;
}

void LadderFlows::GuestChallenge() {
    TBestOf& best = d_.engine->FBest;
    // No guest challenge without statistics or with the viewed list empty.
    if (!d_.statistics || best.ViewedList().empty()) return;
    std::vector<ContactRow> rows;
    // Candidates are contacts of the viewed list's sex who hold no place in it.
    if (!d_.contacts->listBySex(best.FBestViewMode == bvmFemale ? "w" : "m", rows)) {
        Report(false, kChallengeNotSaved);
        return;
    }
    ChallengeRequestChoice choice;
    choice.guest = true;
    for (const ContactRow& row : rows)
        if (!best.IsInBestView(row.contact.idIndex)) choice.entries.push_back(ExtInfoFromContact(row));
    int chosen = 0;
    if (!dialogs_.ChooseRequester(choice, chosen)) return;
    TTopPlayer player;
    bool found = false;
    if (!PlayerOf(chosen, player, found)) Report(false, kChallengeNotSaved);
    // Only a player who was found becomes the guest challenger.
    if (found) best.SetGuestChallenger(player);
}

void LadderFlows::EndPendingGame() {
    TBestOf& best = d_.engine->FBest;
    best.CancelChallenge();
    // Both ends cleared so BestOfResult finds no pair to book.
    best.FChallenger = best.FChallenged = nullptr;
}

bool LadderFlows::ChallengeAllowed() const { return d_.engine->FBest.PendingAllowed(); }

bool LadderFlows::HasPendingBestOf() const { return d_.engine->FBest.HasPendingGame(); }

void LadderFlows::AllowBestGame(bool& allow) {
    TBestOf& best = d_.engine->FBest;
    // Only a complete pair is judged; otherwise allow keeps the value the engine passed in.
    if (!best.FChallenge || !best.FChallenge->Challenger || !best.FChallenge->Challenged) return;
    const TTopPlayer& challenger = best.FChallenge->Challenger->Player;
    const TTopPlayer& challenged = best.FChallenge->Challenged->Player;
    const int a = challenger.UserID, b = challenged.UserID;
    ChallengeStore challenges(d_.databases);
    std::optional<ChallengeRecord> recorded;
    // Without statistics nothing is looked up, recorded stays empty, and the operator is asked as
    // for a fresh challenge.
    if (d_.statistics && !challenges.locate(a, b, recorded)) {
        Report(false, kChallengeNotSaved);
        EndPendingGame();
        return;
    }
    if (recorded) {
        // The challenged player answers a recorded challenge: it is played now, or not at all.
        if (!dialogs_.AskPlayRecorded(d_.lan.text(kRecordedCaption), d_.lan.text(kRecordedMessage),
                                      d_.lan.text(kRecordedDescription))) {
            EndPendingGame();
            return;
        }
        // Removing the recorded challenge and storing the counts commit together or not at all;
        // any failure ends the pending game without allowing it.
        Transaction transaction(d_.databases.db());
        if (!transaction.ok() || !challenges.remove(recorded->idIndex) || !challenges.storeCounts() ||
            !transaction.commit()) {
            Report(false, kChallengeNotSaved);
            EndPendingGame();
            return;
        }
        // Refreshed after the commit so the removed challenge no longer counts in the badges.
        best.RefreshChallengeCounts();
    } else {
        switch (dialogs_.AskChallenge(challenger.Name, challenged.Name)) {
            case ChallengeAnswer::BothPresent:
                break;
            case ChallengeAnswer::SendRequest: {
                // The absent player is asked; the game itself waits for his answer.
                const bool ok = !d_.statistics || (challenges.insert(a, b, std::floor(d_.clock->now())) &&
                                                    challenges.storeCounts());
                EndPendingGame();
                // The pending game ends before pruning, and both results go into one report.
                const bool pruned = !d_.statistics || PruneChallenges();
                Report(ok && pruned, kChallengeNotSaved);
                return;
            }
            case ChallengeAnswer::Cancel:
                EndPendingGame();
                return;
        }
    }
    // Both players are at the venue: the game is played at once, and both played today.
    allow = true;
    const TDateTime now = d_.clock->now();
    if (d_.statistics) {
        // As for tournament matches, the stamp is only a convenience for the contact list and
        // the sinking of inactive players: on a locked database it is skipped rather than
        // holding up the game, and the result entry later books the game itself.
        BusyTimeoutScope shortWait(d_.databases.db(), Tdata::kFrameLoopBusyMs);
        StampLastGame(*d_.statistics, a, b, now);
    }
    // The ladder's last-game text is set for both players even without statistics.
    best.SetLastGameText(a, now);
    best.SetLastGameText(b, now);
}

bool LadderFlows::BestOfResult(int side) {
    TBestOf& best = d_.engine->FBest;
    // A pair that was refused, cancelled or sent as a request plays nothing.
    if (!best.PendingAllowed() || !best.FChallenger || !best.FChallenged) return false;
    // Taken before the ladder moves: a winning guest pushes the challenged player's cell off
    // the list when he was the last.
    const int challengerId = best.FChallenger->Player.UserID;
    const int challengedId = best.FChallenged->Player.UserID;
    bool ok = true;
    {
        // A transaction is opened only when there is a statistics database to write.
        std::optional<Transaction> transaction;
        if (d_.statistics) transaction.emplace(d_.databases.db());
        // Cleared before the ladder moves, so only rank writes caused by this result can fail it.
        rankWriteFailed_ = false;
        // Only a challenger win moves the ladder; any side other than 1 is booked as side 2.
        if (side == 1) best.ApplyChallengerWin();
        if (d_.statistics)
            ok = transaction->ok() && !rankWriteFailed_ &&
                 ApplyBestOfResult(*d_.statistics, challengerId, challengedId, side == 1 ? 1 : 2) &&
                 transaction->commit();
    }
    // The pair ends and is republished whether or not the writes succeeded.
    EndPendingGame();
    PairChanged();
    if (d_.statistics) ok = PruneChallenges() && ok;
    Report(ok);
    return ok;
}

void LadderFlows::ResetBestMarks() {
    // The ladder button starts the ladder afresh: a pair picked or allowed and not yet played
    // is given up, so no later machine-row touch can book it.
    if (d_.engine->FBest.HasPendingGame()) {
        EndPendingGame();
        PairChanged();
    }
    d_.engine->FBest.ResetBestMarks();
}

void LadderFlows::SetBestViewMode(int mode) {
    TBestOf& best = d_.engine->FBest;
    // Mode 1 is the female list, any other value the male one.
    const TBestViewMode wanted = mode == 1 ? bvmFemale : bvmMale;
    // Choosing the list already shown keeps the pending game.
    if (best.FBestViewMode != wanted && best.HasPendingGame()) {
        // The pending game's places belong to the other list.
        best.CancelChallenge();
        best.FChallenger = best.FChallenged = nullptr;
        PairChanged();
    }
    best.FBestViewMode = wanted;
    best.RefreshChallengeCounts();
}

void LadderFlows::RefreshPairing() {
    const TBestOf& best = d_.engine->FBest;
    // Reset first, so a side that is no longer set keeps nothing from the last pair.
    pairing_ = {};
    if (best.FChallenge) {
        if (const TTopPlayerItem* c = best.FChallenge->Challenger) {
            pairing_.hasChallenger = true;
            pairing_.challengerId = c->Player.UserID;
            pairing_.challengerName = c->Player.Name;
        }
        if (const TTopPlayerItem* c = best.FChallenge->Challenged) {
            pairing_.hasChallenged = true;
            pairing_.challengedId = c->Player.UserID;
            pairing_.challengedName = c->Player.Name;
        }
    }
    // Published only while a challenge exists; Tdata then points at this object's snapshot.
    d_.pendingBestOf = best.FChallenge ? &pairing_ : nullptr;
}

void LadderFlows::PairChanged() {
    TRizaZive& engine = *d_.engine;
    // Sent through the title handler so earlier handlers hear of the change too, and this object's
    // own handler refreshes the pairing; with no handler the pairing is refreshed directly.
    if (engine.OnTitlePlayerChange)
        engine.OnTitlePlayerChange(engine, nullptr, TRizaZive::kTitleBestPair);
    else
        RefreshPairing();
}

void LadderFlows::Report(bool ok, int text) {
    // Success adds nothing; a failure queues the text with the database's last error.
    if (!ok) d_.notices.push_back(d_.lan.formatted(text, {d_.databases.lastError()}));
}

bool RunDailyLadderMaintenance(Tdata& d) {
    TRizaZive& engine = *d.engine;
    // Without statistics, or with no rank handler connected, there is nothing to maintain, and
    // that counts as success.
    if (!d.statistics || !engine.OnBestRangRefresh) return true;
    TBestOf& best = engine.FBest;
    bool ok = true;
    // The places are written by the upkeep's own handler while it runs, so that a place that
    // could not be written fails its transaction.
    bool rankFailed = false;
    // The connected handler is moved aside and put back at the end, so ranks written during the
    // upkeep report into rankFailed rather than into the flows' own flag.
    const TRizaZive::TdgOnBestRangRefresh connected = std::move(engine.OnBestRangRefresh);
    engine.OnBestRangRefresh = [&d, &rankFailed](TRizaZive&, TTopPlayerItem& item) {
        if (!d.statistics->setRank(item.Player.UserID, item.Player.Rank)) rankFailed = true;
    };
    // Today as a whole day, like the day-only dates of stored requests.
    const double today = std::floor(d.clock->now());
    if (const int period = ChallengeExpiryDays(d.settings.Top.DecAfter); period >= 0) {
        ChallengeStore challenges(d.databases);
        std::vector<ChallengeRecord> rows;
        // A failed read makes the result false.
        ok = challenges.all(rows);
        for (const ChallengeRecord& row : rows) {
            // A challenge expires once today is past its day plus the period: dated day 10 with
            // period 7, it stays through day 17 and goes on day 18.
            if (today <= std::floor(row.datDate) + period) continue;
            // Each expired challenge has its own transaction, so earlier expiries stay committed
            // when a later one fails.
            Transaction transaction(d.databases.db());
            std::optional<StatisticsRecord> challenger;
            // A transaction that cannot start or a challenger that cannot be read stops the loop.
            if (!transaction.ok() || !d.statistics->find(row.intPlayer1ID, challenger)) {
                ok = false;
                break;
            }
            // A challenger with no statistics leaves the ladder as it is, and the challenge is
            // still removed. Sex "m" picks list 0, anything else list 1.
            if (challenger)
                best.ApplyExpiredChallenge(challenger->strGeschlecht == "m" ? 0 : 1, row.intPlayer1ID, row.intPlayer2ID);
            // The commit runs only when no rank write failed and the row was removed.
            ok = !rankFailed && challenges.remove(row.idIndex) && transaction.commit() && ok;
            // Reset per challenge so one failure does not mark the next.
            rankFailed = false;
        }
    }
    {
        Transaction transaction(d.databases.db());
        // Each sex uses its own inactivity setting; all rank writes of the demotion share one
        // transaction.
        best.DemoteInactive(InactivityDays(d.settings.TopMale.DecAfter), InactivityDays(d.settings.TopFemale.DecAfter));
        ok = transaction.ok() && !rankFailed && transaction.commit() && ok;
    }
    engine.OnBestRangRefresh = connected;
    // Counts are stored after all removals and then reread for the badges.
    ok = ChallengeStore(d.databases).storeCounts() && ok;
    best.RefreshChallengeCounts();
    // One notice for all failures, with language text 148.
    if (!ok) d.notices.push_back(d.lan.formatted(kRanksNotSaved, {d.databases.lastError()}));
    return ok;
}

}  // namespace rz
