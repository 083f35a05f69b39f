#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model.h"

namespace rz {

// One tournament: its entries, its bracket (rounds of matches) and its money.
class TGame {
public:
    explicit TGame(TRizaZive* owner) : FOwner(owner) {}
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    std::vector<std::unique_ptr<TRoundItem>> FRounds;
    int FCurrentRound = 0;
    std::vector<int> FMachines;  // indices into the component's machines
    bool FRunning = false;
    TRizaZive* FOwner = nullptr;
    int FMatchCount = 0;
    int FIndex = 0;
    bool FDoubleKO = false;
    PPlayerItem FWinner = nullptr;
    PPlayerItem FFirstLoser = nullptr;
    std::int64_t FEntryFee = 0;   // Currency: amount x 10,000
    std::int64_t FPrizePool = 0;  // Currency: amount x 10,000
    bool FSpacing = false;
    int FGameSort = 0;  // 0 fixed forwarding, 1 random forwarding
    int FSex = 0;       // 0 mixed, 1 male, 2 female
    std::string FName;
    std::vector<std::unique_ptr<TPlayerItem>> FPlayers;
    std::array<int, 5> FPrizeShare{50, 30, 20, 0, 0};  // percentages for ranking positions 1..5
    // Identifies one run of the tournament, from its draw to its end: the statistics database
    // records which runs it has booked, so an ending entered twice (after a crash between the
    // booking and the state file) is booked once. 0: unknown (restored from an older file).
    std::uint64_t FRunStamp = 0;
    // Set once the bracket has been drawn (or restored); an ended tournament stays built, so
    // starting another tournament never draws it again.
    bool FBuilt = false;

    // Gives a tournament restored without a run stamp (from a state file written before there
    // were stamps) one of its own, so its ending is recorded like any other; true when it did.
    bool EnsureRunStamp();

    // Bracket construction and layout.
    void BuildBracket();
    void DrawLots();
    void LayoutTree();
    void ClearRounds();

    // Entries.
    PPlayerItem AddPlayer(int id, const std::string& name);
    // The entry operations of a running tournament; each returns whether it changed the
    // field (false: no open bye slot, or no such participant in the first round). The prize
    // pool follows the fees the game end books: a late participant adds his fee, a
    // participant withdrawn before his first decided match takes his fee back out, and one
    // withdrawn later keeps his entry (fee, wins, points) while a fresh bye takes his open
    // places. A replacement takes over the entry, its counters and its fee.
    bool FillByeSlot(int id, const std::string& name);
    bool ReplacePlayer(int oldId, int newId, const std::string& newName);
    bool RemovePlayer(int id);
    int CountOpenByes() const;
    bool IsPlayerActive(int id) const;
    bool HasPlayer(int id) const;

    // End of the tournament.
    // True when the final has its winner and no match of the last round that could still
    // decide a place is open (single knockout: the third-place match, in whichever order the
    // two are entered). A last-round match that is ready but holds no participant decides
    // nothing and is not waited for.
    bool PlacesDecided() const;
    // The final's winner; nil while the final has none.
    PPlayerItem FinalWinner() const;
    void RankPlayers();
    void ShowStandings();
    // The players of standings places 1 to 4; nil where a place is not determined.
    std::array<PPlayerItem, 4> StandingsPlayers() const;

    // Tree view.
    void AnimateTree();
    PGameItem GameAt(int x, int y) const;

    // Lookup and bookkeeping.
    TRoundItem* RoundAt(int index) const;
    PGameItem FindGame(int number) const;
    std::size_t GameCount() const;
    // Recomputes each match's round position and feeder counts from the links and states;
    // run after the bracket is built or restored.
    void ReindexGames();
    // Marks a match finished and tells the matches it feeds.
    static void MarkFinished(PGameItem game);

private:
    TRoundItem* AppendRound(int number);
    // True when the entry sits in a match that is decided.
    bool HasPlayed(const TPlayerItem* entry) const;
    // A match on a machine that no longer holds any participant (both withdrawn) can never
    // take a result: its machine passes over it, so the tournament goes on.
    void PassOverEmptyActiveMatches();
    PGameItem NewGame(TRoundItem& round, int& number, int& slot);
    void BuildSingle(int n);
    void BuildDouble(int n);
};

}  // namespace rz
