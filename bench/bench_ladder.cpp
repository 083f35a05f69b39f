// Building both best-of lists (55 places each) from a venue's full contact list: 10,000
// contacts with statistics, their stored places in disorder (many sharing a place), and
// laying them out as pyramids. The first build renumbers and writes the places; the measured
// builds read them as the program does at every start and after the settings dialog.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/best_of_store.h"
#include "db/databases.h"
#include "engine/rizazive.h"

#include "venue_database.h"

namespace {

void BM_BuildBothLadders(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rizazive-bench-ladder-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path folder = pattern;
    {
        rz::Databases dbs;
        if (!dbs.openDartDatabase((folder / "dart.ABS").string(), 46000) ||
            !dbs.openUserDatabase((folder / "contacts.abs").string()))
            std::abort();
        bench::FillVenueDatabase(dbs, 10'000, std::string(54 + 40 * 120, 'x'), std::string(54 + 256 * 768, 'y'));
        rz::BestOfStore store(dbs);
        rz::TRizaZive engine;
        std::vector<rz::TTopPlayer> players;
        const auto build = [&] {
            engine.FBest.ClearBest();
            if (!store.buildList("m", 55, rz::germanShortMonthNames(), players)) std::abort();
            for (const rz::TTopPlayer& p : players) engine.FBest.AddMaleBest(p);
            if (!store.buildList("w", 55, rz::germanShortMonthNames(), players)) std::abort();
            for (const rz::TTopPlayer& p : players) engine.FBest.AddFemaleBest(p);
            engine.FBest.LayoutBest();
        };
        build();
        for (auto _ : state) build();
        state.counters["men"] = static_cast<double>(engine.FBest.FMaleList.size());
        state.counters["women"] = static_cast<double>(engine.FBest.FFemaleList.size());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BuildBothLadders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
