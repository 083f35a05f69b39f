// Speed of the tournament engine: building and drawing brackets, playing a whole
// tournament through the operator's calls, and one animation frame over a big tree.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/rizazive.h"
#include "engine/simulation.h"

#include "allocation_counter.h"

namespace {

// The engine is given pointers to clock and random, which are declared before it and so outlive
// it. Holding the engine through unique_ptr lets a whole venue be dropped while timing is paused.
struct Venue {
    rz::ManualClock clock;
    rz::SeededRandom random{12345};
    std::unique_ptr<rz::TRizaZive> engine;
    rz::TGame* game = nullptr;

    // Machines get the indices 0 to machines-1, and every one of them is assigned to the single
    // game. Player IDs run from 1 to entries.
    Venue(int entries, int machines, bool doubleKO) {
        engine = std::make_unique<rz::TRizaZive>(&clock, &random);
        for (int i = 0; i < machines; ++i) engine->AddAutomat("Ger\xE4t " + std::to_string(i + 1));
        game = &engine->AppendGame();
        game->FName = "Bench";
        game->FDoubleKO = doubleKO;
        for (int i = 0; i < machines; ++i) game->FMachines.push_back(i);
        for (int i = 1; i <= entries; ++i) game->AddPlayer(i, "Spieler " + std::to_string(i));
    }
};

void BM_BuildAndDrawDoubleKnockout(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    Venue venue(entries, 8, true);
    for (auto _ : state) {
        // Cleared before each build, so every iteration rebuilds the bracket from a game that is
        // not running.
        venue.game->FRunning = false;
        venue.game->BuildBracket();
        benchmark::DoNotOptimize(venue.game->FRounds.data());
    }
    state.counters["matches"] = static_cast<double>(venue.game->GameCount());
}
// Measured at 256 and at 1,024 entries.
BENCHMARK(BM_BuildAndDrawDoubleKnockout)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_PlayDoubleKnockout1024OnEightMachines(benchmark::State& state) {
    long results = 0;
    for (auto _ : state) {
        // Building, starting and distributing the venue is left out of the time; only PlayToEnd is
        // measured.
        state.PauseTiming();
        auto venue = std::make_unique<Venue>(1024, 8, true);
        venue->engine->StartGames();
        venue->engine->DistributeGames();
        rz::OperatorSimulation sim(*venue->engine, venue->random);
        state.ResumeTiming();
        if (!sim.PlayToEnd()) state.SkipWithError("the tournament did not end");
        // Only the last iteration's count is reported.
        results = sim.results;
        state.PauseTiming();
        // Destroying a 1,024-entry venue is also kept out of the time.
        venue.reset();
        state.ResumeTiming();
    }
    state.counters["results"] = static_cast<double>(results);
}
BENCHMARK(BM_PlayDoubleKnockout1024OnEightMachines)->Unit(benchmark::kMillisecond);

void BM_AnimateAndDrawTree1024(benchmark::State& state) {
    Venue venue(1024, 8, true);
    venue.engine->StartGames();
    venue.engine->DistributeGames();
    venue.engine->FShowGame = 0;
    float sink = 0;
    // Summing the callback's coordinates into sink keeps the drawing from being optimised away.
    // The lambda only captures a reference, so it allocates nothing per item.
    venue.engine->OnDrawItem = [&sink](rz::TRizaZive&, float x, float y, float a, rz::PGameItem) { sink += x + y + a; };
    // Keep the boxes moving: the targets alternate between two arrangements.
    for (auto& round : venue.game->FRounds)
        for (auto& g : round->Games) g->TargetY += 500;
    // The counter counts every operator new, so allocs_per_frame is the difference divided by
    // frames. For example, 0 new allocations over 10,000 frames reports 0.
    const long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        venue.engine->AnimateTree();
        venue.engine->DrawTree();
        ++frames;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
    state.counters["matches"] = static_cast<double>(venue.game->GameCount());
}
BENCHMARK(BM_AnimateAndDrawTree1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
