// The ladders in the real program under Xvfb: the men's ladder opened with its side button, a
// challenger and an opponent picked by touch, the game played on the machine row, the ladder
// changed; after a restart the same ladder. A challenge sent to an absent player, its badge,
// and the same pair accepted and played later. Screenshots of both ladders and the challenge
// dialogs in both languages (screen-ladder-*.png in the build folder).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "db/challenge_store.h"
#include "db/contact_store.h"
#include "db/device_store.h"
#include "db/statistics_store.h"
#include "operator_hand.h"
#include "settings/settings_file.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

class LadderProgram : public ::testing::Test {
protected:
    static constexpr TDateTime kNow = 46000.75;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("rizazive-ladder-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "system/var");
        fs::create_directories(folder / "database");
        fs::copy(fs::path(RIZAZIVE_BUILD_DIR) / "system", folder / "system",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        if (!fs::exists(folder / "system/dat/dart.c3o")) GTEST_SKIP() << "no graphics package was built";
        clock.time = kNow;
        // Twelve men and ten women with statistics; the men's first six placed.
        Databases dbs;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), kNow));
        ASSERT_TRUE(dbs.openUserDatabase((folder / "database/contacts.abs").string()));
        StatisticsStore statistics(dbs);
        ContactStore contacts(dbs);
        static const char* men[] = {"M\xFCller Hans", "Meier Jo",  "Schmidt Tim", "Wagner Kai", "Becker Max", "Hoffmann Ben",
                                    "Koch Udo",      "Richter Ole", "Klein Jan",  "Wolf Tom",   "Neumann Leo", "Braun Lutz"};
        static const char* women[] = {"Wei\xDF Anna", "Lang Eva", "Kaiser Ida", "Fuchs Lea", "Vogel Ute",
                                      "Roth Mia",  "Haas Pia", "Sauer Ina",  "Frank Gesa", "Berg Uta"};
        std::vector<int> ids;
        auto add = [&](const char* name, const char* sex, int rank, int rating) {
            const std::string full = name;
            ContactRecord c;
            c.strNachname = full.substr(0, full.find(' '));
            c.strVorname = full.substr(full.find(' ') + 1);
            c.strGeschlecht = sex;
            ASSERT_TRUE(contacts.save(c, {}, 0, statistics));
            ASSERT_TRUE(statistics.update(c.idIndex, [&](StatisticsRecord& r) {
                r.intRang = rank;
                r.dwWertung = rating;
                r.datLastGame = kNow - 3 - rank;
            }));
            ids.push_back(c.idIndex);
        };
        for (int i = 0; i < 12; ++i) add(men[i], "m", i < 6 ? i + 1 : 0, i % 5);
        for (int i = 0; i < 10; ++i) add(women[i], "w", i + 1, i % 5);
        // Open challenges: two against the second man, one against the fourth woman.
        ChallengeStore challenges(dbs);
        ASSERT_TRUE(challenges.insert(ids[3], ids[1], kNow - 1));
        ASSERT_TRUE(challenges.insert(ids[4], ids[1], kNow - 1));
        ASSERT_TRUE(challenges.insert(ids[12 + 5], ids[12 + 3], kNow - 2));
        dbs.close();
        TGameData settings;
        settings.TopMale = {true, 0, 2};    // 10 places
        settings.TopFemale = {true, 0, 2};  // 10 places
        settings.Executed = formatIsoDate(kNow);
        settings.Screen.Width = 800;
        settings.Screen.Height = 600;
        ASSERT_TRUE(saveSettings(settings, (folder / "system/var/rizazive.xml").string()));
    }
    void TearDown() override {
        main.reset();
        fs::remove_all(folder);
    }

    void start(int language) {
        main.reset();
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        options.languageIndex = language;
        CommandLine line;
        line.window = true;
        main = std::make_unique<TfrmMain>(line, options);
        ASSERT_TRUE(main->Show());
        main->surface().setTimerEnabled(false);
        QElapsedTimer waited;
        waited.start();
        while (!main->surface().isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(main->surface().isExposed());
        frames(120);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(20);
            main->surface().renderFrame();
        }
    }
    // Presses the side button of this kind where it is drawn.
    void sideButton(int kind) {
        for (const SideButton& b : main->data().view.sideButtons)
            if (b.active && b.kind == kind) {
                main->input().PointerDown(static_cast<int>(b.x) + 20, static_cast<int>(b.y) + 30);
                main->input().PointerUp();
                main->input().ShowNotices();
            }
        frames(120);
    }
    // The screen point of the middle of the cell at `position` of the list shown.
    QPoint cellOnScreen(int position) {
        Tdata& d = main->data();
        const TTopPlayerItem& c = *d.engine->FBest.ViewedList()[static_cast<std::size_t>(position - 1)];
        const float scale = d.view.cameraDistance / 300.0f;
        const float tx = c.X + 95 + d.view.targetX, ty = c.Y + 35 + d.view.targetY;
        return {static_cast<int>((tx - 400) * scale + 400), static_cast<int>((ty - 300) * scale + 300)};
    }
    void touchCell(int position) {
        const QPoint p = cellOnScreen(position);
        main->input().PointerDown(p.x(), p.y());
        main->input().PointerUp();
        main->input().ShowNotices();
        frames(40);
    }
    static DialogAnswer press(const char* button, std::string picture = {}) {
        return [button, picture](QDialog& dialog) {
            if (!picture.empty())
                dialog.grab().save(QString::fromStdString(std::string(RIZAZIVE_BUILD_DIR) + "/screen-ladder-" + picture + ".png"));
            auto* b = dialog.findChild<QPushButton*>(QLatin1String(button));
            ASSERT_NE(b, nullptr) << button;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    std::vector<int> men() {
        std::vector<int> ids;
        for (const auto& c : main->data().engine->FBest.FMaleList) ids.push_back(c->Player.UserID);
        return ids;
    }
    void shot(const std::string& name) {
        const std::string file = std::string(RIZAZIVE_BUILD_DIR) + "/screen-ladder-" + name + ".png";
        EXPECT_TRUE(main->surface().grabFrame().save(QString::fromStdString(file))) << file;
    }

    fs::path folder;
    ManualClock clock;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(LadderProgram, AChallengeByTouchPlayedOnTheMachineRowMovesTheLadderAndSurvivesARestart) {
    start(0);
    sideButton(128);
    Tdata& d = main->data();
    ASSERT_TRUE(d.view.ladderMode);
    ASSERT_EQ(d.engine->FBest.FMaleList.size(), 10u);
    // Of the two challenges against place 2, place 5's is out of reach and pruned at the build.
    EXPECT_EQ(d.engine->FBest.FMaleList[1]->Player.ChallengeCount, 1);
    shot("men-de");
    const std::vector<int> before = men();

    // Place 7 challenges place 4.
    touchCell(7);
    ASSERT_TRUE(d.engine->FBest.FChallenge);
    EXPECT_EQ(d.engine->FBest.FMaleList[4]->State, bsChallengeable);
    shot("men-picking-de");
    EXPECT_EQ(AnswerDialogs({press("btnStart")}, [&] { touchCell(4); }).unexpected, 0);
    ASSERT_TRUE(d.engine->FBest.PendingAllowed());
    ASSERT_NE(d.pendingBestOf, nullptr);
    shot("men-pair-de");

    // The challenger wins on the machine row.
    main->input().PointerDown(100, 10);
    main->input().PointerUp();
    main->input().ShowNotices();
    frames(120);
    std::vector<int> expected = before;
    expected.erase(expected.begin() + 6);
    expected.insert(expected.begin() + 3, before[6]);
    EXPECT_EQ(men(), expected);
    EXPECT_FALSE(d.engine->FBest.FChallenge);
    shot("men-after-de");

    // The same ladder after a restart.
    main.reset();
    start(0);
    EXPECT_EQ(men(), expected);
    sideButton(256);
    EXPECT_EQ(main->data().engine->FBest.FBestViewMode, bvmFemale);
    EXPECT_EQ(main->data().engine->FBest.FFemaleList[3]->Player.ChallengeCount, 1);
    shot("women-de");

    main.reset();
    start(1);
    EXPECT_EQ(men(), expected);
    sideButton(128);
    shot("men-en");
    sideButton(256);
    shot("women-en");
}

// An allowed pair is one game on one machine row, and the ladder button gives it up before it
// is played: on two machines only the first row shows the pair and takes its result, the
// second row's touch books nothing; after the ladder button the banner no longer shows it and
// the next machine-row touch books no ladder game.
TEST_F(LadderProgram, TheLadderButtonGivesUpAnAllowedPairThatOnlyTheFirstRowShows) {
    {
        Databases dbs;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), kNow));
        DeviceRecord second;
        second.strName = "Ger\xE4t 2";
        second.dwBgColor = 0x001060B0;
        second.dwTextColor = 0xFFFFFF;
        ASSERT_TRUE(DeviceStore(dbs).insert(second, kNow));
    }
    start(0);
    Tdata& d = main->data();
    ASSERT_EQ(d.engine->Automaten().Count(), 2);
    sideButton(128);
    const std::vector<int> before = men();
    const auto row = [&](int machine) {
        return main->surface().grabFrame(MainSurface::GrabArea::LogicalScreen).copy(0, 36 * machine + 2, 800, 32);
    };
    frames(60);
    const QImage secondRowEmpty = row(1);

    touchCell(7);
    EXPECT_EQ(AnswerDialogs({press("btnStart")}, [&] { touchCell(4); }).unexpected, 0);
    ASSERT_TRUE(d.engine->FBest.PendingAllowed());
    frames(60);
    shot("pair-two-machines");
    EXPECT_TRUE(row(1) == secondRowEmpty) << "the pair is drawn on the first row only";
    main->input().PointerDown(100, 36 + 10);
    main->input().PointerUp();
    main->input().ShowNotices();
    frames(60);
    EXPECT_TRUE(d.engine->FBest.PendingAllowed()) << "the second row took the first row's game";
    EXPECT_EQ(men(), before);

    // The ladder button gives the pair up; the first row is empty and its touch offers the
    // guest list (left), not a result.
    const QImage firstRowWithPair = row(0);
    sideButton(128);
    EXPECT_FALSE(d.engine->FBest.FChallenge);
    EXPECT_EQ(d.pendingBestOf, nullptr);
    frames(60);
    EXPECT_FALSE(row(0) == firstRowWithPair) << "the banner still shows the pair";
    EXPECT_EQ(AnswerDialogs({press("btnOther")}, [&] {
        main->input().PointerDown(100, 10);
        main->input().PointerUp();
        main->input().ShowNotices();
    }).unexpected, 0);
    frames(60);
    EXPECT_EQ(men(), before);
    for (int id : {before[6], before[3]}) {
        std::optional<StatisticsRecord> r;
        ASSERT_TRUE(d.statistics->find(id, r));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->dwWins + r->dwLoose, 0) << "nobody played";
    }
}

