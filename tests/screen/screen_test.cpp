// The main screen as the operator sees it, drawn by the OpenGL back end in a real window under
// Xvfb. Each test keeps its picture in the build folder (screen-*.png) for a look.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "program_fixture.h"
#include "engine/simulation.h"
#include "engine/state_file.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

class Screen : public ProgramTest {
protected:
    void start(int machines) {
        Tdata::Options options;
        options.machines = Machines(machines);
        startProgram(options);
    }

    QImage frames(int count, const std::string& name) {
        for (int i = 0; i < count; ++i) {
            clock.advance(10);
            main->surface().renderFrame();
        }
        QImage shot = main->surface().grabFrame();
        shot.save(QString::fromStdString(std::string(RIZAZIVE_BUILD_DIR) + "/screen-" + name + ".png"));
        return shot;
    }

    // A tournament written to the state file, as a restart would find it.
    void restoreTournament(int entries, bool doubleKO, int results, int machines) {
        SeededRandom random(11);
        TRizaZive engine(&clock, &random);
        for (int i = 0; i < machines; ++i) engine.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
        TGame& t = engine.AppendGame();
        t.FName = "Freitagsturnier";
        t.FDoubleKO = doubleKO;
        for (int i = 0; i < machines; ++i) t.FMachines.push_back(i);
        static const char* names[] = {"M\xFCller Hans", "Meier Eva", "Schmidt Jo", "Wagner Tim", "Becker Ute",
                                      "Hoffmann Kai", "Koch Lea",   "Richter Max", "Klein Ida",  "Wolf Ben",
                                      "Neumann Sam", "Braun Eli",  "Zimmer Tom",  "Kr\xFCger Pia", "Hartmann Ole",
                                      "Lange Mia"};
        for (int i = 0; i < entries; ++i) t.AddPlayer(i + 1, names[i % 16]);
        engine.StartGames();
        engine.DistributeGames();
        OperatorSimulation sim(engine, random);
        sim.PlayToEnd(results);
        ASSERT_TRUE(SaveState(engine, (folder / "system/var/rizazive.state").string()));
    }

    static bool near(QColor a, QColor b, int tolerance = 40) {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }
    static int brightness(const QImage& img, int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.red() + c.green() + c.blue();
    }

};

TEST_F(Screen, StartShowsTheBestOfViewWithItsSideButtons) {
    start(1);
    const QImage shot = frames(80, "start");
    ASSERT_EQ(shot.width(), 800);
    ASSERT_EQ(shot.height(), 600);
    EXPECT_EQ(main->data().ShownView(), kBestOfView);
    // The four side buttons stand at the left edge, the background shows elsewhere.
    const QColor background = shot.pixelColor(600, 300);
    int buttons = 0;
    for (int y : {320, 375, 430, 485}) buttons += !near(shot.pixelColor(12, y), background, 30);
    EXPECT_EQ(buttons, 4);
    // The banner row of the machine carries its colour across the screen.
    EXPECT_FALSE(near(shot.pixelColor(780, 18), background, 20));
}

TEST_F(Screen, ARestoredDoubleKnockoutTournamentShowsItsTreeAndThreeMachines) {
    restoreTournament(16, true, 9, 3);
    start(3);
    ASSERT_EQ(main->data().engine->GameCount(), 1);
    // Machines are idle after a restart: the operator touches each row once.
    for (int m = 0; m < 3; ++m) main->input().PointerDown(700, 36 * m + 10);
    main->data().view.SwitchView(0);
    const QImage shot = frames(150, "restored");
    // Three machine bands in three colours.
    EXPECT_FALSE(near(shot.pixelColor(790, 18), shot.pixelColor(790, 54), 10));
    EXPECT_FALSE(near(shot.pixelColor(790, 54), shot.pixelColor(790, 90), 10));
    // The first match box stands below the banner, brighter than the background around it.
    PGameItem first = main->data().engine->FGames[0]->FindGame(1);
    const int bx = static_cast<int>(first->X + main->data().view.panX) + 95;
    const int by = static_cast<int>(first->Y + main->data().view.panY) + 35;
    EXPECT_GT(brightness(shot, bx, by), brightness(shot, 790, 300) + 40);
    EXPECT_LT(main->surface().backend().drawCallsLastFrame(), 200);
}

