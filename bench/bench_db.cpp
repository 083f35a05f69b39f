// The database queries the screen and the dialogs run on a venue's full contact list:
// 10,000 contacts, each with a thumbnail and a large picture, and 10,000 statistics rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"

#include "venue_database.h"

namespace {

constexpr int kContacts = 10'000;
// Bitmap streams of the sizes the contact editor stores: 40 x 40 and 256 x 256 at 24 bits.
const std::size_t kThumbnailBytes = 54 + 40 * 120;
const std::size_t kLargeBytes = 54 + 256 * 768;

struct Fixture {
    std::filesystem::path folder;
    rz::Databases dbs;
    rz::StatisticsStore statistics{dbs};
    rz::ContactStore contacts{dbs};

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rizazive-bench-db-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        if (!dbs.openDartDatabase((folder / "dart.ABS").string(), 45000) ||
            !dbs.openUserDatabase((folder / "contacts.abs").string()))
            std::abort();
        std::string thumbnail(kThumbnailBytes, 'T'), large(kLargeBytes, 'L');
        thumbnail[0] = large[0] = 'B';
        thumbnail[1] = large[1] = 'M';
        bench::FillVenueDatabase(dbs, kContacts, thumbnail, large);
    }
    ~Fixture() {
        dbs.close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_StatisticsRanking(benchmark::State& state, const char* sex) {
    Fixture& f = fixture();
    std::vector<rz::RankedPlayer> ranking;
    for (auto _ : state) {
        if (!f.statistics.ranking(sex, ranking)) state.SkipWithError("ranking failed");
        benchmark::DoNotOptimize(ranking.data());
    }
    state.counters["players"] = static_cast<double>(ranking.size());
}
BENCHMARK_CAPTURE(BM_StatisticsRanking, men, "m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatisticsRanking, women, "w")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StatisticsRanking, all, "")->Unit(benchmark::kMillisecond);

void BM_ListPlayersForTournament(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<rz::ContactRow> rows;
    for (auto _ : state) {
        if (!f.contacts.listForTournament(f.statistics, rows)) state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["players"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_ListPlayersForTournament)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
