// The main screen through the real program object under Xvfb: presses on the machine rows with
// two machines, finished matches that show their winner, and a picture of every main view in
// both languages, windowed and full screen (screen-main-*.png in the build folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "program_fixture.h"
#include "engine/game.h"
#include "engine/simulation.h"
#include "render/recording_backend.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

// Starts the real program and sets up the scenes for these tests: each test calls start first,
// then builds its tournaments, and frames drives the animation on a fixed clock.
class MainScreenProgram : public ProgramTest {
protected:
    // The machine count goes through Machines() into the options. `window` chooses between the 800
    // x 600 window and full screen, as MainScreenPictures::shoot checks.
    void start(int machines, int language = 0, bool window = true) {
        Tdata::Options options;
        options.languageIndex = language;
        options.machines = Machines(machines);
        startProgram(options, window);
    }

    // The shared manual clock is advanced by 10 before each frame is composed. Views therefore
    // animate the same way on every run, and 150 frames move the clock by 1500.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(10);
            main->surface().renderFrame();
        }
    }

    // The new game is appended to the engine and assigned machines 0 to machines - 1. Its players
    // get ids 1 to entries. StartGames and DistributeGames then run for the whole engine, so
    // matches are already on the machines when this returns.
    TGame& tournament(const std::string& name, int entries, bool doubleKO, int machines) {
        Tdata& d = main->data();
        TGame& t = d.engine->AppendGame();
        t.FName = name;
        t.FDoubleKO = doubleKO;
        for (int m = 0; m < machines; ++m) t.FMachines.push_back(m);
        static const char* names[] = {"M\xFCller Hans", "Meier Eva", "Schmidt Jo", "Wagner Tim", "Becker Ute",
                                      "Hoffmann Kai", "Koch Lea", "Richter Max", "Klein Ida", "Wolf Ben",
                                      "Neumann Sam", "Braun Eli", "Zimmermann-Hintermoser Tom", "Kr\xFCger Pia",
                                      "Hartmann Ole", "Lange Mia"};
        // Names repeat every 16 entries (i % 16), so an eighteenth player would take the second
        // name again.
        for (int i = 0; i < entries; ++i) t.AddPlayer(i + 1, names[i % 16]);
        d.engine->StartGames();
        d.engine->DistributeGames();
        return t;
    }

    // The recorded frame the program composes now (the window's own back end is put back).
    void record(RecordingBackend& recorder) {
        // The program's own back end is kept so it can be put back after the frame. Until then the
        // window's back end draws nothing.
        Tdata& d = main->data();
        RenderBackend* own = d.surface.backend();
        recorder.setSurface(&d.surface);
        d.surface.setBackend(&recorder);
        recorder.beginFrame();
        // Only this one composed frame is recorded, between beginFrame and endFrame.
        d.ComposeFrame();
        recorder.endFrame();
        d.surface.setBackend(own);
    }

};

// Where a tree point lies on the screen at the current pan and zoom.
QPointF onScreen(const Tdata& d, float x, float y) {
    // TreeToScreen takes 400 and 300 as its centre point.
    return {ViewState::TreeToScreen(x, d.view.panX, 400, d.view.zoom),
            ViewState::TreeToScreen(y, d.view.panY, 300, d.view.zoom)};
}

