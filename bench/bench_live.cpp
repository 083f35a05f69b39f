// Speed of the live state: the tracker's Update runs on the thread that draws the main screen
// after every change and every few seconds, so it must stay far below one frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/operator_flow.h"
#include "engine/rizazive.h"
#include "live/live_state.h"

namespace {

// Three running tournaments of 64 entries (two single, one double knockout), two machines
// each, in the middle of the evening: 20 results entered on every machine.
struct Evening {
    rz::ManualClock clock;
    rz::SeededRandom random{4711};
    std::unique_ptr<rz::TRizaZive> engine;

    Evening() {
        engine = std::make_unique<rz::TRizaZive>(&clock, &random);
        for (int i = 0; i < 6; ++i) engine->AddAutomat("Ger\xE4t " + std::to_string(i + 1));
        for (int k = 0; k < 3; ++k) {
            rz::TGame& t = engine->AppendGame();
            t.FName = "Turnier " + std::to_string(k + 1);
            t.FDoubleKO = k == 1;
            t.FMachines = {2 * k, 2 * k + 1};
            for (int i = 1; i <= 64; ++i) t.AddPlayer(k * 100 + i, "Spieler " + std::to_string(k * 100 + i));
        }
        engine->StartGames();
        engine->DistributeGames();
        for (int i = 0; i < 6; ++i) rz::TouchMachineRow(*engine, i, 1);
        for (int round = 0; round < 20; ++round)
            for (int i = 0; i < 6; ++i) {
                clock.advance(7 * 60 * 1000 + static_cast<std::uint32_t>(i * 30'000));
                rz::TouchMachineRow(*engine, i, 1 + (round + i) % 2);
            }
    }
};

void BM_LiveUpdateThreeTournamentsOf64(benchmark::State& state) {
    Evening evening;
    rz::LiveTracker tracker;
    const rz::LiveOptions options{0, "\x80", {}};
    std::int64_t now = evening.clock.ticks;
    std::size_t bytes = 0;
    for (auto _ : state) {
        now += 1000;
        const std::string json = tracker.Update(*evening.engine, now, options);
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LiveUpdateThreeTournamentsOf64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
