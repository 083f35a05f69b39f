// One frame of a ladder: the men's best-of list with all 55 cells, some picked and some with
// challenges, drawn through the ladder flows into the recording back end. Measured alone (the
// cells) and as the whole main-screen frame around them; both must allocate nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/challenge_dialogs.h"
#include "app/ladder_flows.h"
#include "app/tdata.h"
#include "render/recording_backend.h"

#include "allocation_counter.h"

namespace {

// The frame benchmark opens no dialog: every question is answered "cancel".
class NoChallengeDialogs final : public rz::ChallengeDialogs {
public:
    rz::ChallengeAnswer AskChallenge(const std::string&, const std::string&) override { return rz::ChallengeAnswer::Cancel; }
    bool ChooseRequester(const rz::ChallengeRequestChoice&, int&) override { return false; }
    bool AskPlayRecorded(const std::string&, const std::string&, const std::string&) override { return false; }
};


void fillLists(rz::RenderSurface& surface) {
    for (int s = 0; s < 2; ++s) {
        rz::SpriteSheet& sheet = surface.AddSheet();
        std::vector<rz::RectI> patterns;
        for (int p = 0; p < 64; ++p) patterns.push_back({(p % 8) * 10, (p / 8) * 10, 10, 10});
        sheet.SetTexture(rz::RgbaImage{80, 80, std::vector<std::uint8_t>(80 * 80 * 4, 255)}, std::move(patterns));
    }
    for (int f = 0; f < 4; ++f) {
        std::array<rz::Glyph, 256> glyphs{};
        for (auto& g : glyphs) g.cell = {0, 0, 8, 16};
        surface.AddFont().SetTexture(rz::RgbaImage{8, 16, std::vector<std::uint8_t>(8 * 16 * 4, 255)}, glyphs);
    }
}

void BM_LadderFrame(benchmark::State& state) {
    const bool wholeFrame = state.range(0) != 0;
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("rizazive-bench-ladder-frame-" + std::to_string(::getpid()));
    rz::ManualClock clock;
    long framesMeasured = 0, allocations = 0;
    {
        rz::Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        // Real databases in a fresh folder: the ladder view is the one the program draws.
        std::filesystem::create_directories(folder);
        rz::Tdata data(options);
        if (!data.StartupError().empty()) std::abort();
        fillLists(data.surface);
        rz::RecordingBackend recorder;
        recorder.setSurface(&data.surface);
        data.surface.setBackend(&recorder);
        NoChallengeDialogs dialogs;
        rz::LadderFlows flows(data, dialogs);
        rz::TBestOf& best = data.engine->FBest;
        for (int i = 1; i <= 55; ++i) {
            rz::TTopPlayer p;
            p.UserID = i;
            p.Name = "Nachname" + std::to_string(i) + " Vorname";
            p.LastGameText = "09. Dez 2025";
            p.ChallengeCount = i % 4;
            best.AddMaleBest(p);
        }
        best.LayoutBest();
        best.TouchBestCell(static_cast<int>(best.FMaleList[30]->TargetX), static_cast<int>(best.FMaleList[30]->TargetY));
        data.engine->FShowGame = rz::kBestOfView;
        data.view.ladderMode = true;
        data.view.transitionActive = false;
        data.view.transitionLevel = 1;

        const auto frame = [&] {
            recorder.beginFrame();
            if (wholeFrame)
                data.ComposeFrame();
            else
                best.DrawBest();
            recorder.endFrame();
        };
        for (int i = 0; i < 50; ++i) frame();  // warm-up: storage reaches its size
        const long before = bench::allocations.load();
        for (auto _ : state) {
            frame();
            ++framesMeasured;
        }
        allocations = bench::allocations.load() - before;
        state.counters["calls_per_frame"] = static_cast<double>(recorder.calls().size());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(framesMeasured);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_LadderFrame)->Arg(0)->ArgName("whole_frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LadderFrame)->Arg(1)->ArgName("whole_frame")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
