#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/tdatetime.h"

namespace rz {

class TRizaZive;

// A player of a best-of list, as the statistics table holds him.
struct TTopPlayer {
    int UserID = 0;
    int Rank = 0;  // 1-based place, renumbered after every reordering
    std::string Name;
    int Rating = 0;
    std::string LastGameText;  // "dd. mmm yyyy"
    TDateTime LastGame = 0;
    int ChallengeCount = 0;
};

// Cell states: normal, may be challenged by the selected player, selected.
enum : std::uint8_t { bsNormal = 0, bsChallengeable = 3, bsSelected = 4 };

// One cell of a best-of list: its animated place in the pyramid and its player.
struct TTopPlayerItem {
    float X = 0, Y = 0, Alpha = 0;
    float TargetX = 0, TargetY = 0, TargetAlpha = 0;
    TTopPlayer Player;
    std::uint8_t State = bsNormal;
    int Position = 0;  // 1-based index in the list
    int Reach = 0;     // how many places above this cell its player may challenge
    int Row = 0;       // pyramid row, from 1
};
using PTopPlayerItem = TTopPlayerItem*;

// The best-of game being set up.
struct TChallengeInfo {
    PTopPlayerItem Challenger = nullptr;
    PTopPlayerItem Challenged = nullptr;
    int FromIndex = -1;  // -1: a guest who is not on the list
    int ToIndex = -1;
    bool Allowed = false;
};

enum TBestViewMode : int { bvmMale = 0, bvmFemale = 1 };

// The men's and the women's best-of lists (ladders) of the engine: a pyramid of cells in which
// a player climbs by beating a player placed within his reach above him, and sinks when he
// stops playing. Raises the owner's best-of events (OnDrawBestItem, OnAllowBestGame,
// OnBestRangRefresh, OnGetChallengeCount, and OnTitlePlayerChange with 16 when the pair of the
// pending game changed).
class TBestOf {
public:
    using List = std::vector<std::unique_ptr<TTopPlayerItem>>;

    // Pyramid geometry: a cell is 190 x 70; the top cell sits at X 305, each row starts 95
    // further left and 70 lower.
    static constexpr float kCellWidth = 190;
    static constexpr float kCellHeight = 70;
    static constexpr float kTopX = 305;

    explicit TBestOf(TRizaZive& owner) : owner_(owner) {}
    TBestOf(const TBestOf&) = delete;
    TBestOf& operator=(const TBestOf&) = delete;

    PTopPlayerItem FChallenger = nullptr;
    PTopPlayerItem FChallenged = nullptr;
    TTopPlayerItem FGuest;
    TBestViewMode FBestViewMode = bvmMale;
    List FMaleList;
    List FFemaleList;
    std::unique_ptr<TChallengeInfo> FChallenge;
    // The month names of LastGameText (the screen's language).
    const MonthNames* FMonthNames = &germanShortMonthNames();

    List& ViewedList() { return FBestViewMode == bvmFemale ? FFemaleList : FMaleList; }
    const List& ViewedList() const { return FBestViewMode == bvmFemale ? FFemaleList : FMaleList; }
    List& ListOf(int list) { return list == 1 ? FFemaleList : FMaleList; }

    void AddMaleBest(const TTopPlayer& player);
    void AddFemaleBest(const TTopPlayer& player);
    // Frees every cell; the pending game goes with them, and so do the challenger, the
    // challenged player and the guest.
    void ClearBest();
    // Pyramid layout of both lists; clears every mark but not the pending game.
    void LayoutBest();
    // One animation step of every cell of the viewed list, each then drawn through OnDrawBestItem.
    void DrawBest();
    bool IsInBestView(int userId) const;
    static int IndexOfBestPlayer(const List& list, int userId);
    int IndexOfBestPlayer(int list, int userId) { return IndexOfBestPlayer(ListOf(list), userId); }
    // Selects, deselects or chooses an opponent by touch at a point of the ladder; the touched
    // cell, or nil.
    PTopPlayerItem TouchBestCell(int x, int y);
    // Pairs the selected player with a player who asked to challenge him.
    void PairWithRequester(int userId, const TTopPlayer& player);
    // A player who is not on the list challenges one of the last row. Nothing on an empty list.
    void SetGuestChallenger(const TTopPlayer& player);
    void ResetBestMarks();
    void CancelChallenge();
    // The challenger of the pending game won: he takes the challenged player's place in the
    // viewed list and everybody between moves down one. A winning guest pushes the last
    // player off the list; that player is reported once with place 0 before his cell goes.
    void ApplyChallengerWin();
    // A challenge was not answered in time: the challenger takes the challenged player's place.
    void ApplyExpiredChallenge(int list, int challengerId, int challengedId);
    // Inactive players sink one place per call; 0 days leaves a list alone. Both lists are
    // renumbered and reported.
    void DemoteInactive(int menDays, int womenDays);
    void RefreshChallengeCounts();
    void SetLastGameText(int userId, TDateTime date);

    // Pending game helpers for the application.
    bool HasPendingGame() const { return FChallenge != nullptr; }
    bool PendingAllowed() const { return FChallenge && FChallenge->Allowed; }

    // The list size of a settings index 0..6 (10, 15, 21, 28, 36, 45, 55); 0 for any other.
    static int ListSize(int countIndex);

private:
    void LayoutList(List& list);
    void MarkReach(const List& list, int index);
    void RenumberAndReport(List& list);
    static void MoveCell(List& list, int from, int to);
    void RaisePairChanged();
    bool AskAllow();
    int IndexInViewed(const TTopPlayerItem* cell) const;

    TRizaZive& owner_;
};

}  // namespace rz