// Place 7 challenges place 4, who is absent: the request is recorded and place 4 shows a red 1.
// Later the same pair meets: the recorded challenge is accepted, the game played on the machine
// row, the challenger climbs and the badge is gone.
TEST_F(LadderProgram, AChallengeToAnAbsentPlayerIsRecordedThenAcceptedAndPlayed) {
    for (int language : {0, 1}) {
        if (language == 1) {
            main.reset();
            TearDown();
            SetUp();
        }
        start(language);
        const std::string lang = language == 0 ? "de" : "en";
        sideButton(128);
        Tdata& d = main->data();
        const std::vector<int> before = men();
        ASSERT_EQ(d.engine->FBest.FMaleList[3]->Player.ChallengeCount, 0);
        touchCell(7);
        EXPECT_EQ(AnswerDialogs({press("btnSend", "challenge-" + lang)}, [&] { touchCell(4); }).unexpected, 0);
        EXPECT_FALSE(d.engine->FBest.FChallenge);
        EXPECT_EQ(d.engine->FBest.FMaleList[3]->Player.ChallengeCount, 1);
        frames(60);
        shot("men-badge-" + lang);

        // The request list of the challenged player: the challenger, chosen.
        const auto chooseFirst = [lang](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ovPlayer"));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), 1);
            list->item(0)->setSelected(true);
            dialog.grab().save(QString::fromStdString(std::string(RIZAZIVE_BUILD_DIR) + "/screen-ladder-requests-" + lang + ".png"));
            press("btnOK")(dialog);
        };
        EXPECT_EQ(AnswerDialogs({chooseFirst, [](QDialog& box) { box.done(6); }}, [&] { touchCell(4); }).unexpected, 0);
        ASSERT_TRUE(d.engine->FBest.PendingAllowed());
        EXPECT_EQ(d.engine->FBest.FMaleList[3]->Player.ChallengeCount, 0);
        main->input().PointerDown(100, 10);
        main->input().PointerUp();
        main->input().ShowNotices();
        frames(120);
        std::vector<int> expected = before;
        expected.erase(expected.begin() + 6);
        expected.insert(expected.begin() + 3, before[6]);
        EXPECT_EQ(men(), expected);
        shot("men-accepted-" + lang);

        // The guest choice on the machine row, looked at and left.
        EXPECT_EQ(AnswerDialogs({press("btnOther", "guest-" + lang)}, [&] {
            main->input().PointerDown(100, 10);
            main->input().PointerUp();
        }).unexpected, 0);
        EXPECT_FALSE(d.engine->FBest.FChallenge);
    }
}

}  // namespace
}  // namespace rz::test