TEST_F(Screen, TheStandingsGlideIntoPlaceAtTheEnd) {
    restoreTournament(8, false, 0, 1);
    start(1);
    auto& engine = *main->data().engine;
    main->data().view.SwitchView(0);
    SeededRandom random(5);
    OperatorSimulation sim(engine, random);
    ASSERT_TRUE(sim.PlayToEnd());
    const QImage shot = frames(150, "standings");
    // The winner's card at (285, 40) plus the pan is drawn, the tree has faded away.
    const int cx = 285 + static_cast<int>(main->data().view.panX) + 95;
    const int cy = 40 + static_cast<int>(main->data().view.panY) + 35;
    EXPECT_GT(brightness(shot, cx, cy), brightness(shot, 700, 300) + 40);
}

TEST_F(Screen, ALongPressOnATabOpensItsMenuAndAShortOneDoesNot) {
    restoreTournament(8, false, 1, 1);
    start(1);
    Tdata& d = main->data();
    d.engine->AppendGame().FName = "Zweites";  // a second tab
    frames(50, "tabs");  // the start view has faded to the best-of view
    const int tabStart = d.view.TabStart();
    const QPoint tab(tabStart + 60, 585);
    // A short press switches to the tournament only.
    QTest::mousePress(&main->surface(), Qt::LeftButton, {}, tab);
    frames(10, "tab-short");
    QTest::mouseRelease(&main->surface(), Qt::LeftButton, {}, tab);
    frames(60, "tab-short");
    EXPECT_FALSE(d.tournamentMenu.Visible());
    EXPECT_EQ(d.ShownView(), 0);
    // A long press on the other tab switches and opens its menu after half a second.
    clock.advance(400);
    const QPoint other(tabStart + 170 + 60, 585);
    QTest::mousePress(&main->surface(), Qt::LeftButton, {}, other);
    frames(60, "tab-long");
    EXPECT_TRUE(d.tournamentMenu.Visible());
    QTest::mouseRelease(&main->surface(), Qt::LeftButton, {}, other);
    EXPECT_EQ(d.ShownView(), 1);
}

TEST_F(Screen, AFullFrameGoesOutInAHandfulOfDrawCalls) {
    // The benchmark's frame: a 128-entry double-knockout tree, eight machines, a menu and a message.
    start(8);
    Tdata& d = main->data();
    TGame& t = d.engine->AppendGame();
    t.FName = "Freitagsturnier";
    t.FDoubleKO = true;
    for (int i = 0; i < 8; ++i) t.FMachines.push_back(i);
    for (int i = 1; i <= 128; ++i) t.AddPlayer(i, "Spieler " + std::to_string(i));
    d.engine->StartGames();
    d.engine->DistributeGames();
    d.view.SwitchView(0);
    d.programMenu.Show();
    d.ShowMessage("Das neue Turnier wurde angelegt.", 550);
    frames(60, "full-frame");
    const int calls = main->surface().backend().drawCallsLastFrame();
    RecordProperty("draw_calls", calls);
    std::printf("draw calls of the full frame: %d\n", calls);
    EXPECT_LE(calls, 40);
}

TEST_F(Screen, EscWithAnEmptyClosePasswordClosesAndWritesTheStateFile) {
    restoreTournament(8, false, 3, 1);
    fs::remove(folder / "system/var/rizazive.state");
    start(1);
    ASSERT_EQ(main->data().engine->GameCount(), 0);
    main->data().engine->AppendGame();  // stands for a tournament created during the evening
    TGame& t = *main->data().engine->FGames[0];
    t.FName = "Abend";
    t.FMachines = {0};
    for (int i = 1; i <= 6; ++i) t.AddPlayer(i, "Spieler " + std::to_string(i));
    main->data().engine->StartGames();
    bool closed = false;
    QObject::connect(main.get(), &TfrmMain::closed, [&] { closed = true; });
    QTest::keyClick(&main->surface(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(main->surface().isVisible());
    EXPECT_TRUE(fs::exists(folder / "system/var/rizazive.state"));
    EXPECT_TRUE(fs::exists(folder / "system/var/rizazive.xml"));
    TRizaZive restored;
    restored.AddAutomat("Ger\xE4t 1");
    ASSERT_TRUE(LoadState(restored, (folder / "system/var/rizazive.state").string()));
    ASSERT_EQ(restored.GameCount(), 1);
    EXPECT_EQ(restored.FGames[0]->FName, "Abend");
}

}  // namespace
}  // namespace rz::test

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
