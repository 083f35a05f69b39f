// Start-up to the first composed frame with a venue's full database: 10,000 contacts, each with
// a thumbnail and a large picture, and 10,000 statistics rows. Measures what the program does
// before the first frame: both databases opened, machines read, the state file, the graphics
// package, the men's statistics ranking with its podium pictures, and one frame composed.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <QColor>
#include <QImage>

#include "app/tdata.h"
#include "render/recording_backend.h"
#include "views/player_pictures.h"

#include "venue_database.h"

namespace {

namespace fs = std::filesystem;

constexpr int kContacts = 10'000;

fs::path programFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "rizazive-bench-start-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        const fs::path f = pattern;
        // The graphics and language files staged beside the build's executables.
        const fs::path built = fs::canonical("/proc/self/exe").parent_path().parent_path() / "system";
        fs::copy(built, f / "system", fs::copy_options::recursive);
        fs::create_directories(f / "database");
        rz::Databases dbs;
        if (!dbs.openDartDatabase((f / "database/dart.ABS").string(), 45000) ||
            !dbs.openUserDatabase((f / "database/contacts.abs").string()))
            std::abort();
        QImage face(256, 256, QImage::Format_RGB888);
        face.fill(QColor(200, 160, 120));
        const std::string large = rz::BitmapStream(face).value_or(std::string());
        const std::string thumbnail = rz::ThumbnailStream(face).value_or(std::string());
        bench::FillVenueDatabase(dbs, kContacts, thumbnail, large);
        dbs.close();
        return f;
    }();
    return folder;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const fs::path folder = programFolder();
    // The folder holds about 2 GB of pictures: it goes when the benchmark ends.
    static const bool cleanup = (std::atexit([] {
                                     std::error_code ec;
                                     fs::remove_all(programFolder(), ec);
                                 }),
                                 true);
    (void)cleanup;
    rz::RecordingBackend recorder;
    std::size_t ranked = 0;
    for (auto _ : state) {
        rz::Tdata::Options options;
        options.programFolder = folder.string();
        rz::Tdata data(options);
        if (!data.StartupError().empty()) state.SkipWithError(data.StartupError().c_str());
        recorder.setSurface(&data.surface);
        data.surface.setBackend(&recorder);
        data.ShowScreen();
        recorder.beginFrame();
        data.ComposeFrame();
        recorder.endFrame();
        ranked = data.ranking.Items().size();
        data.surface.setBackend(nullptr);
    }
    state.counters["ranked"] = static_cast<double>(ranked);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
