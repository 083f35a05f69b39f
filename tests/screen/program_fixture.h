#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/main_window.h"

namespace rz::test {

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

    // Starts (or starts again) the program on the folder with `options` (folder and clock are
    // filled in), windowed unless `window` is false, and waits until its window can draw.
    void startProgram(Tdata::Options options = {}, bool window = true) {
        main.reset();
        options.programFolder = folder.string();
        options.clock = &clock;
        CommandLine line;
        line.window = window;
        main = std::make_unique<TfrmMain>(line, options);
        ASSERT_TRUE(main->Show());
        main->surface().setTimerEnabled(false);
        QElapsedTimer waited;
        waited.start();
        while (!main->surface().isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(main->surface().isExposed());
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
