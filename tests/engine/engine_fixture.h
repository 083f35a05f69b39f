#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/random.h"
#include "engine/rizazive.h"

namespace rz::test {

// Always picks the first item: the draw keeps list order and the shuffle keeps every link.
class FirstChoice final : public RandomSource {
public:
    int next(int) override { return 0; }
};

struct TournamentSetup {
    std::string name = "Cup";
    int entries = 8;
    int byes = 0;
    bool doubleKO = false;
    int gameSort = 0;
    bool spacing = false;
    std::vector<int> machines{0};
    int firstId = 1;  // contact numbers firstId, firstId + 1, …
};

// An engine with a manual clock, a chosen random source and `machineCount` machines
// named "Gerät 1" … .
class EngineFixture {
public:
    explicit EngineFixture(int machineCount = 1, RandomSource* random = nullptr) {
        engine = std::make_unique<TRizaZive>(&clock, random ? random : &first);
        for (int i = 0; i < machineCount; ++i) engine->AddAutomat("Ger\xE4t " + std::to_string(i + 1));
    }

    // Adds a tournament the way a definition file does: participants 1..entries, then byes.
    TGame& add(const TournamentSetup& setup) {
        TGame& t = engine->AppendGame();
        t.FName = setup.name;
        t.FDoubleKO = setup.doubleKO;
        t.FSpacing = setup.spacing && setup.doubleKO;
        t.FGameSort = setup.gameSort;
        t.FMachines = setup.machines;
        for (int i = setup.firstId; i < setup.firstId + setup.entries; ++i) t.AddPlayer(i, "Spieler " + std::to_string(i));
        for (int i = 0; i < setup.byes; ++i) t.AddPlayer(0, engine->FtxtFreilos);
        return t;
    }

    // Creates and starts a tournament as the new-tournament flow does.
    TGame& start(const TournamentSetup& setup) {
        TGame& t = add(setup);
        engine->StartGames();
        engine->DistributeGames();
        return t;
    }

    ManualClock clock;
    FirstChoice first;
    std::unique_ptr<TRizaZive> engine;
};

// Match numbers of a round, in list order.
inline std::vector<int> numbers(const TRoundItem& round) {
    std::vector<int> out;
    for (auto& g : round.Games) out.push_back(g->Number);
    return out;
}

inline int numberOf(PGameItem g) { return g ? g->Number : 0; }

}  // namespace rz::test
