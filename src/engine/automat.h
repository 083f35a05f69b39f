#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model.h"

namespace rz {

// One dart machine ("Automat") with its queue of matches. The queue borrows matches from
// the tournaments; it never owns them.
class TAutomatItem2 {
public:
    explicit TAutomatItem2(TRizaZive* owner) : FOwner(owner) {}

    std::string FName;
    int FBgColor = 0;
    int FTextColor = 0;
    TRizaZive* FOwner = nullptr;
    bool FSwitching = false;
    float FSlidePos = 800.0f;
    float FSlideTarget = 0.0f;
    PGameItem FShownGame = nullptr;
    PGameItem FIncomingGame = nullptr;
    std::uint32_t FAvgDuration = 0;
    std::uint32_t FTotalDuration = 0;
    int FGameCount = 0;
    PGameItem FActiveGame = nullptr;
    std::uint32_t FStartTick = 0;
    std::vector<PGameItem> FQueue;

    // Records the winning side (1 or 2) of the active match; false when nothing was recorded.
    bool SetWinner(int side);
    void AddDuration(std::uint32_t ms);
    // Finishes the active match and takes the next ready one.
    void AdvanceGame();
    // Makes a queued waiting match the active one (the operator's choice).
    void SelectGame(PGameItem game);
    // Decides a queued waiting match that has a bye for its real side (a match of two byes is
    // just finished) without taking the machine away from its active match: a bye needs no
    // machine. False when the match is not queued here, not ready or has no bye.
    bool DecideBye(PGameItem game);
    // True while the machine plays its active match; a machine without one, or whose active
    // match is decided (a final kept on the row), is free.
    bool Busy() const { return FActiveGame && FActiveGame->State == gsRunning; }
    int IndexOfGame(PGameItem game) const;
    void AnimateTitle();
    void ResetTitle();
    void Clear();

    // True when the queue holds a match this machine could start now.
    bool HasReadyGame();
    // Drops every queued match of tournament `index` (and the active and title matches); an
    // active match of another tournament stays, its title too.
    void RemoveTournamentGames(int index);
    // Call after changing FQueue from outside.
    void QueueChanged() { FQueueDone = 0; }

private:
    bool RecordWinner(int side, bool played);
    // Ends tournament `t` (ranking, standings, OnGameEnd) once it runs and every match that
    // decides a standings place has its result.
    void EndIfDecided(TGame& t);
    void Take(PGameItem game);
    PGameItem FirstReadyGame();
    void TitleChanged(PGameItem item, std::uint8_t part);

    // Every queued match before this position is finished; only moves forward until the
    // queue changes.
    std::size_t FQueueDone = 0;
};

// The machines of the venue, addressed by index.
class TAutomatList {
public:
    explicit TAutomatList(TRizaZive* owner) : FOwner(owner) {}

    int Count() const { return static_cast<int>(FItems.size()); }
    TAutomatItem2& operator[](int i) { return *FItems[static_cast<std::size_t>(i)]; }
    const TAutomatItem2& operator[](int i) const { return *FItems[static_cast<std::size_t>(i)]; }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    TAutomatItem2& Add();
    // First machine whose name equals `name` exactly; -1 when none.
    int IndexOfName(const std::string& name) const;
    // Takes machine `i` out of the list; the caller keeps the tournaments' machine indices right.
    void Remove(int i);
    void RemoveTournamentGames(int index);
    TRizaZive* Owner() const { return FOwner; }

private:
    TRizaZive* FOwner;
    std::vector<std::unique_ptr<TAutomatItem2>> FItems;
};

}  // namespace rz
