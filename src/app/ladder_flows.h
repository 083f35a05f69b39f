#pragma once

#include <cstdint>
#include <memory>

#include "engine/rizazive.h"
#include "views/machine_banner.h"

namespace rz {

class ChallengeDialogs;
class Tdata;
struct OperatorFlowHooks;
struct ContactRow;
struct TExtInfo;

// Days after which an inactive player sinks, from a list's DecAfter setting (0: never).
int InactivityDays(int decAfter);
// Days after which an open challenge expires, from Top.DecAfter (-1: never).
int ChallengeExpiryDays(int decAfter);

// The best-of lists (ladders) of the main screen: builds both lists from the statistics table,
// draws their cells, keeps the banner's pending pair, writes places back (one transaction per
// reordering) and plays the pending best-of game on a machine row. Challenges: a picked pair
// is allowed when both players are here, or recorded as a request to the absent player; a
// recorded challenge is accepted when the pair meets; the players who asked to challenge the
// picked player, and guests from off the list, are chosen in the request list. Connects the
// engine's best-of events while it lives.
class LadderFlows {
public:
    // Connects the events and builds both lists.
    LadderFlows(Tdata& data, ChallengeDialogs& dialogs);
    ~LadderFlows();
    LadderFlows(const LadderFlows&) = delete;
    LadderFlows& operator=(const LadderFlows&) = delete;

    // Sets the ladder hooks of the main screen's presses. When `self` is given (the shared
    // owner of this object), the hooks keep it alive as long as they exist.
    void Connect(OperatorFlowHooks& hooks, const std::shared_ptr<LadderFlows>& self = {});

    // Refills both lists from the statistics table (at start, after the settings dialog and
    // after an assignment of places). A pending game ends. False when the table could not be
    // read or the new places not written; the lists are then as far as they could be read.
    bool Build();
    // A touch on the ladder at a tree point; true when it hit a cell. When the touch picked a
    // challenger whom others asked to challenge, the request list offers them as opponents.
    bool ChallengeSelection(int x, int y);
    // A player of the viewed sex who is not on the viewed list challenges the last row.
    // Nothing on an empty list.
    void GuestChallenge();
    bool ChallengeAllowed() const;
    bool HasPendingBestOf() const;
    // The result of the pending game from a machine row: side 1 the challenger won, 2 the
    // challenged player. Only an allowed pair with both cells plays. The ladder moves first,
    // then the win and the loss are booked, all in one transaction; the pending game ends and
    // challenges that the new places made invalid are deleted. False when no allowed pair was
    // pending or the database could not be written (the operator is told).
    bool BestOfResult(int side);
    // The ladder button: the marks go, and so does a pending game that was not played.
    void ResetBestMarks();
    // Men's (0) or women's (1) list; a game pending in the other list ends.
    void SetBestViewMode(int mode);

    const BestOfPairing& Pairing() const { return pairing_; }

private:
    void AllowBestGame(bool& allow);
    // Ends the pending game: no marks, no challenger, no opponent.
    void EndPendingGame();
    // Deletes the challenges the current places made invalid and refreshes the badges.
    bool PruneChallenges();
    bool PlayerOf(int contactId, TTopPlayer& out, bool& found);
    bool ContactsOf(const std::vector<int>& ids, std::vector<TExtInfo>& out);
    void RefreshPairing();
    void PairChanged();
    // A failed database operation is told to the operator with language text `text`.
    void Report(bool ok, int text = 148);

    Tdata& d_;
    ChallengeDialogs& dialogs_;
    BestOfPairing pairing_;
    TRizaZive::TdgOnTitlePlayerChange previousTitle_;
    bool rankWriteFailed_ = false;
};

// The daily upkeep of the ladders, at the first start of a day before `Executed` is stamped:
// open challenges expire (the challenger takes the challenged player's place), inactive
// players sink one place, the challenge counts are refreshed. Does nothing while no ladder
// flows are connected. False when the database could not be read or written.
bool RunDailyLadderMaintenance(Tdata& data);

}  // namespace rz
