// Correcting a result on a 1,024-entry double knockout, from the swap to the state file on
// disk (written as the program writes it after a correction).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/clock.h"
#include "base/random.h"
#include "engine/result_correction.h"
#include "engine/rizazive.h"
#include "engine/state_file.h"

namespace {

struct Venue {
    Venue() : engine(&clock, &random) {
        for (int i = 0; i < 8; ++i) engine.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
        rz::TGame& t = engine.AppendGame();
        t.FName = "Grosses Turnier";
        t.FDoubleKO = true;
        t.FMachines = {0, 1, 2, 3, 4, 5, 6, 7};
        for (int i = 1; i <= 1024; ++i) t.AddPlayer(i, "Spielerin Nummer " + std::to_string(i));
        engine.StartGames();
        engine.DistributeGames();
        // Half of the first round played on every machine, so the bracket carries results.
        for (int round = 0; round < 32; ++round)
            for (int m = 0; m < engine.Automaten().Count(); ++m) {
                rz::TAutomatItem2& a = engine.Automaten()[m];
                if (!a.FActiveGame) a.AdvanceGame();
                if (a.FActiveGame && a.SetWinner(1)) {
                    last = a.FActiveGame;
                    a.AdvanceGame();
                }
            }
    }
    rz::ManualClock clock;
    rz::SeededRandom random{7};
    rz::TRizaZive engine;
    rz::PGameItem last = nullptr;
};

void BM_CorrectAndSave(benchmark::State& state) {
    Venue venue;
    rz::TGame& t = *venue.engine.FGames.front();
    const std::string file = (std::filesystem::temp_directory_path() / "bench_correction.state").string();
    for (auto _ : state) {
        // Each swap is a correction; the next one swaps back.
        if (rz::CorrectResult(t, venue.last->Number).status != rz::CorrectionStatus::Allowed) {
            state.SkipWithError("the correction was refused");
            break;
        }
        if (!rz::SaveState(venue.engine, file)) {
            state.SkipWithError("the state file could not be written");
            break;
        }
    }
    std::filesystem::remove(file);
}
// Real time: the state file is on disk only after its fsync, which is most of the time.
BENCHMARK(BM_CorrectAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CorrectOnly(benchmark::State& state) {
    Venue venue;
    rz::TGame& t = *venue.engine.FGames.front();
    for (auto _ : state) benchmark::DoNotOptimize(rz::CorrectResult(t, venue.last->Number));
}
BENCHMARK(BM_CorrectOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