// Sixteen entries on two machines give a double knockout. The test lets the view settle at home
// for 150 frames before it checks where the tree lies.
TEST_F(MainScreenProgram, WithTwoMachinesAPressOnTheSecondRowReachesTheRowEvenOverTheTree) {
    start(2);
    Tdata& d = main->data();
    tournament("Freitagsturnier", 16, true, 2);
    d.view.SwitchView(0);
    d.view.Home();
    frames(150);
    ASSERT_EQ(d.ShownView(), 0);
    // At home the tree lies below both rows.
    for (const auto& round : d.engine->FGames[0]->FRounds)
        for (const auto& g : round->Games)
            if (g->Visible && g->Alpha > 0) EXPECT_GE(onScreen(d, g->X, g->Y).y(), 72) << "#" << g->Number;

    // The operator pulls the tree up, so that boxes lie under the second row; each touch of
    // that row enters the result of the machine's match, never presses a box.
    d.view.targetY -= 120;
    // The view needs 100 frames to reach the new target before the presses start.
    frames(100);
    auto& machine = d.engine->Automaten()[1];
    int pressedOverBoxes = 0;
    // Each round finishes the second machine's match. That machine must then hold a new running
    // match, or the next assert fails.
    for (int round = 0; round < 4; ++round) {
        PGameItem playing = machine.FActiveGame;
        ASSERT_NE(playing, nullptr);
        ASSERT_EQ(playing->State, gsRunning);
        // A point of the row that lies over a box of the tree, as the dispatcher maps presses.
        int px = -1, py = -1;
        // The scan covers the second row, y 40 to 68 in steps of 4 and x 10 to 780 in steps of 10.
        // It stops at the first point that lies over a box.
        for (int y = 40; y < 72 && px < 0; y += 4)
            for (int x = 10; x < 790 && px < 0; x += 10) {
                // This is the dispatcher's mapping from screen to tree, using the target pan. For
                // example, with cameraDistance 300 k is 1, so x 410 maps to 410 - targetX.
                const float k = 300 / d.view.cameraDistance;
                const int tx = static_cast<int>(k * static_cast<float>(x - 400) + 400 - d.view.targetX);
                const int ty = static_cast<int>(k * static_cast<float>(y - 300) + 300 - d.view.targetY);
                if (d.engine->GameAt(tx, ty)) {
                    px = x;
                    py = y;
                }
            }
        ASSERT_GE(px, 0) << "a box lies under the row";
        pressedOverBoxes += px >= 0;
        main->input().PointerDown(px, py);
        main->input().PointerUp();
        // A press left of x 400 gives the match to Player1, and a press from 400 on gives it to
        // Player2. The tournament menu must stay hidden, which shows the press never reached the
        // tree.
        EXPECT_EQ(playing->State, gsFinished) << "the row's match got its result";
        EXPECT_EQ(playing->Winner, px < 400 ? playing->Player1 : playing->Player2);
        EXPECT_FALSE(d.tournamentMenu.Visible());
        // A few frames let the row show its next match before the next search.
        frames(5);
    }
    EXPECT_EQ(pressedOverBoxes, 4);
    main->surface().grabFrame().save(QString::fromStdString(std::string(RIZAZIVE_BUILD_DIR) + "/screen-main-rows-over-tree.png"));
}

TEST_F(MainScreenProgram, AFinishedMatchShowsItsWinnerInTheNormalColourAndItsLoserDimmed) {
    start(2);
    Tdata& d = main->data();
    TGame& t = tournament("Freitagsturnier", 8, false, 2);
    d.view.SwitchView(0);
    frames(60);
    // Idle machines are started with one touch of their rows.
    for (int m = 0; m < 2; ++m)
        if (!d.engine->Automaten()[m].FActiveGame) {
            // Row m is touched at y 36 * m + 10. A row whose machine is idle starts its next
            // match.
            main->input().PointerDown(700, 36 * m + 10);
            main->input().PointerUp();
        }
    // The left player wins on the first machine, the right one on the second.
    PGameItem left = d.engine->Automaten()[0].FActiveGame;
    PGameItem right = d.engine->Automaten()[1].FActiveGame;
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // x 100 on row 0 gives the first match to its left player. x 700 at y 46 (row 1) gives the
    // second match to its right player.
    main->input().PointerDown(100, 10);
    main->input().PointerUp();
    main->input().PointerDown(700, 46);
    main->input().PointerUp();
    ASSERT_EQ(left->State, gsFinished);
    ASSERT_EQ(right->State, gsFinished);
    frames(60);
    RecordingBackend recorder;
    record(recorder);
    const Tint normal{1, 1, 1, 1};
    // Only the colour channels are dimmed, with kDimmedName. Alpha stays at 1.
    const Tint dimmed{kDimmedName, kDimmedName, kDimmedName, 1};
    struct Box {
        PGameItem game;
        PPlayerItem winner, loser;
    };
    for (const Box& b : {Box{left, left->Player1, left->Player2}, Box{right, right->Player2, right->Player1}}) {
        // The names are centred about X + panX + 100 in a box. find accepts a recorded text only
        // at the exact y and within 1 pixel of that centre.
        const float centre = b.game->X + d.view.panX + 100;
        const auto find = [&](PPlayerItem p, float y) -> const RecordingBackend::Call* {
            for (const auto* c : recorder.findText(p->Name))
                if (c->text.y == y && std::abs(c->text.x + c->text.width / 2 - centre) < 1) return c;
            return nullptr;
        };
        const float top = b.game->Y + d.view.panY;
        const bool winnerFirst = b.winner == b.game->Player1;
        // Player1's name sits 30 below the box top and Player2's sits 48 below. For a box whose
        // top is at 200 on screen, the winner as Player1 is looked for at 230 and the loser at
        // 248.
        const auto* w = find(b.winner, top + (winnerFirst ? 30 : 48));
        const auto* l = find(b.loser, top + (winnerFirst ? 48 : 30));
        ASSERT_NE(w, nullptr) << b.winner->Name;
        ASSERT_NE(l, nullptr) << b.loser->Name;
        EXPECT_EQ(w->text.tint, normal) << b.winner->Name;
        EXPECT_EQ(l->text.tint, dimmed) << b.loser->Name;
    }
    // findSprites(0, 2) must find exactly as many recorded sprites as the tournament has matches.
    EXPECT_EQ(recorder.findSprites(0, 2).size(), t.GameCount());
    main->surface().grabFrame().save(QString::fromStdString(std::string(RIZAZIVE_BUILD_DIR) + "/screen-main-winners.png"));
}

