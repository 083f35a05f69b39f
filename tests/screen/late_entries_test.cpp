// The real main window with a running tournament that has open byes: two late players come in
// through the tournament menu, one participant is withdrawn and one replaced, each in the
// real player choice as an operator taps it. The state file holds every change before the
// program is killed; after the restart the tournament plays to its end and the statistics
// database (read with the sqlite3 tool) books exactly the players who took part.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>

#include "app/main_window.h"
#include "base/currency.h"
#include "dialogs/add_player_dialog.h"
#include "engine/definition_file.h"
#include "engine/state_file.h"
#include "host/screen_area.h"
#include "host/theme.h"
#include "program_fixture.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

class LateEntriesOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rizazive-late-entries-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "database");
        // The dialogs in the venue look, as the program shows them.
        font_ = QApplication::font();
        ApplyTheme(*qApp);
        if (!fs::exists(fs::path(RIZAZIVE_BUILD_DIR) / "system/dat/dart.c3o")) return;
        fs::copy(fs::path(RIZAZIVE_BUILD_DIR) / "system", folder / "system", fs::copy_options::recursive);
        clock.time = 46000.75;
        // Twelve contacts numbered 1-12: 1-8 men, 9-12 women.
        std::vector<int> numbers(12);
        std::iota(numbers.begin(), numbers.end(), 1);
        ASSERT_EQ(SeedContacts(folder, clock.time, 12,
                               [](int i, ContactRecord& c) {
                                   c.strVorname = i <= 8 ? "Hans" : "Eva";
                                   c.strGeschlecht = i <= 8 ? "m" : "w";
                               }),
                  numbers);
    }
    void TearDown() override {
        main.reset();
        fs::remove_all(folder);
        qApp->setStyleSheet(QString());
        QApplication::setFont(font_);
    }

    void startProgram() {
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        CommandLine line;
        line.window = true;
        main = std::make_unique<TfrmMain>(line, options);
        ASSERT_TRUE(main->Show());
        main->surface().setTimerEnabled(false);
    }

    // Five men with three byes, fee 5,00: the pool is 25,00.
    void startTournament() {
        TournamentDefinition def;
        def.name = "Sp\xE4tabend";
        def.machines = {"Ger\xE4t 1"};
        for (int i = 1; i <= 5; ++i) def.players.emplace_back(i, "Spieler" + std::to_string(i) + " Hans");
        def.byes = 3;
        def.entryFee = "5,00";
        def.prizePool = "25,00";
        const std::string file = (folder / "Spaetabend.dart").string();
        ASSERT_TRUE(WriteTournamentDefinition(def, file));
        Tdata& d = main->data();
        LoadTournament(*d.engine, file);
        d.engine->StartGames();
        d.engine->DistributeGames();
        d.engine->FShowGame = 0;
        d.view.transitionActive = false;
        d.view.transitionLevel = 1;
        ASSERT_TRUE(d.SaveState());
    }

    TGame& tournament() { return *main->data().engine->FGames[0]; }

    // A press and release, well apart from the one before (no double press).
    void press(int x, int y) {
        clock.advance(1000);
        main->input().PointerDown(x, y);
        main->input().PointerUp();
        main->input().ShowNotices();
    }
    // The tournament's tab opens the tournament menu; then its entry is pressed. The menu
    // lists entry 1, 3, 2 from the top.
    void menuEntry(int entry) {
        const int tabStart = main->data().view.TabStart();
        press(tabStart + 40, 580);
        ASSERT_TRUE(main->data().tournamentMenu.Visible());
        const int row = entry == 1 ? 0 : entry == 3 ? 1 : 2;
        press(tabStart + 100, 420 + 30 + 40 * row);
    }

    // Answers each player choice that opens with `hand`, in order, by tapping entries.
    void whenChoiceOpens(std::vector<std::function<void(TfrmAddPlayer&)>> hands) {
        answers = std::move(hands);
        answered = 0;
        timer = std::make_unique<QTimer>();
        timer->setInterval(30);
        QObject::connect(timer.get(), &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<TfrmAddPlayer*>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("answered").toBool()) return;
            dialog->setProperty("answered", true);
            const std::size_t n = answered++;
            QTimer::singleShot(0, dialog, [this, dialog, n] {
                if (n < answers.size()) answers[n](*dialog);
                else dialog->reject();
            });
        });
        timer->start();
    }

    static void tapIds(TfrmAddPlayer& dialog, const std::vector<int>& ids) {
        auto* list = dialog.findChild<QListWidget*>("ovActive");
        for (int id : ids)
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toInt() == id) {
                    list->scrollToItem(list->item(i));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                }
    }
    void shoot(TfrmAddPlayer& dialog, const char* name) {
        const QString shots = QDir(RIZAZIVE_BUILD_DIR).filePath("screenshots/late_entries");
        QDir().mkpath(shots);
        EXPECT_TRUE(dialog.grab().save(QStringLiteral("%1/%2.png").arg(shots, QLatin1String(name))));
    }

    fs::path folder;
    QFont font_;
    ManualClock clock;
    std::unique_ptr<TfrmMain> main;
    std::vector<std::function<void(TfrmAddPlayer&)>> answers;
    std::size_t answered = 0;
    std::unique_ptr<QTimer> timer;
};

