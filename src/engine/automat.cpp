// A machine takes matches from its queue, records results and animates its title.

#include "engine/automat.h"

#include <algorithm>
#include <cmath>

#include "engine/rizazive.h"

namespace rz {

namespace {

bool real(PPlayerItem p) { return p && p->ID != 0; }

}  // namespace

TAutomatItem2& TAutomatList::Add() {
    FItems.push_back(std::make_unique<TAutomatItem2>(FOwner));
    return *FItems.back();
}

void TAutomatList::Remove(int i) {
    if (Valid(i)) FItems.erase(FItems.begin() + i);
}

int TAutomatList::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)]->FName == name) return i;
    return -1;
}

void TAutomatList::RemoveTournamentGames(int index) {
    for (auto& m : FItems) m->RemoveTournamentGames(index);
}

void TAutomatItem2::RemoveTournamentGames(int index) {
    auto belongs = [index](PGameItem g) { return g && g->Tournament && g->Tournament->FIndex == index; };
    std::erase_if(FQueue, belongs);
    QueueChanged();
    if (belongs(FActiveGame)) FActiveGame = nullptr;
    if (belongs(FShownGame) || belongs(FIncomingGame)) {
        ResetTitle();
        // A match of another tournament being played keeps its row.
        if (FActiveGame) Take(FActiveGame);
    }
}

void TAutomatItem2::TitleChanged(PGameItem item, std::uint8_t part) {
    if (FOwner && FOwner->OnTitlePlayerChange) FOwner->OnTitlePlayerChange(*FOwner, item, part);
}

void TAutomatItem2::AddDuration(std::uint32_t ms) {
    ++FGameCount;
    FTotalDuration += ms;
    FAvgDuration = FTotalDuration / static_cast<std::uint32_t>(FGameCount);
}

bool TAutomatItem2::SetWinner(int side) { return RecordWinner(side, true); }

bool TAutomatItem2::RecordWinner(int side, bool played) {
    PGameItem g = FActiveGame;
    if (!g || !g->Tournament || !g->Tournament->FRunning) return false;
    if (side != 1 && side != 2) return false;
    PPlayerItem winner = side == 1 ? g->Player1 : g->Player2;
    PPlayerItem loser = side == 1 ? g->Player2 : g->Player1;
    if (!winner || winner->ID <= 0) return false;  // a bye never wins

    TGame& t = *g->Tournament;
    TGame::MarkFinished(g);
    // A match passed over without being played takes no time and does not count in the
    // machine's playing-time statistics.
    if (played) {
        const std::uint32_t duration = FOwner->clock().tickCount() - FStartTick;
        g->Duration = static_cast<int>(duration);
        AddDuration(duration);
        // The machine that took the result, which need not be the one the draw planned (a
        // pressed box moved to a free machine, a queue given to another machine).
        g->ResultMachine = FName;
    } else {
        g->Duration = 0;
    }
    g->Winner = winner;
    g->Loser = loser;
    if (!t.FFirstLoser && loser && loser->ID > 0) t.FFirstLoser = loser;
    if (!loser || loser->ID > 0) {
        winner->Points += g->ReducedScore ? 2 : 5;
        ++winner->Wins;
    }
    if (loser) ++loser->Losses;

    auto moveOn = [](PGameItem next, PPlayerItem p) {
        if (!next || !p) return;
        if (!next->Player1)
            next->Player1 = p;
        else if (!next->Player2)
            next->Player2 = p;
    };
    moveOn(g->NextGame, winner);
    moveOn(g->LoserGame, loser);
    EndIfDecided(t);
    return true;
}

void TAutomatItem2::EndIfDecided(TGame& t) {
    // The final's result alone does not end a tournament whose third-place match is still to
    // be played: the final keeps its result, and the standings and the game end wait for the
    // last match that decides a place, in whichever order they are entered.
    if (!t.FRunning || !t.PlacesDecided()) return;
    t.FRunning = false;
    t.FWinner = t.FinalWinner();
    t.RankPlayers();
    t.ShowStandings();
    if (FOwner->OnGameEnd) FOwner->OnGameEnd(*this, t.FIndex);
}

PGameItem TAutomatItem2::FirstReadyGame() {
    while (FQueueDone < FQueue.size() && FQueue[FQueueDone]->State == gsFinished) ++FQueueDone;
    for (std::size_t i = FQueueDone; i < FQueue.size(); ++i) {
        PGameItem g = FQueue[i];
        // Only a match whose feeders are all finished is ready; a machine passes over the
        // others and takes the next ready one, so no winner lands in a decided match.
        // Matches of an ended tournament can no longer take a result, so no machine takes them.
        // A match whose player is playing on another machine (the same contact entered in two
        // tournaments) waits until that player is free.
        if (g->Visible && g->State == gsWaiting && g->isReady() && g->Tournament->FRunning &&
            !FOwner->MatchHasBusyPlayer(*g, this))
            return g;
    }
    return nullptr;
}

bool TAutomatItem2::HasReadyGame() { return FirstReadyGame() != nullptr; }

