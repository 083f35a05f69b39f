// Building a tournament's bracket: rounds, numbered matches, machines, captions, links.

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/game.h"
#include "engine/rizazive.h"

namespace rz {

namespace {

// Draws one item at random from `pool` and removes it.
template <typename T>
T drawFrom(std::vector<T>& pool, RandomSource& random) {
    const int i = random.next(static_cast<int>(pool.size()));
    T item = pool[static_cast<std::size_t>(i)];
    pool.erase(pool.begin() + i);
    return item;
}

void setCaption(TGameItem& g, const char* caption, int kind) {
    g.Caption = caption;
    g.Kind = kind;
}

// A run stamp no other run of any tournament shares: the system's entropy mixed with the
// wall-clock time, never 0 (0 stands for "unknown").
std::uint64_t NewRunStamp() {
    std::random_device device;
    std::uint64_t stamp = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    stamp ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return stamp == 0 ? 1 : stamp;
}

}  // namespace

TRoundItem* TGame::AppendRound(int number) {
    auto round = std::make_unique<TRoundItem>();
    round->Number = number;
    FRounds.push_back(std::move(round));
    return FRounds.back().get();
}

PGameItem TGame::NewGame(TRoundItem& round, int& number, int& slot) {
    auto g = std::make_unique<TGameItem>();
    g->Number = number++;
    g->Round = round.Number;
    g->MachineSlot = slot;
    g->Tournament = this;
    g->State = gsWaiting;
    g->RoundIndex = static_cast<int>(FRounds.size()) - 1;
    const int machine = FMachines[static_cast<std::size_t>(slot)];
    if (FOwner && FOwner->Automaten().Valid(machine)) g->MachineName = FOwner->Automaten()[machine].FName;
    slot = (slot + 1) % static_cast<int>(FMachines.size());
    ++FMatchCount;
    round.Games.push_back(std::move(g));
    return round.Games.back().get();
}

void TGame::BuildBracket() {
    ClearRounds();
    FWinner = nullptr;
    FFirstLoser = nullptr;
    const int n = static_cast<int>(FPlayers.size());
    if (n == 0 || FMachines.empty()) return;
    if (n % 2 == 1) AddPlayer(0, FOwner ? FOwner->FtxtFreilos : std::string("Freilos"));
    FMatchCount = 0;
    if (FDoubleKO)
        BuildDouble(n);
    else
        BuildSingle(n);
    DrawLots();
    LayoutTree();
    ReindexGames();
    FCurrentRound = 1;
    FRunning = true;
    FBuilt = true;
    FRunStamp = NewRunStamp();
}

bool TGame::EnsureRunStamp() {
    if (FRunStamp != 0) return false;
    FRunStamp = NewRunStamp();
    return true;
}

void TGame::BuildSingle(int n) {
    RandomSource& random = FOwner->random();
    int number = 1, slot = 0, r = 1;
    for (int m = (n + 1) / 2; m > 0; ++r) {
        TRoundItem* round = AppendRound(r);
        for (int i = 0; i < m; ++i) NewGame(*round, number, slot);
        if (m > 2 && m % 2 == 1) ++m;
        m /= 2;
    }
    const std::size_t rounds = FRounds.size();

    // Random forwarding: each match of the next round receives at most one winner from an
    // even-numbered and one from an odd-numbered match. An unpaired last match draws from
    // the first list, which has a place left for it, so no match gets a third feeder.
    if (FGameSort == 1 && rounds >= 2) {
        for (std::size_t r0 = 0; r0 + 1 < rounds; ++r0) {
            auto& games = FRounds[r0]->Games;
            std::vector<PGameItem> first, second;
            for (auto& next : FRounds[r0 + 1]->Games) {
                first.push_back(next.get());
                second.push_back(next.get());
            }
            for (std::size_t i = 0; i < games.size(); ++i) {
                auto& pool = (i % 2 == 0) ? first : second;
                if (!pool.empty()) games[i]->NextGame = drawFrom(pool, random);
            }
        }
    }

    // The final, and the match for third place in front of it in the last round.
    TRoundItem& last = *FRounds.back();
    PGameItem final = last.Games.front().get();
    final->Final = true;
    setCaption(*final, kCaptionFinal, gkFinal);
    final->NextGame = nullptr;
    PGameItem third = NewGame(last, number, slot);
    setCaption(*third, kCaptionThirdPlace, gkLosers);
    std::rotate(last.Games.begin(), last.Games.end() - 1, last.Games.end());

    if (rounds > 2)
        for (auto& g : FRounds[rounds - 2]->Games) {
            setCaption(*g, kCaptionSemiFinal, gkSemiFinal);
            g->NextGame = final;
            g->LoserGame = third;
        }
    if (rounds > 3)
        for (auto& g : FRounds[rounds - 3]->Games) setCaption(*g, kCaptionQuarterFinal, gkQuarterFinal);

    // Fixed forwarding fills whatever is still open.
    for (std::size_t r0 = 0; r0 + 1 < rounds; ++r0) {
        auto& games = FRounds[r0]->Games;
        auto& next = FRounds[r0 + 1]->Games;
        for (std::size_t i = 0; i < games.size(); ++i) {
            if (games[i]->NextGame) continue;
            if (r0 + 2 == rounds)
                games[i]->NextGame = final;  // the last round also holds the third-place match
            else if (i / 2 < next.size())
                games[i]->NextGame = next[i / 2].get();
        }
    }
}

void TGame::BuildDouble(int n) {
    // Stage k holds W (winners' matches) and, from the second stage on, LA (losers' bracket
    // survivors play each other, same column as W) and LB (they meet the fresh losers of W,
    // next column). The last stage is the grand final alone.
    struct Stage {
        std::vector<PGameItem> W, LA, LB;
    };
    std::vector<Stage> stages;
    int number = 1, slot = 0, r = 1;
    const float losersTop = static_cast<float>(70 * (n / 2) + 150);
    auto place = [&](PGameItem g, std::size_t column, float y) {
        g->X = g->TargetX = static_cast<float>(kBoxWidth) * static_cast<float>(column);
        g->Y = g->TargetY = y;
        g->Visible = true;
        g->Alpha = g->TargetAlpha = 1;
        g->Detail = g->TargetDetail = 1;
    };
    for (int k = n; k > 0;) {
        int c = k;
        if (c > 2 && c % 2 == 1) ++c;
        const int count = (c + 1) / 2;
        Stage stage;
        TRoundItem* round = AppendRound(r);
        std::size_t column = FRounds.size() - 1;
        for (int i = 0; i < count; ++i) {
            stage.W.push_back(NewGame(*round, number, slot));
            place(stage.W.back(), column, static_cast<float>(10 + 70 * i));
        }
        if (!stages.empty() && c > 1) {
            for (int i = 0; i < count; ++i) {
                stage.LA.push_back(NewGame(*round, number, slot));
                place(stage.LA.back(), column, losersTop + static_cast<float>(70 * i));
            }
            ++r;
            round = AppendRound(r);
            column = FRounds.size() - 1;
            for (int i = 0; i < count; ++i) {
                stage.LB.push_back(NewGame(*round, number, slot));
                place(stage.LB.back(), column, losersTop + static_cast<float>(70 * i));
            }
        }
        ++r;
        k = c / 2;
        stages.push_back(std::move(stage));
    }

    for (auto& round : FRounds)
        for (auto& g : round->Games)
            if (FOwner) {
                const int machine = FMachines[static_cast<std::size_t>(g->MachineSlot)];
                if (FOwner->Automaten().Valid(machine)) {
                    FOwner->Automaten()[machine].FQueue.push_back(g.get());
                    FOwner->Automaten()[machine].QueueChanged();
                }
            }

    // Kinds and captions.
    for (auto& s : stages) {
        for (auto g : s.LA) g->Kind = gkLosers;
        for (auto g : s.LB) g->Kind = gkLosers;
    }
    const std::size_t S = stages.size();
    PGameItem grandFinal = stages.back().W.front();
    grandFinal->Final = true;
    setCaption(*grandFinal, kCaptionFinal, gkFinal);
    if (S < 3) return;  // too few entries for a losers' bracket; not reachable with five or more
    Stage& lastW = stages[S - 2];
    PGameItem secondChance = lastW.LB.empty() ? nullptr : lastW.LB.front();
    if (secondChance) setCaption(*secondChance, kCaptionSecondChance, gkLosers);
    if (FRounds.size() > 3) {
        for (auto g : lastW.W) setCaption(*g, kCaptionSemiFinal, gkSemiFinal);
        for (auto g : lastW.LA) setCaption(*g, kCaptionSemiFinal, gkLosers);
    }

    // Links.
    auto at = [](std::vector<PGameItem>& list, std::size_t i) -> PGameItem {
        return i < list.size() ? list[i] : nullptr;
    };
    for (std::size_t i = 0; i < stages[0].W.size(); ++i) {
        stages[0].W[i]->NextGame = at(stages[1].W, i / 2);
        stages[0].W[i]->LoserGame = at(stages[1].LA, i / 2);
    }
    for (std::size_t k = 1; k + 2 < S; ++k) {
        Stage& s = stages[k];
        for (std::size_t i = 0; i < s.W.size(); ++i) {
            s.W[i]->NextGame = at(stages[k + 1].W, i / 2);
            s.W[i]->LoserGame = at(s.LB, i);
        }
        for (std::size_t j = 0; j < s.LA.size(); ++j) s.LA[j]->NextGame = at(s.LB, j);
        for (std::size_t j = 0; j < s.LB.size(); ++j) s.LB[j]->NextGame = at(stages[k + 1].LA, j / 2);
    }
    for (auto g : lastW.W) {
        g->NextGame = grandFinal;
        g->LoserGame = secondChance;
    }
    for (auto g : lastW.LA) g->NextGame = secondChance;
    if (secondChance) secondChance->NextGame = grandFinal;

    // Shuffle the successors within every round but the last two, separately for the
    // losers' matches and the others; the targets keep their number of feeders.
    RandomSource& random = FOwner->random();
    for (std::size_t r0 = 0; r0 + 2 < FRounds.size(); ++r0) {
        for (bool losers : {false, true}) {
            std::vector<PGameItem> group, nexts, losersNext;
            for (auto& g : FRounds[r0]->Games)
                if ((g->Kind == gkLosers) == losers) {
                    group.push_back(g.get());
                    nexts.push_back(g->NextGame);
                    losersNext.push_back(g->LoserGame);
                }
            for (auto g : group) {
                g->NextGame = drawFrom(nexts, random);
                g->LoserGame = drawFrom(losersNext, random);
            }
        }
    }
}

void TGame::DrawLots() {
    TRoundItem* first = RoundAt(0);
    if (!first) return;
    RandomSource& random = FOwner->random();
    std::vector<PPlayerItem> pool;
    pool.reserve(FPlayers.size());
    for (auto& p : FPlayers) pool.push_back(p.get());
    for (auto& g : first->Games) {
        g->Player1 = pool.empty() ? nullptr : drawFrom(pool, random);
        g->Player2 = pool.empty() ? nullptr : drawFrom(pool, random);
    }
    // A match of two byes takes a real participant from the first match that has two.
    auto bye = [](PPlayerItem p) { return p && p->ID == 0; };
    auto real = [](PPlayerItem p) { return p && p->ID != 0; };
    for (auto& g : first->Games) {
        if (!(bye(g->Player1) && bye(g->Player2))) continue;
        for (auto& other : first->Games)
            if (other != g && real(other->Player1) && real(other->Player2)) {
                std::swap(g->Player2, other->Player2);
                break;
            }
    }
}

}  // namespace rz
