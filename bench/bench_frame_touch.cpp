// A result touch on a machine row, from the press to the state file safely on disk (written,
// flushed and renamed), with three 128-entry double-knockout tournaments running.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/input_dispatcher.h"
#include "app/tdata.h"

namespace {

// Every prompt is answered negatively: the password is refused, yes/no gets no, and messages are
// dropped. This way no touch waits on a dialog.
class NoDialogs final : public rz::FlowDialogs {
public:
    bool PromptPassword(const std::string&, std::string&) override { return false; }
    bool AskYesNo(const std::string&, const std::string&, const std::string&) override { return false; }
    void Message(const std::string&, const std::string&, const std::string&) override {}
};

void BM_ResultTouchToStateFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The folder is named by process id, so concurrent runs do not share a state file.
    const fs::path folder = fs::temp_directory_path() / ("rizazive-bench-touch-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    rz::ManualClock clock;
    {
        rz::Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        options.machines = [] {
            std::vector<rz::MachineRecord> list;
            for (int i = 0; i < 8; ++i) list.push_back({"Ger\xE4t " + std::to_string(i + 1), 0x804020u, 0xFFFFFF});
            return list;
        };
        auto data = std::make_unique<rz::Tdata>(options);
        NoDialogs dialogs;
        rz::InputDispatcher input(*data, dialogs);
        // Refill clears the engine and builds three double-knockout tournaments of 128 players,
        // each on all eight machines, then starts and distributes them.
        auto refill = [&] {
            data->engine->ClearGames();
            for (int t = 0; t < 3; ++t) {
                rz::TGame& g = data->engine->AppendGame();
                g.FName = "Turnier " + std::to_string(t + 1);
                g.FDoubleKO = true;
                for (int m = 0; m < 8; ++m) g.FMachines.push_back(m);
                for (int i = 1; i <= 128; ++i) g.AddPlayer(i, "Spieler " + std::to_string(i));
            }
            data->engine->StartGames();
            data->engine->DistributeGames();
        };
        refill();
        int machine = 0;
        long touches = 0;
        for (auto _ : state) {
            // Row `machine`, left half: the active match is decided and the state file written.
            input.PointerDown(100, 36 * machine + 10);
            machine = (machine + 1) % 8;
            // Every 500th touch the tournaments are rebuilt with timing paused, so the rebuild
            // cost stays out of the measurement.
            if (++touches % 500 == 0) {
                state.PauseTiming();
                refill();
                state.ResumeTiming();
            }
        }
        // The counter reports the state file's size after the last touch.
        state.counters["state_file_bytes"] = static_cast<double>(fs::file_size(data->folders.stateFile()));
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ResultTouchToStateFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
