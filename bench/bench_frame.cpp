// Composing one full frame of the main screen with the recording back end: a shown 128-entry
// double-knockout tree, eight machines in the banner, an open menu and a message box.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/tdata.h"
#include "engine/operator_flow.h"
#include "render/recording_backend.h"

#include "allocation_counter.h"

namespace {

// Two sprite sheets of 64 patterns, each 10 x 10 on an 8 x 8 grid of an 80 x 80 white texture, and
// four fonts whose 256 glyphs all use one 8 x 16 cell. This gives the frame real sheets and fonts
// to draw from.
void fillLists(rz::RenderSurface& surface) {
    for (int s = 0; s < 2; ++s) {
        rz::SpriteSheet& sheet = surface.AddSheet();
        std::vector<rz::RectI> patterns;
        // For example, p = 9 gives column 1 and row 1: {10, 10, 10, 10}.
        for (int p = 0; p < 64; ++p) patterns.push_back({(p % 8) * 10, (p / 8) * 10, 10, 10});
        sheet.SetTexture(rz::RgbaImage{80, 80, std::vector<std::uint8_t>(80 * 80 * 4, 255)}, std::move(patterns));
    }
    for (int f = 0; f < 4; ++f) {
        std::array<rz::Glyph, 256> glyphs{};
        for (auto& g : glyphs) g.cell = {0, 0, 8, 16};
        surface.AddFont().SetTexture(rz::RgbaImage{8, 16, std::vector<std::uint8_t>(8 * 16 * 4, 255)}, glyphs);
    }
}

void BM_ComposeFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process ID in the folder name keeps two runs from sharing one program folder.
    const fs::path folder = fs::temp_directory_path() / ("rizazive-bench-frame-" + std::to_string(::getpid()));
    rz::ManualClock clock;
    // Declared outside the inner block, so the counters can be set after Tdata and the recorder
    // are gone and before the folder is removed.
    long framesMeasured = 0, allocations = 0;
    {
        rz::Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        options.machines = [] {
            std::vector<rz::MachineRecord> list;
            for (int i = 0; i < 8; ++i) list.push_back({"Ger\xE4t " + std::to_string(i + 1), 0x804020u, 0xFFFFFF});
            return list;
        };
        rz::Tdata data(options);
        fillLists(data.surface);
        rz::RecordingBackend recorder;
        // The recorder and the surface are linked both ways before anything is drawn.
        recorder.setSurface(&data.surface);
        data.surface.setBackend(&recorder);

        rz::TGame& t = data.engine->AppendGame();
        t.FName = "Freitagsturnier";
        t.FDoubleKO = true;
        for (int i = 0; i < 8; ++i) t.FMachines.push_back(i);
        for (int i = 1; i <= 128; ++i) t.AddPlayer(i, "Spieler Nummer " + std::to_string(i));
        data.engine->StartGames();
        data.engine->DistributeGames();
        for (int m = 0; m < 8; ++m) rz::TouchMachineRow(*data.engine, m, 1);
        data.engine->FShowGame = 0;
        data.programMenu.Show();
        data.ShowMessage("Das neue Turnier wurde angelegt.", 550);

        for (int i = 0; i < 50; ++i) {  // warm-up: storage reaches its size
            recorder.beginFrame();
            data.ComposeFrame();
        }
        const long before = bench::allocations.load();
        for (auto _ : state) {
            recorder.beginFrame();
            data.ComposeFrame();
            // Only measured frames are closed with endFrame; the warm-up frames only begin and
            // compose.
            recorder.endFrame();
            ++framesMeasured;
        }
        // Allocations over all measured frames together; they are divided per frame below.
        allocations = bench::allocations.load() - before;
        // Read after the last measured frame, so this is that frame's call list.
        state.counters["calls_per_frame"] = static_cast<double>(recorder.calls().size());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(framesMeasured);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the benchmark.
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