// A picture of each main view: windowed 800 x 600 and full screen, German and English.
class MainScreenPictures : public MainScreenProgram, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    // One frame is rendered so the grab shows the current state. The name carries the scene, de or
    // en, and the picture size, for example screen-main-start-de-800x600.png.
    void shoot(const std::string& scene) {
        const auto [language, window] = GetParam();
        frames(1);
        const QImage shot = main->surface().grabFrame(window ? MainSurface::GrabArea::LogicalScreen
                                                             : MainSurface::GrabArea::WholeWindow);
        ASSERT_FALSE(shot.isNull());
        const std::string name = "screen-main-" + scene + "-" + (language ? "en" : "de") + "-" +
                                 std::to_string(shot.width()) + "x" + std::to_string(shot.height()) + ".png";
        shot.save(QString::fromStdString(std::string(RIZAZIVE_BUILD_DIR) + "/" + name));
        if (window) {
            EXPECT_EQ(shot.size(), QSize(800, 600));
        } else {
            // A full-screen grab is in device pixels: the primary screen's size times its pixel
            // ratio.
            const QSize screen = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
            EXPECT_EQ(shot.size(), screen);
        }
    }
    void photos() {
        // Each id gets a 256 x 256 RGBA face. The background hue is (id * 47) % 360, so id 2 gives
        // hue 94. A skin-coloured disc of radius 55 is centred at (128, 120).
        main->data().largePictures = [](int id, Picture& into) {
            QImage face(256, 256, QImage::Format_RGBA8888);
            face.fill(QColor::fromHsv((id * 47) % 360, 140, 220));
            for (int y = 60; y < 200; ++y)
                for (int x = 70; x < 186; ++x)
                    if ((x - 128) * (x - 128) + (y - 120) * (y - 120) < 55 * 55) face.setPixelColor(x, y, QColor(240, 200, 170));
            RgbaImage image{256, 256, {}};
            // 256 pixels of 4 bytes make 1024-byte lines with no padding, so the bits copy
            // straight into the image.
            image.pixels.assign(face.constBits(), face.constBits() + 256 * 256 * 4);
            into.LoadFromBitmap(image);
            return true;
        };
    }
};

TEST_P(MainScreenPictures, StartView) {
    const auto [language, window] = GetParam();
    start(2, language, window);
    frames(80);
    // With no tournament, the program shows kBestOfView at start.
    EXPECT_EQ(main->data().ShownView(), kBestOfView);
    shoot("start");
}

TEST_P(MainScreenPictures, RunningSingleKnockoutOnTwoMachines) {
    const auto [language, window] = GetParam();
    start(2, language, window);
    photos();
    main->data().engine->FtxtFreilos = "Freilos";  // as a German state file keeps it
    tournament("Freitagsturnier", 14, false, 2);
    // The seeded random makes the simulated operator play the same matches on every run, so the
    // pictures can be compared.
    SeededRandom random(4);
    OperatorSimulation(*main->data().engine, random).PlayToEnd(7);
    main->data().view.SwitchView(0);
    main->data().view.Home();
    frames(200);
    shoot("single");
}

TEST_P(MainScreenPictures, RunningDoubleKnockoutOnTwoMachines) {
    const auto [language, window] = GetParam();
    start(2, language, window);
    photos();
    tournament("Doppel-KO", 16, true, 2);
    SeededRandom random(8);
    OperatorSimulation(*main->data().engine, random).PlayToEnd(14);
    main->data().view.SwitchView(0);
    main->data().view.Home();
    frames(200);
    shoot("double");
}

TEST_P(MainScreenPictures, StandingsWithPrizeMoney) {
    const auto [language, window] = GetParam();
    start(2, language, window);
    TGame& t = tournament("Freitagsturnier", 10, false, 2);
    // The pool is ten times the fee, one fee for each of the ten entries. The shares 50, 30 and 20
    // add up to 100.
    t.FEntryFee = 99000;
    t.FPrizePool = 990000;
    t.FPrizeShare = {50, 30, 20, 0, 0};
    SeededRandom random(6);
    // PlayToEnd without an argument must report success before the standings are shown.
    ASSERT_TRUE(OperatorSimulation(*main->data().engine, random).PlayToEnd());
    main->data().view.SwitchView(0);
    frames(250);
    shoot("standings");
}

// Languages 0 and 1 are combined with window and full screen, giving four runs of each scene.
// Their names read, for example, GermanWindow or EnglishFullScreen.
INSTANTIATE_TEST_SUITE_P(Languages, MainScreenPictures,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(true, false)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "English" : "German") +
                                    (std::get<1>(info.param) ? "Window" : "FullScreen");
                         });

}  // namespace
}  // namespace rz::test
