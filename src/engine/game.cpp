/*
 * Holds a tournament's participant entries and its rounds of matches, and keeps them consistent
 * when participants join late, are swapped or leave. Matches are compared with entries by pointer,
 * so every seat knows which entry object fills it. A single bye entry may fill several seats. Each
 * match keeps Feeders and FeedersDone counters for the links pointing into it. ReindexGames
 * rebuilds these counters from scratch, and MarkFinished updates them one match at a time.
 * Machines hold only references to matches, so ClearRounds has to remove those references before
 * it frees the rounds.
 */
#include "engine/game.h"

#include "base/currency.h"
#include "engine/rizazive.h"

namespace rz {

namespace {

// Compares entry pointers, not IDs, so two byes with ID 0 count as different entries here.
bool holds(const TGameItem& g, const TPlayerItem* p) { return g.Player1 == p || g.Player2 == p; }

bool holdsId(const TGameItem& g, int id) {
    return (g.Player1 && g.Player1->ID == id) || (g.Player2 && g.Player2->ID == id);
}

}  // namespace

// RemoveTournamentGames is called with FIndex, so this index must identify the tournament on the
// machines when this runs.
void TGame::ClearRounds() {
    // Machines only borrow matches: drop every reference before freeing them.
    if (FOwner) {
        auto& machines = FOwner->Automaten();
        for (int i = 0; i < machines.Count(); ++i) machines[i].RemoveTournamentGames(FIndex);
    }
    FRounds.clear();
    FMatchCount = 0;
}

TRoundItem* TGame::RoundAt(int index) const {
    if (index < 0 || index >= static_cast<int>(FRounds.size())) return nullptr;
    return FRounds[static_cast<std::size_t>(index)].get();
}

PGameItem TGame::FindGame(int number) const {
    for (const auto& round : FRounds)
        for (const auto& g : round->Games)
            if (g->Number == number) return g.get();
    return nullptr;
}

std::size_t TGame::GameCount() const {
    std::size_t n = 0;
    for (const auto& round : FRounds) n += round->Games.size();
    return n;
}

// Counts incoming links. For example, a semi-final with NextGame set to the final and LoserGame
// set to the third-place match adds one feeder to each of them. Once that semi-final is finished,
// it also adds one to each FeedersDone.
void TGame::ReindexGames() {
    for (std::size_t r = 0; r < FRounds.size(); ++r)
        for (auto& g : FRounds[r]->Games) {
            g->RoundIndex = static_cast<int>(r);
            g->Tournament = this;
            g->Feeders = 0;
            g->FeedersDone = 0;
        }
    for (auto& round : FRounds)
        for (auto& g : round->Games)
            for (TGameItem* next : {g->NextGame, g->LoserGame})
                if (next) {
                    ++next->Feeders;
                    if (g->State == gsFinished) ++next->FeedersDone;
                }
}

void TGame::MarkFinished(PGameItem game) {
    // This guard makes a repeated call harmless; without it the successors' FeedersDone would be
    // counted twice.
    if (game->State == gsFinished) return;
    game->State = gsFinished;
    if (game->NextGame) ++game->NextGame->FeedersDone;
    if (game->LoserGame) ++game->LoserGame->FeedersDone;
}

PPlayerItem TGame::AddPlayer(int id, const std::string& name) {
    auto p = std::make_unique<TPlayerItem>();
    p->ID = id;
    p->Name = name;
    FPlayers.push_back(std::move(p));
    return FPlayers.back().get();
}

// Searches only the first two rounds, taking bye entries in list order and, for each one, the
// first unfinished match that seats it. It returns false as soon as a round is missing, so a
// bracket with one round never looks past round 0.
bool TGame::FillByeSlot(int id, const std::string& name) {
    for (int r = 0; r < 2; ++r) {
        TRoundItem* round = RoundAt(r);
        if (!round) return false;
        for (std::size_t e = 0; e < FPlayers.size(); ++e) {
            TPlayerItem* entry = FPlayers[e].get();
            if (entry->ID != 0) continue;
            for (auto& g : round->Games) {
                if (g->State == gsFinished || !holds(*g, entry)) continue;
                // A bye entry may be shared by several slots (a restored tournament keeps one
                // bye entry for all of them), decided matches included: renaming it would seat
                // the late participant in a match decided without him, too. He takes this one
                // open slot only, with an entry of his own.
                int slots = 0;
                for (auto& rr : FRounds)
                    for (auto& other : rr->Games) slots += (other->Player1 == entry) + (other->Player2 == entry);
                if (slots > 1) {
                    PPlayerItem fresh = AddPlayer(id, name);
                    if (g->Player1 == entry)
                        g->Player1 = fresh;
                    else
                        g->Player2 = fresh;
                } else {
                    entry->ID = id;
                    entry->Name = name;
                }
                // The late participant pays his fee at the game end like everybody else.
                FPrizePool = (Currency{FPrizePool} + Currency{FEntryFee}).value;
                return true;
            }
        }
    }
    return false;
}

// Only entries seated in round 0 change. Every entry with oldId that is seated there is changed,
// not just the first one.
bool TGame::ReplacePlayer(int oldId, int newId, const std::string& newName) {
    TRoundItem* first = RoundAt(0);
    if (!first) return false;
    bool changed = false;
    for (auto& entry : FPlayers) {
        if (entry->ID != oldId) continue;
        for (auto& g : first->Games)
            if (holds(*g, entry.get())) {
                entry->ID = newId;
                entry->Name = newName;
                changed = true;
                break;
            }
    }
    return changed;
}

bool TGame::HasPlayed(const TPlayerItem* entry) const {
    for (auto& round : FRounds)
        for (auto& g : round->Games)
            if (g->State == gsFinished && holds(*g, entry)) return true;
    return false;
}

bool TGame::RemovePlayer(int id) {
    TRoundItem* first = RoundAt(0);
    // ID 0 marks a bye, so a bye can never be removed as a participant.
    if (!first || id == 0) return false;
    const std::string bye = FOwner ? FOwner->FtxtFreilos : std::string("Freilos");
    bool changed = false;
    // Appending fresh byes below must not disturb the walk: walk the entries there were.
    const std::size_t entries = FPlayers.size();
    for (std::size_t e = 0; e < entries; ++e) {
        TPlayerItem* entry = FPlayers[e].get();
        if (entry->ID != id) continue;
        bool seated = false;
        for (auto& g : first->Games) seated = seated || holds(*g, entry);
        if (!seated) continue;
        changed = true;
        if (!HasPlayed(entry)) {
            // Never played: the place itself becomes a bye, and the fee is not due.
            entry->ID = 0;
            entry->Name = bye;
            const Currency pool = Currency{FPrizePool} - Currency{FEntryFee};
            // The pool is cut to 0 instead of going below it.
            FPrizePool = pool.value < 0 ? 0 : pool.value;
            continue;
        }
        // Played: his decided matches, his counters and his fee stay; a bye of its own takes
        // each place he still held.
        PPlayerItem fresh = nullptr;
        for (auto& round : FRounds)
            for (auto& g : round->Games) {
                // Finished matches keep the leaving player so their results stay as they were. A
                // single fresh bye fills all of his open seats.
                if (g->State == gsFinished) continue;
                for (PPlayerItem* side : {&g->Player1, &g->Player2})
                    if (*side == entry) {
                        if (!fresh) fresh = AddPlayer(0, bye);
                        *side = fresh;
                    }
            }
    }
    if (changed) PassOverEmptyActiveMatches();
    return changed;
}

void TGame::PassOverEmptyActiveMatches() {
    if (!FOwner) return;
    auto& machines = FOwner->Automaten();
    for (int i = 0; i < machines.Count(); ++i) {
        TAutomatItem2& m = machines[i];
        const PGameItem g = m.FActiveGame;
        if (!g || g->Tournament != this) continue;
        // Only IDs above 0 count as a participant, so a match with two byes, or with negative IDs,
        // is passed on.
        const bool anyone = (g->Player1 && g->Player1->ID > 0) || (g->Player2 && g->Player2->ID > 0);
        if (!anyone) m.AdvanceGame();
    }
}

// Counts bye seats, not bye entries: one shared entry seated twice in waiting matches counts 2.
int TGame::CountOpenByes() const {
    int count = 0;
    for (int r = 0; r < 2; ++r) {
        TRoundItem* round = RoundAt(r);
        if (!round) break;
        for (auto& g : round->Games) {
            if (g->State != gsWaiting) continue;
            count += (g->Player1 && g->Player1->ID == 0) + (g->Player2 && g->Player2->ID == 0);
        }
    }
    return count;
}

bool TGame::IsPlayerActive(int id) const {
    for (auto& round : FRounds)
        for (auto& g : round->Games)
            if (g->State != gsFinished && holdsId(*g, id)) return true;
    return false;
}

// Checks entries rather than seats, so a player who played and then left still matches his ID. ID
// 0 matches any bye.
bool TGame::HasPlayer(int id) const {
    for (auto& entry : FPlayers)
        if (entry->ID == id) return true;
    return false;
}

}  // namespace rz
