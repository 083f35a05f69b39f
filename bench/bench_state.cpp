// Saving and loading a state file with three 128-entry double-knockout tournaments.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/clock.h"
#include "base/random.h"
#include "engine/rizazive.h"
#include "engine/state_file.h"

namespace {

// The venue has four machines and three tournaments on overlapping machine pairs: {0,1}, {1,2} and
// {2,3}.
struct Venue {
    // The engine receives the addresses of clock and random. The members are declared clock,
    // random, engine, so both are constructed before it.
    Venue() : engine(&clock, &random) {
        for (int i = 0; i < 4; ++i) engine.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
        for (int n = 0; n < 3; ++n) {
            rz::TGame& t = engine.AppendGame();
            t.FName = "Turnier " + std::to_string(n + 1);
            t.FDoubleKO = true;
            t.FMachines = {n, n + 1};
            for (int i = 1; i <= 128; ++i) t.AddPlayer(i, "Spielerin Nummer " + std::to_string(i));
        }
        engine.StartGames();
        engine.DistributeGames();
    }
    rz::ManualClock clock;
    rz::SeededRandom random{7};
    rz::TRizaZive engine;
};

void BM_SaveState(benchmark::State& state) {
    Venue venue;
    // Only the save is timed. The throughput below takes the size from one extra save after the
    // loop.
    for (auto _ : state) benchmark::DoNotOptimize(rz::SaveStateToBytes(venue.engine));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rz::SaveStateToBytes(venue.engine).size()));
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMicrosecond);

void BM_LoadState(benchmark::State& state) {
    Venue venue;
    const std::string bytes = rz::SaveStateToBytes(venue.engine);
    // A second venue with the same setup receives every load, always from the same saved bytes.
    Venue target;
    for (auto _ : state) benchmark::DoNotOptimize(rz::LoadStateFromBytes(target.engine, bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadState)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
