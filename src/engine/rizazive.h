#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/random.h"
#include "engine/automat.h"
#include "engine/best_of.h"
#include "engine/game.h"
#include "engine/model.h"

namespace rz {

// The tournament engine: the venue's machines and up to three knockout tournaments.
// It draws nothing; it reports through its events, each optional (unset events are skipped).
class TRizaZive {
public:
    using TdgOnDrawItem = std::function<void(TRizaZive& sender, float iX, float iY, float iA, PGameItem pItem)>;
    using TdgOnItemInfo = std::function<void(TRizaZive& sender, PGameItem pItem)>;
    using TdgOnGameEnd = std::function<void(TAutomatItem2& sender, int gameID)>;
    using TdgOnTitlePlayerChange = std::function<void(TRizaZive& sender, PGameItem item, std::uint8_t part)>;
    using TdgOnDrawBestItem = std::function<void(TRizaZive& sender, TTopPlayerItem& item)>;
    using TdgOnAllowBestGame = std::function<void(TRizaZive& sender, bool& allow)>;
    using TdgOnBestRangRefresh = std::function<void(TRizaZive& sender, TTopPlayerItem& item)>;
    using TdgOnGetChallengeForPlayerID = std::function<void(TRizaZive& sender, int id, int& value)>;

    // Title change flags of OnTitlePlayerChange.
    static constexpr std::uint8_t kTitleShown = 1;
    static constexpr std::uint8_t kTitleIncoming = 2;
    static constexpr std::uint8_t kTitleCleared = 3;
    static constexpr std::uint8_t kTitleBestPair = 16;

    // The clock and the random source default to the real ones; tests pass their own.
    explicit TRizaZive(Clock* clock = nullptr, RandomSource* random = nullptr);
    ~TRizaZive();
    TRizaZive(const TRizaZive&) = delete;
    TRizaZive& operator=(const TRizaZive&) = delete;

    int FShowGame = 0;
    TAutomatList FAutomaten{this};
    std::vector<std::unique_ptr<TGame>> FGames;
    std::string FtxtFreilos = "Freilos";
    bool FAutSwitchToActiveGame = false;
    // The men's and the women's best-of lists with the pending best-of game.
    TBestOf FBest{*this};

    TdgOnDrawItem OnDrawItem;
    TdgOnItemInfo OnActiveItemChange;
    TdgOnGameEnd OnGameEnd;
    TdgOnTitlePlayerChange OnTitlePlayerChange;
    // Raised by the best-of list operations.
    TdgOnDrawBestItem OnDrawBestItem;
    TdgOnAllowBestGame OnAllowBestGame;
    TdgOnBestRangRefresh OnBestRangRefresh;
    TdgOnGetChallengeForPlayerID OnGetChallengeCount;

    TAutomatList& Automaten() { return FAutomaten; }
    int GameCount() const { return static_cast<int>(FGames.size()); }
    bool ValidGame(int index) const { return index >= 0 && index < GameCount(); }
    TGame* Game(int index) const { return ValidGame(index) ? FGames[static_cast<std::size_t>(index)].get() : nullptr; }
    TGame* ShownGame() const { return Game(FShowGame); }

    void AddAutomat(const std::string& name);
    // The first running tournament that plays on machine `index`; null when none does. Such a
    // machine cannot be removed: the state file keeps a tournament's machines by position.
    TGame* GameUsingMachine(int index) const;
    // Takes machine `index` out while no running tournament plays on it; the tournaments'
    // indices of the machines behind it move down by one. False (nothing changed) when a
    // running tournament plays on it or there is no such machine.
    bool RemoveAutomat(int index);
    // Appends an empty tournament (not built) and returns it.
    TGame& AppendGame();
    void StartGames();
    void DistributeGames();
    // Takes tournament `index` out: its matches leave every queue, the other tournaments'
    // matches are distributed anew and a match being played stays on its machine.
    void DeleteGame(int index);
    // Takes tournament `index` out without touching the other tournaments' machines: its
    // matches leave every queue, and a machine playing one of them becomes idle.
    void RemoveGame(int index);
    void ClearGames();
    void AnimateTree();
    void DrawTree();
    PGameItem GameAt(int x, int y) const;
    int OpenByeSlots(int index) const;

    // True when contact `id` plays the active match of a machine other than `except`. Byes
    // (0) and entries without a contact number are never busy.
    bool PlayerBusy(int id, const TAutomatItem2* except = nullptr) const;
    // True when a participant of `game` is busy on a machine other than `except`; a machine
    // passes over such a match and takes it once the player is free.
    bool MatchHasBusyPlayer(const TGameItem& game, const TAutomatItem2* except = nullptr) const;

    // The machine whose queue holds this match; -1 when none does.
    int MachineOfGame(PGameItem game) const;
    // The machine a pressed waiting match starts on without taking a machine away from the
    // match it plays: the machine whose queue holds it when that one is free, otherwise the
    // first free machine of its tournament; -1 when every one of them is busy.
    int FreeMachineFor(PGameItem game) const;
    // Takes a queued match out of its machine's queue and puts it at the front of the queue of
    // machine `machine`; false when no queue holds it or there is no such machine.
    bool MoveGameTo(PGameItem game, int machine);
    // Lets every idle machine whose queue holds a ready match take it.
    void WakeIdleMachines();

    Clock& clock() { return *clock_; }
    RandomSource& random() { return *random_; }

private:
    void RenumberGames();

    std::unique_ptr<SeededRandom> ownRandom_;
    Clock* clock_;
    RandomSource* random_;
    bool waking_ = false;
};

}  // namespace rz
