// A new user's evening: the sample contacts imported, a 16-player double-knockout tournament set
// up on two machines in the properties dialog, played by touches on the machine rows, and the
// statistics of every player updated.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "db/device_store.h"
#include "db/statistics_store.h"
#include "dialogs/properties_dialog.h"
#include "operator_hand.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

TEST(NewTournament, ImportSetUpPlayAndFindTheStatistics) {
    const fs::path folder = fs::temp_directory_path() / ("rizazive-evening-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "database");
    fs::copy(fs::path(RIZAZIVE_BUILD_DIR) / "system", folder / "system", fs::copy_options::recursive);
    const fs::path sample = fs::path(RIZAZIVE_BUILD_DIR) / "files/spieler.xml";
    if (!fs::exists(sample) || !fs::exists(folder / "system/dat/dart.c3o")) GTEST_SKIP() << "program folder not staged";

    ManualClock clock;
    clock.time = 46000.5;
    {
        // The venue has two machines.
        Databases dbs;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), clock.time));
        DeviceRecord second;
        second.strName = "Ger\xE4t 2";
        second.dwBgColor = 0x0000A0;
        second.dwTextColor = 0xFFFFFF;
        ASSERT_TRUE(DeviceStore(dbs).insert(second, clock.time));
    }
    Tdata::Options options;
    options.programFolder = folder.string();
    options.clock = &clock;
    CommandLine line;
    line.window = true;
    auto main = std::make_unique<TfrmMain>(line, options);
    ASSERT_TRUE(main->Show());
    main->surface().setTimerEnabled(false);
    Tdata& d = main->data();
    ASSERT_EQ(d.engine->Automaten().Count(), 2);

    // The dialogs the flow opens are answered as an operator would. Each step runs from its own
    // queued call, so that a message box it opens is answered by the next tick.
    AnswerPropertiesDialog(
        [&sample](TfrmProperties& dialog) {
            dialog.ImportContacts(sample.string());
            dialog.findChild<QLineEdit*>("edName")->setText("Abendturnier");
            dialog.findChild<QComboBox*>("cbSystem")->setCurrentIndex(1);
            auto* machines = dialog.findChild<QListWidget*>("ovAutomaten");
            for (int i = 0; i < machines->count(); ++i) machines->item(i)->setCheckState(Qt::Checked);
            auto* contacts = dialog.findChild<QListWidget*>("ovDatabase");
            while (contacts->count() > 0) {  // every imported contact takes part
                contacts->clearSelection();
                contacts->item(0)->setSelected(true);
                contacts->setCurrentRow(0);
                dialog.findChild<QPushButton*>("btnAdd")->click();
            }
            dialog.findChild<QPushButton*>("btnStart")->click();
        },
        [&] { main->input().NewTournamentFlow(); });

    ASSERT_EQ(d.engine->GameCount(), 1);
    TGame& t = *d.engine->FGames[0];
    EXPECT_EQ(t.FName, "Abendturnier");
    EXPECT_TRUE(t.FDoubleKO);
    EXPECT_EQ(t.FPlayers.size(), 16u);
    EXPECT_EQ(t.FMachines, (std::vector<int>{0, 1}));
    EXPECT_EQ(d.ShownView(), 0) << "the only tournament is shown at once";
    EXPECT_TRUE(fs::exists(folder / "Abendturnier.dart"));

    // Played by touches on both machine rows, the left player winning each time. A press on a
    // row over a match box presses the box, so the operator touches the row where none lies.
    auto touchRow = [&](int row) {
        const int y = row * 36 + 10;
        for (int x = 5; x < 400; x += 5) {
            const int tx = x - static_cast<int>(d.view.targetX), ty = y - static_cast<int>(d.view.targetY);
            if (row == 0 || !d.engine->GameAt(tx, ty)) return main->input().PointerDown(x, y);
        }
    };
    for (int i = 0; i < 200 && t.FRunning; ++i) {
        clock.advance(30000);
        touchRow(i % 2);
        main->surface().renderFrame();
    }
    ASSERT_FALSE(t.FRunning);
    for (auto& p : t.FPlayers) {
        if (p->ID <= 0) continue;
        std::optional<StatisticsRecord> row;
        ASSERT_TRUE(d.statistics->find(p->ID, row));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->dwGames, 1) << p->Name;
        EXPECT_EQ(row->dwWins, p->Wins) << p->Name;
        EXPECT_EQ(row->dwLoose, p->Losses) << p->Name;
    }
    for (int i = 0; i < 60; ++i) main->surface().renderFrame();
    main->surface().grabFrame().save(QString::fromStdString(std::string(RIZAZIVE_BUILD_DIR) + "/screen-evening.png"));
    // The best-of view shows the men's statistics ranking with the evening's results.
    d.view.SwitchView(kBestOfView);
    for (int i = 0; i < 60; ++i) main->surface().renderFrame();
    const QImage ranking = main->surface().grabFrame();
    ranking.save(QString::fromStdString(std::string(RIZAZIVE_BUILD_DIR) + "/screen-ranking.png"));
    EXPECT_FALSE(d.ranking.Items().empty());
    main.reset();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rz::test
