/*
 * Keeps the venue's machines and the tournaments in step. Tournaments are appended, renumbered and
 * removed by position. Each machine keeps a queue of borrowed match pointers, which
 * DistributeGames refills from every round of every tournament. Each path that drops tournaments
 * (DeleteGame, RemoveGame, ClearGames, the destructor) takes their matches out of the queues
 * first. Busy checks look only at the machines' active running matches.
 */
#include "engine/rizazive.h"

#include <algorithm>
#include <unordered_map>

namespace rz {

// Without a random source the engine makes and owns a SeededRandom, so random_ is never null;
// ownRandom_ keeps it alive as long as the engine.
TRizaZive::TRizaZive(Clock* clock, RandomSource* random) : clock_(clock ? clock : &systemClock()) {
    if (random) {
        random_ = random;
    } else {
        ownRandom_ = std::make_unique<SeededRandom>();
        random_ = ownRandom_.get();
    }
}

TRizaZive::~TRizaZive() {
    // Queues borrow matches: empty them before the tournaments go, without telling anyone.
    OnDrawItem = nullptr;
    OnActiveItemChange = nullptr;
    OnGameEnd = nullptr;
    OnTitlePlayerChange = nullptr;
    OnDrawBestItem = nullptr;
    OnAllowBestGame = nullptr;
    OnBestRangRefresh = nullptr;
    OnGetChallengeCount = nullptr;
    // FGames is declared after FAutomaten and is destroyed before it, so the queues must be
    // emptied here while their matches still exist.
    for (int i = 0; i < FAutomaten.Count(); ++i) FAutomaten[i].Clear();
}

void TRizaZive::AddAutomat(const std::string& name) { FAutomaten.Add().FName = name; }

TGame* TRizaZive::GameUsingMachine(int index) const {
    for (const auto& game : FGames) {
        if (!game->FRunning) continue;
        for (int m : game->FMachines)
            if (m == index) return game.get();
    }
    return nullptr;
}

bool TRizaZive::RemoveAutomat(int index) {
    if (!FAutomaten.Valid(index) || GameUsingMachine(index) != nullptr) return false;
    FAutomaten.Remove(index);
    // An ended tournament still on screen forgets the machine; every other index follows.
    for (const auto& game : FGames) {
        std::erase(game->FMachines, index);
        for (int& m : game->FMachines)
            if (m > index) --m;
    }
    return true;
}

TGame& TRizaZive::AppendGame() {
    FGames.push_back(std::make_unique<TGame>(this));
    FGames.back()->FIndex = GameCount() - 1;
    return *FGames.back();
}

void TRizaZive::RenumberGames() {
    for (int i = 0; i < GameCount(); ++i) FGames[static_cast<std::size_t>(i)]->FIndex = i;
}

void TRizaZive::StartGames() {
    // Only tournaments that were never drawn: an ended one keeps its standings on its tab.
    for (auto& g : FGames)
        if (!g->FBuilt) g->BuildBracket();
    for (int i = 0; i < FAutomaten.Count(); ++i)
        if (!FAutomaten[i].FActiveGame) FAutomaten[i].AdvanceGame();
}

void TRizaZive::DistributeGames() {
    // With no tournaments or no machines it returns before any queue is cleared.
    if (FGames.empty() || FAutomaten.Count() == 0) return;
    for (int i = 0; i < FAutomaten.Count(); ++i) {
        FAutomaten[i].FQueue.clear();
        FAutomaten[i].QueueChanged();
    }
    std::vector<PGameItem> pool;
    for (auto& t : FGames) {
        // A tournament with one machine puts its matches on that machine in round order. If that
        // index is no longer a valid machine, its matches are queued nowhere.
        const bool single = t->FMachines.size() == 1;
        for (auto& round : t->FRounds)
            for (auto& g : round->Games) {
                if (single) {
                    if (FAutomaten.Valid(t->FMachines[0])) FAutomaten[t->FMachines[0]].FQueue.push_back(g.get());
                } else {
                    pool.push_back(g.get());
                }
            }
    }
    // Pooled matches go one by one to the shortest queue among their tournament's valid machines.
    // On equal lengths the first listed machine wins, and a match with no valid machine stays
    // unqueued.
    for (PGameItem g : pool) {
        TAutomatItem2* shortest = nullptr;
        for (int m : g->Tournament->FMachines) {
            if (!FAutomaten.Valid(m)) continue;
            if (!shortest || FAutomaten[m].FQueue.size() < shortest->FQueue.size()) shortest = &FAutomaten[m];
        }
        if (shortest) shortest->FQueue.push_back(g);
    }
    // Interleave the tournaments sharing a machine in proportion to their matches on it:
    // the k-th of n matches of a tournament gets the key k / n; a stable sort keeps the
    // queue order on equal keys.
    std::unordered_map<const TGame*, int> total, seen;
    for (int i = 0; i < FAutomaten.Count(); ++i) {
        auto& queue = FAutomaten[i].FQueue;
        total.clear();
        seen.clear();
        for (PGameItem g : queue) ++total[g->Tournament];
        // Example: queued A1 A2 B1 B2 B3 B4 get keys 0.5, 1, 0.25, 0.5, 0.75, 1, which sort to B1
        // A1 B2 B3 A2 B4.
        for (PGameItem g : queue)
            g->QueueKey = static_cast<float>(++seen[g->Tournament]) / static_cast<float>(total[g->Tournament]);
        std::stable_sort(queue.begin(), queue.end(), [](PGameItem a, PGameItem b) { return a->QueueKey < b->QueueKey; });
    }
}

void TRizaZive::DeleteGame(int index) {
    if (!ValidGame(index)) return;
    // Only the deleted tournament leaves the machines. A match of another tournament being
    // played stays the active match of its machine, so its result still has a row to go to and
    // its players stay busy for every other machine. The playing-time statistics start over.
    FAutomaten.RemoveTournamentGames(index);
    for (int i = 0; i < FAutomaten.Count(); ++i) {
        TAutomatItem2& m = FAutomaten[i];
        m.FAvgDuration = m.FTotalDuration = 0;
        m.FGameCount = 0;
    }
    FGames.erase(FGames.begin() + index);
    RenumberGames();
    DistributeGames();
    // The shown tab falls back to the first tournament when it pointed past the end, and to -1
    // when none is left.
    if (FGames.empty())
        FShowGame = -1;
    else if (FShowGame >= GameCount())
        FShowGame = 0;
}

void TRizaZive::RemoveGame(int index) {
    if (!ValidGame(index)) return;
    FAutomaten.RemoveTournamentGames(index);
    FGames.erase(FGames.begin() + index);
    RenumberGames();
}

void TRizaZive::ClearGames() {
    for (int i = 0; i < FAutomaten.Count(); ++i) FAutomaten[i].Clear();
    FGames.clear();
}

void TRizaZive::AnimateTree() {
    if (TGame* t = ShownGame()) t->AnimateTree();
}

void TRizaZive::DrawTree() {
    TGame* t = ShownGame();
    if (!t || !OnDrawItem) return;
    for (auto& round : t->FRounds)
        for (auto& g : round->Games)
            if (g->Visible && g->Alpha > 0) OnDrawItem(*this, g->X, g->Y, g->Alpha, g.get());
}

PGameItem TRizaZive::GameAt(int x, int y) const {
    TGame* t = ShownGame();
    return t ? t->GameAt(x, y) : nullptr;
}

int TRizaZive::OpenByeSlots(int index) const {
    TGame* t = Game(index);
    // Reports no open byes when there is no tournament at `index` or it is past its second round.
    if (!t || t->FCurrentRound > 2) return 0;
    return t->CountOpenByes();
}

bool TRizaZive::PlayerBusy(int id, const TAutomatItem2* except) const {
    if (id <= 0) return false;  // byes and entries without a contact number are never busy
    for (int i = 0; i < FAutomaten.Count(); ++i) {
        const TAutomatItem2& m = FAutomaten[i];
        if (&m == except) continue;
        const TGameItem* g = m.FActiveGame;
        // Only a machine's active match counts, and only while it is running; queued or finished
        // matches never make a player busy.
        if (!g || g->State != gsRunning) continue;
        if ((g->Player1 && g->Player1->ID == id) || (g->Player2 && g->Player2->ID == id)) return true;
    }
    return false;
}

bool TRizaZive::MatchHasBusyPlayer(const TGameItem& game, const TAutomatItem2* except) const {
    return (game.Player1 && PlayerBusy(game.Player1->ID, except)) ||
           (game.Player2 && PlayerBusy(game.Player2->ID, except));
}

int TRizaZive::MachineOfGame(PGameItem game) const {
    if (!game) return -1;
    for (int i = 0; i < FAutomaten.Count(); ++i)
        if (FAutomaten[i].IndexOfGame(game) >= 0) return i;
    return -1;
}

int TRizaZive::FreeMachineFor(PGameItem game) const {
    const int holder = MachineOfGame(game);
    if (holder < 0) return -1;
    // The holding machine is preferred, so the match leaves its queue only when that machine is
    // busy.
    if (!FAutomaten[holder].Busy()) return holder;
    for (int m : game->Tournament->FMachines)
        if (FAutomaten.Valid(m) && !FAutomaten[m].Busy()) return m;
    return -1;
}

bool TRizaZive::MoveGameTo(PGameItem game, int machine) {
    const int holder = MachineOfGame(game);
    if (holder < 0 || !FAutomaten.Valid(machine)) return false;
    // A match already queued on the target machine keeps its place and is not moved to the front.
    if (holder == machine) return true;
    auto& from = FAutomaten[holder].FQueue;
    const auto at = from.begin() + FAutomaten[holder].IndexOfGame(game);
    PGameItem queued = *at;
    from.erase(at);
    FAutomaten[holder].QueueChanged();
    auto& to = FAutomaten[machine].FQueue;
    to.insert(to.begin(), queued);
    FAutomaten[machine].QueueChanged();
    return true;
}

void TRizaZive::WakeIdleMachines() {
    // A call made while the loop runs returns at once, so passes never nest.
    if (waking_) return;
    waking_ = true;
    // Passes repeat until one starts no match, so a match that only became ready during a pass is
    // still taken by an idle machine already passed over.
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < FAutomaten.Count(); ++i) {
            TAutomatItem2& m = FAutomaten[i];
            if (!m.FActiveGame && m.HasReadyGame()) {
                m.AdvanceGame();
                again = true;
            }
        }
    }
    waking_ = false;
}

}  // namespace rz
