// The database work the screen and the dialogs do on a venue's full contact list: 10,000
// contacts, each with a thumbnail and a large picture, and 10,000 statistics rows. Also the
// booking of a 64-player tournament's ending with its checkpoint, and opening both files with
// their checks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/random.h"
#include "db/contact_store.h"
#include "db/databases.h"
#include "db/game_end.h"
#include "db/statistics_store.h"
#include "engine/game.h"
#include "engine/rizazive.h"
#include "engine/simulation.h"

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

// Both files opened as the program starts: the file checks read every page of both files.
void BM_OpenDatabases(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        rz::Databases dbs;
        if (!dbs.openDartDatabase((f.folder / "dart.ABS").string(), 45000) ||
            !dbs.openUserDatabase((f.folder / "contacts.abs").string()))
            state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenDatabases)->Unit(benchmark::kMillisecond);

// A 64-player double knockout played to its end by the engine, its entries in final order,
// every player with a statistics row among 10,000 (no pictures: the booking never reads them).
struct GameEndFixture {
    static constexpr int kPlayers = 64;
    std::filesystem::path folder;
    rz::Databases dbs;
    rz::StatisticsStore statistics{dbs};
    rz::ManualClock clock;
    rz::SeededRandom random{7};
    rz::TRizaZive engine{&clock, &random};
    rz::TGame* game = nullptr;

    GameEndFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rizazive-bench-gameend-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        if (!dbs.openDartDatabase((folder / "dart.ABS").string(), 45000) ||
            !dbs.openUserDatabase((folder / "contacts.abs").string()))
            std::abort();
        bench::FillVenueDatabase(dbs, kContacts, {}, {});
        engine.AddAutomat("Ger\xE4t 1");
        engine.AddAutomat("Ger\xE4t 2");
        game = &engine.AppendGame();
        game->FName = "Cup";
        game->FDoubleKO = true;
        game->FMachines = {0, 1};
        game->FEntryFee = 5 * 10000;
        game->FPrizePool = 320 * 10000;
        game->FPrizeShare = {40, 25, 15, 10, 10};
        // Players spread over the statistics table, as a venue's regulars are.
        for (int i = 0; i < kPlayers; ++i) game->AddPlayer(1 + i * (kContacts / kPlayers), "Spieler");
        for (const auto& entry : game->FPlayers) {
            std::optional<rz::StatisticsRecord> row;
            if (!statistics.find(entry->ID, row) || !row) std::abort();
        }
        engine.StartGames();
        engine.DistributeGames();
        rz::OperatorSimulation simulation(engine, random);
        if (!simulation.PlayToEnd() || game->FRunning) std::abort();
    }
    ~GameEndFixture() {
        dbs.close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// One tournament ending booked: 64 statistics rows and the run's record in one durable commit,
// then checkpointed from the write-ahead log into the database file (the goal: under 10 ms).
void BM_BookGameEnd(benchmark::State& state) {
    static GameEndFixture f;
    for (auto _ : state) {
        ++f.game->FRunStamp;  // a new run each time, so every iteration books
        if (rz::ApplyGameEnd(f.statistics, *f.game, true, 45000.5) != rz::Booking::Booked)
            state.SkipWithError("booking failed");
    }
    state.counters["players"] = GameEndFixture::kPlayers;
}
BENCHMARK(BM_BookGameEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
