#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "base/currency.h"
#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"

namespace rz::test {

// Writes `count` contacts "Spieler1" … into the databases of the program folder `folder`, each
// with its statistics row; men, unless `shape` (given the number from 1 and the record before
// it is saved) says otherwise. Returns their contact numbers.
inline std::vector<int> SeedContacts(const std::filesystem::path& folder, TDateTime now, int count,
                                     const std::function<void(int, ContactRecord&)>& shape = {}) {
    std::vector<int> ids;
    [&] {
        Databases dbs;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), now));
        ASSERT_TRUE(dbs.openUserDatabase((folder / "database/contacts.abs").string()));
        ContactStore contacts(dbs);
        StatisticsStore statistics(dbs);
        for (int i = 1; i <= count; ++i) {
            ContactRecord c;
            c.strNachname = "Spieler" + std::to_string(i);
            c.strGeschlecht = "m";
            if (shape) shape(i, c);
            ASSERT_TRUE(contacts.save(c, {}, 0, statistics));
            ids.push_back(c.idIndex);
        }
    }();
    return ids;
}

// What the statistics database of the program folder `folder` holds per contact, as any SQLite
// client (the sqlite3 tool) reads it, one line each: contact number, games, wins, losses,
// points, paid and won (in 1/10,000).
inline std::map<int, std::string> StatisticsRows(const std::filesystem::path& folder) {
    const std::string command = "sqlite3 -separator ' ' '" + (folder / "database/dart.ABS").string() +
                                "' 'SELECT idxUserID, dwGames, dwWins, dwLoose, dwScore, "
                                "CAST(round(cEingezahlt * 10000) AS INTEGER), CAST(round(cGewinn * 10000) AS "
                                "INTEGER) FROM tblUser'";
    std::map<int, std::string> rows;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "the sqlite3 tool does not start";
        return rows;
    }
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        int id = 0;
        if (std::sscanf(line, "%d", &id) == 1) rows[id] = line;
    }
    ::pclose(pipe);
    return rows;
}

// The lines of StatisticsRows that the ended tournament `t` implies for its participants: one
// game each, its counts, the fee and the prize of its ranking position.
inline std::map<int, std::string> ImpliedStatisticsRows(const TGame& t) {
    const std::array<Currency, 5> prizes = splitPrizePool(Currency{t.FPrizePool}, t.FPrizeShare);
    std::map<int, std::string> rows;
    for (std::size_t place = 0; place < t.FPlayers.size(); ++place) {
        const TPlayerItem& p = *t.FPlayers[place];
        if (p.ID <= 0) continue;
        const Currency won = place < prizes.size() ? prizes[place] : Currency{};
        char row[128];
        std::snprintf(row, sizeof row, "%d 1 %d %d %d %lld %lld\n", p.ID, p.Wins, p.Losses, p.Points,
                      static_cast<long long>(t.FEntryFee), static_cast<long long>(won.value));
        rows[p.ID] = row;
    }
    return rows;
}

// The real main window on a fresh program folder below the system's temporary folder, holding
// the build's staged system/ (language files, graphics package, icon sets); removed at the
// end. Frames are drawn by the test itself.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("rizazive-program-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "system/var");
        std::filesystem::create_directories(folder / "database");
        std::filesystem::copy(std::filesystem::path(RIZAZIVE_BUILD_DIR) / "system", folder / "system",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        if (!std::filesystem::exists(folder / "system/dat/dart.c3o")) GTEST_SKIP() << "no graphics package was built";
    }
    void TearDown() override {
        main.reset();
        std::filesystem::remove_all(folder);
    }

    // Constructs (or constructs again) the program on the folder with `options` (folder and
    // clock are filled in), windowed unless `window` is false, and shows it; false when it ends
    // instead.
    bool showProgram(Tdata::Options options = {}, bool window = true) {
        main.reset();
        options.programFolder = folder.string();
        options.clock = &clock;
        CommandLine line;
        line.window = window;
        main = std::make_unique<TfrmMain>(line, options);
        return main->Show();
    }

    // Starts (or starts again) the program as showProgram does and waits until its window can
    // draw.
    void startProgram(Tdata::Options options = {}, bool window = true) {
        ASSERT_TRUE(showProgram(std::move(options), window));
        main->surface().setTimerEnabled(false);
        QElapsedTimer waited;
        waited.start();
        while (!main->surface().isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(main->surface().isExposed());
    }

    // `count` contacts "Spieler1" … with their statistics rows in the folder's databases, as
    // of the clock's time (see the free SeedContacts).
    std::vector<int> SeedContacts(int count, const std::function<void(int, ContactRecord&)>& shape = {}) {
        return rz::test::SeedContacts(folder, clock.time, count, shape);
    }

    // The program ends without its clean close, as after a power cut: the next start finds what
    // was on disk at that moment (SQLite's shared-memory files aside), not what closing would
    // have written.
    void crash() {
        const std::filesystem::path kept = folder.string() + "-crash";
        std::filesystem::remove_all(kept);
        for (const char* dir : {"system/var", "database"}) {
            std::filesystem::create_directories(kept / dir);
            for (const auto& f : std::filesystem::directory_iterator(folder / dir))
                if (f.is_regular_file() && !f.path().string().ends_with("-shm"))
                    std::filesystem::copy_file(f.path(), kept / dir / f.path().filename());
        }
        main.reset();
        for (const char* dir : {"system/var", "database"}) {
            std::filesystem::remove_all(folder / dir);
            std::filesystem::copy(kept / dir, folder / dir, std::filesystem::copy_options::recursive);
        }
        std::filesystem::remove_all(kept);
    }

    // The venue's machines "Gerät 1" … in three alternating colours, instead of the database's.
    static std::function<std::vector<MachineRecord>()> Machines(int count) {
        return [count] {
            static const std::uint32_t colors[3] = {0x00A05010, 0x001060B0, 0x00306020};
            std::vector<MachineRecord> list;
            for (int i = 0; i < count; ++i) list.push_back({"Ger\xE4t " + std::to_string(i + 1), colors[i % 3], 0xFFFFFF});
            return list;
        };
    }

    std::filesystem::path folder;
    ManualClock clock;
    std::unique_ptr<TfrmMain> main;
};

}  // namespace rz::test