TEST_F(LateEntriesOnScreen, TwoLatePlayersAWithdrawalAndAReplacementSurviveAKillAndAreBooked) {
    if (!fs::exists(folder / "system/dat/dart.c3o")) GTEST_SKIP() << "program folder not staged";
    startProgram();
    startTournament();
    ASSERT_EQ(tournament().CountOpenByes(), 3);

    // Ctrl+Alt+O: the dialog on its own, offering nothing; closing it changes nothing.
    const std::string before = SaveStateToBytes(*main->data().engine);
    bool emptyAlone = false;
    whenChoiceOpens({[&](TfrmAddPlayer& d) {
        emptyAlone = d.listedIds().empty() && !d.findChild<QPushButton*>("btnOK")->isEnabled();
        d.findChild<QPushButton*>("btnAbort")->click();
    }});
    main->input().KeyDown(ShortCut{'O', static_cast<std::uint8_t>(ShortCut::ControlModifier | ShortCut::AltModifier)});
    EXPECT_EQ(answered, 1u);
    EXPECT_TRUE(emptyAlone);
    EXPECT_EQ(SaveStateToBytes(*main->data().engine), before);

    // Two late players through the menu's first entry.
    std::vector<int> offered;
    whenChoiceOpens({[&](TfrmAddPlayer& d) {
        offered = d.listedIds();
        tapIds(d, {7, 6});
        shoot(d, "fill_de");
        d.findChild<QPushButton*>("btnOK")->click();
    }});
    menuEntry(1);
    ASSERT_EQ(answered, 1u);
    EXPECT_EQ(offered, (std::vector<int>{6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(tournament().HasPlayer(6));
    EXPECT_TRUE(tournament().HasPlayer(7));

    // Withdraw player 1 (entry 2), replace player 2 by contact 8 (entry 3, two dialogs).
    whenChoiceOpens({[&](TfrmAddPlayer& d) {
        tapIds(d, {1});
        shoot(d, "withdraw_de");
        d.findChild<QPushButton*>("btnOK")->click();
    }});
    menuEntry(2);
    ASSERT_EQ(answered, 1u);
    QPoint firstAt, secondAt;
    whenChoiceOpens({[&](TfrmAddPlayer& d) {
                         firstAt = d.pos() - ProgramScreenArea().topLeft();
                         tapIds(d, {2});
                         d.findChild<QPushButton*>("btnOK")->click();
                     },
                     [&](TfrmAddPlayer& d) {
                         secondAt = d.pos() - ProgramScreenArea().topLeft();
                         tapIds(d, {8});
                         shoot(d, "replace_de");
                         d.findChild<QPushButton*>("btnOK")->click();
                     }});
    menuEntry(3);
    ASSERT_EQ(answered, 2u);
    timer.reset();
    EXPECT_EQ(firstAt, QPoint(50, 20));
    EXPECT_EQ(secondAt, QPoint(150, 40));
    EXPECT_FALSE(tournament().HasPlayer(1));
    EXPECT_FALSE(tournament().HasPlayer(2));
    EXPECT_TRUE(tournament().HasPlayer(8));
    EXPECT_EQ(tournament().FPrizePool, 30 * Currency::kScale) << "25 + two late fees - the withdrawn fee";

    // The kill: whatever the program would write on its way out must already be on disk.
    {
        TRizaZive onDisk;
        ASSERT_TRUE(LoadState(onDisk, (folder / "system/var/rizazive.state").string()));
        ASSERT_EQ(onDisk.GameCount(), 1);
        TGame& saved = *onDisk.FGames[0];
        for (int id : {6, 7, 8, 3, 4, 5}) EXPECT_TRUE(saved.HasPlayer(id)) << id;
        for (int id : {1, 2}) EXPECT_FALSE(saved.HasPlayer(id)) << id;
        EXPECT_EQ(saved.FPrizePool, 30 * Currency::kScale);
    }
    main.reset();
    startProgram();
    ASSERT_EQ(main->data().engine->GameCount(), 1);
    EXPECT_TRUE(tournament().HasPlayer(8));

    // Play to the end on the machine row: the left participant wins, or the only one.
    for (int i = 0; i < 60 && tournament().FRunning; ++i) {
        const PGameItem g = main->data().engine->Automaten()[0].FActiveGame;
        const bool left = !g || (g->Player1 && g->Player1->ID > 0);
        clock.advance(45000);
        main->input().PointerDown(left ? 100 : 500, 10);
        main->input().PointerUp();
        main->input().ShowNotices();
    }
    ASSERT_FALSE(tournament().FRunning);

    // What the game end must have booked, per contact.
    const TGame& t = tournament();
    const std::map<int, std::string> expected = ImpliedStatisticsRows(t);
    EXPECT_EQ(expected.size(), 6u) << "3, 4, 5, the late 6 and 7, and 8 for 2";
    EXPECT_EQ(t.FEntryFee * static_cast<std::int64_t>(expected.size()), t.FPrizePool)
        << "the pool is what the players paid";
    main.reset();

    std::map<int, std::string> rows = StatisticsRows(folder);
    for (const auto& [id, want] : expected) EXPECT_EQ(rows[id], want) << "contact " << id;
    for (int id : {1, 2, 9}) EXPECT_EQ(rows[id], std::to_string(id) + " 0 0 0 0 0 0\n") << "contact " << id << " took no part";
}

}  // namespace
}  // namespace rz::test