void TAutomatItem2::AdvanceGame() {
    int previous = -1;
    bool finished = false;
    if (!FActiveGame) ResetTitle();
    for (;;) {
        if (FActiveGame) {
            PGameItem done = FActiveGame;
            TGame& t = *done->Tournament;
            TGame::MarkFinished(done);
            // A match passed over without a result may be the last one a place waited for.
            EndIfDecided(t);
            finished = true;
            previous = t.FIndex;
            if (TRoundItem* round = t.RoundAt(done->RoundIndex))
                if (!round->Games.empty() && round->Games.back().get() == done &&
                    t.FCurrentRound < static_cast<int>(round->Games.size()) - 1)
                    ++t.FCurrentRound;
        }
        PGameItem next = FirstReadyGame();
        FActiveGame = next;
        if (!next) break;
        next->State = gsRunning;
        // A match is played when it has two real participants, or when it is in the first
        // round and has at least one (a participant against a bye is entered by hand). A
        // match that will never get two real participants is passed over: its real side, if
        // any, moves on, and the machine goes on to the next ready match.
        const bool firstRound = next->RoundIndex == 0;
        const bool play = (real(next->Player1) && real(next->Player2)) ||
                          (firstRound && (real(next->Player1) || real(next->Player2)));
        if (play) break;
        if (real(next->Player1))
            RecordWinner(1, false);
        else if (real(next->Player2))
            RecordWinner(2, false);
    }

    if (FActiveGame) {
        TGame& t = *FActiveGame->Tournament;
        if (t.FIndex != previous && FOwner->FAutSwitchToActiveGame) FOwner->FShowGame = t.FIndex;
        FActiveGame->State = gsRunning;
        t.FCurrentRound = FActiveGame->Round;
        FStartTick = FOwner->clock().tickCount();
    }
    if (FOwner->OnActiveItemChange) FOwner->OnActiveItemChange(*FOwner, FActiveGame);
    if (FActiveGame) {
        Take(FActiveGame);
    } else {
        FShownGame = nullptr;
        FIncomingGame = nullptr;
        TitleChanged(nullptr, TRizaZive::kTitleCleared);
    }
    if (finished) FOwner->WakeIdleMachines();
}

void TAutomatItem2::Take(PGameItem game) {
    FIncomingGame = game;
    FSlideTarget = 0.0f;
    FSwitching = true;
    TitleChanged(game, TRizaZive::kTitleIncoming);
}

int TAutomatItem2::IndexOfGame(PGameItem game) const {
    if (!game || !game->Tournament) return -1;
    for (std::size_t i = 0; i < FQueue.size(); ++i) {
        const TGameItem& q = *FQueue[i];
        if (q.Number == game->Number && q.Tournament && q.Tournament->FName == game->Tournament->FName)
            return static_cast<int>(i);
    }
    return -1;
}

void TAutomatItem2::SelectGame(PGameItem game) {
    const int q = IndexOfGame(game);
    if (q < 0) return;
    PGameItem chosen = FQueue[static_cast<std::size_t>(q)];
    // Only a waiting match that is ready can be put on the machine: a running match is being
    // played elsewhere and a finished one is decided.
    // A player cannot be on two machines at once either.
    if (chosen->State != gsWaiting || !chosen->isReady() || FOwner->MatchHasBusyPlayer(*chosen, this)) return;
    int p = FActiveGame ? IndexOfGame(FActiveGame) : 0;
    if (p < 0) p = 0;
    // The match being played waits again; a decided one (a final kept on the row) stays decided.
    if (FActiveGame && FActiveGame->State == gsRunning) FActiveGame->State = gsWaiting;
    FActiveGame = chosen;
    chosen->State = gsRunning;
    FStartTick = FOwner->clock().tickCount();
    FQueue.erase(FQueue.begin() + q);
    FQueue.insert(FQueue.begin() + p, chosen);
    QueueChanged();
    if (FOwner->OnActiveItemChange) FOwner->OnActiveItemChange(*FOwner, FActiveGame);
    Take(FActiveGame);
}

bool TAutomatItem2::DecideBye(PGameItem game) {
    const int q = IndexOfGame(game);
    if (q < 0) return false;
    PGameItem bye = FQueue[static_cast<std::size_t>(q)];
    if (bye->State != gsWaiting || !bye->isReady() || !bye->hasBothSides() || (real(bye->Player1) && real(bye->Player2)))
        return false;
    // Decided as a match passed over: it takes no time and does not count as a game of this
    // machine, whose own match goes on as it was.
    PGameItem playing = FActiveGame;
    FActiveGame = bye;
    bye->State = gsRunning;
    if (real(bye->Player1))
        RecordWinner(1, false);
    else if (real(bye->Player2))
        RecordWinner(2, false);
    TGame::MarkFinished(bye);
    FActiveGame = playing;
    return true;
}

void TAutomatItem2::AnimateTitle() {
    if (!FSwitching) return;
    FSlidePos += (FSlideTarget - FSlidePos) / 16.0f;
    if (std::nearbyint(FSlidePos) == std::nearbyint(FSlideTarget)) {
        FSwitching = false;
        FSlidePos = 800.0f;
        FShownGame = FIncomingGame;
        FIncomingGame = nullptr;
        TitleChanged(FShownGame, TRizaZive::kTitleShown);
        TitleChanged(nullptr, TRizaZive::kTitleIncoming);
    }
}

void TAutomatItem2::ResetTitle() {
    FSwitching = false;
    FSlidePos = 800.0f;
    FShownGame = nullptr;
    FIncomingGame = nullptr;
    TitleChanged(nullptr, TRizaZive::kTitleCleared);
}

void TAutomatItem2::Clear() {
    FQueue.clear();
    QueueChanged();
    ResetTitle();
    FActiveGame = nullptr;
    FAvgDuration = FTotalDuration = 0;
    FGameCount = 0;
}

}  // namespace rz
