/*
 * Drives the application frame by frame through AppFixture and checks what the recording backend
 * captured. The covered parts are the view switches and slides, the message box fade, match boxes
 * and standings cards of the tournament tree, the machine banner, the tab bar, zoom steps and the
 * drop-down menu. Most tests build a tournament with startTournament so the engine hands out
 * matches, then call frames(n) and look up drawn text or sprites. Coordinates, tints and frame
 * counts are pinned exactly, so any layout or timing change shows up here.
 */
#include <gtest/gtest.h>

#include "app/dg_menu.h"
#include "app_fixture.h"
#include "engine/operator_flow.h"

namespace rz::test {
namespace {

using Kind = RecordingBackend::Kind;

// Adds a tournament whose players have IDs 1 to entries and are named "Spieler n". It then starts
// the games and hands matches to the listed machine indices, and returns the reference AppendGame
// gave.
TGame& startTournament(Tdata& d, const std::string& name, int entries, bool doubleKO, std::vector<int> machines) {
    TGame& t = d.engine->AppendGame();
    t.FName = name;
    t.FDoubleKO = doubleKO;
    t.FMachines = std::move(machines);
    for (int i = 1; i <= entries; ++i) t.AddPlayer(i, "Spieler " + std::to_string(i));
    d.engine->StartGames();
    d.engine->DistributeGames();
    return t;
}

TEST_F(AppFixture, TheProgramStartsOnTheStartViewAndFadesToTheBestOfViewWithItsSideButtons) {
    Tdata& d = make();
    d.ShowScreen();
    EXPECT_EQ(d.ShownView(), kStartView);
    // The start view lasts exactly 20 frames; the 21st frame switches to the best-of view.
    frames(20);
    EXPECT_EQ(d.ShownView(), kStartView);
    frames(1);
    EXPECT_EQ(d.ShownView(), kBestOfView);
    // Only slots 1 to 4 are checked; index 0 of sideButtons is not among them.
    for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(d.view.sideButtons[static_cast<std::size_t>(slot)].active);
    frames(22);  // 21 frames of sliding, the last one drawn in place
    EXPECT_EQ(d.view.sideButtons[1].x, 0);
    EXPECT_FALSE(d.view.transitionActive);
    // The selected men's button stands out 8 further than the others.
    auto bodies = recorder.findSprites(1, 7);
    ASSERT_EQ(bodies.size(), 4u);
    // -4 and -12 differ by the 8 named above, so the first body found is the selected button.
    EXPECT_EQ(bodies[0]->sprite.x, -4);
    EXPECT_EQ(bodies[1]->sprite.x, -12);
    EXPECT_EQ(bodies[0]->sprite.y, 290);
    // In the best-of view only the first machine row carries the headline.
    EXPECT_EQ(recorder.findText(d.lan.text(116)).size(), 1u);
    EXPECT_TRUE(recorder.findText("Ger\xE4t 1").empty());
}

TEST_F(AppFixture, AMessageBoxSpansItsWidthAndFadesOutOverFortyFramesAfterEightSeconds) {
    Tdata& d = make();
    // 550 is the box width: centred, it runs from 125 to 675, and its right end sprite is drawn 50
    // before that, at 625.
    d.ShowMessage("Hallo", 550);
    frames(20);
    EXPECT_EQ(d.view.message.state, 2);
    auto left = recorder.findSprites(0, 38);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->sprite.x, 125);
    EXPECT_EQ(left[0]->sprite.y, 450);
    EXPECT_EQ(recorder.findSprites(0, 40)[0]->sprite.x, 625);  // right end at 675 - 50
    EXPECT_FLOAT_EQ(recorder.findSprites(0, 39)[0]->sprite.scaleX, 45.0f);
    auto text = recorder.findText("Hallo");
    ASSERT_EQ(text.size(), 1u);
    // The text starts 20 inside the box's left edge (125 + 20 = 145) and is yellow.
    EXPECT_EQ(text[0]->text.x, 145);
    EXPECT_EQ(text[0]->text.tint, (Tint{1, 1, 0, 1}));
    // One millisecond past eight seconds starts the fade. The loop then counts frames until the
    // box goes inactive, capped at 100.
    clock.advance(8001);
    int fade = 0;
    while (d.view.message.active && fade < 100) {
        frames(1);
        ++fade;
    }
    // A range of 40 to 42 leaves room for the frame on which the fade starts.
    EXPECT_GE(fade, 40);
    EXPECT_LE(fade, 42);
}

TEST_F(AppFixture, MatchBoxesShowNumberCaptionNamesAndStateColours) {
    Tdata& d = make();
    // Eight entries without double KO give 4 + 2 + 1 = 7 matches, so match 7 is the final.
    TGame& t = startTournament(d, "Cup", 8, false, {0});
    TouchMachineRow(*d.engine, 0, 1);  // match 1 running
    d.engine->FShowGame = 0;
    // With transitionLevel 1 and 300 AnimateTree steps, the boxes settle before the single drawn
    // frame.
    d.view.transitionLevel = 1;
    for (int i = 0; i < 300; ++i) d.engine->AnimateTree();
    frames(1);
    EXPECT_EQ(recorder.findText("#7 FINALE").size(), 1u);
    EXPECT_EQ(recorder.findText("#1 Cup").size(), 1u);
    PGameItem first = t.FindGame(1);
    auto running = recorder.findText(first->Player1->Name);
    ASSERT_EQ(running.size(), 2u) << "in the box and in the machine banner";
    EXPECT_EQ(running[1]->sheet, 1) << "the banner draws names in font 1";
    EXPECT_EQ(running[0]->text.tint, (Tint{1, 1, 0, 1})) << "a running match's names are yellow";
    // The name is centred on the box: its middle lies 100 right of the match's X after panning.
    EXPECT_FLOAT_EQ(running[0]->text.x + running[0]->text.width / 2, first->X + d.view.panX + 100);
    // The final is tinted green through pattern 27; a normal match is not tinted.
    int tints = 0;
    for (auto* c : recorder.findSprites(0, 27)) tints += c->sprite.tint == Tint{0, 1, 0, 0.8f};
    EXPECT_EQ(tints, 1);
    // One pattern-2 sprite is drawn per match.
    EXPECT_EQ(recorder.findSprites(0, 2).size(), t.GameCount());
}

TEST_F(AppFixture, AStandingsCardDrawsItsBadgeAndNoNames) {
    Tdata& d = make();
    TGame& t = startTournament(d, "Cup", 8, false, {0});
    PGameItem g = t.FindGame(1);
    for (auto& round : t.FRounds)
        for (auto& other : round->Games) other->Visible = other.get() == g;
    // Detail 0 draws the standings card instead of the match box.
    g->Detail = g->TargetDetail = 0;
    g->PlaceLabel = "1";
    g->PlaceName = "Champion";
    d.engine->FShowGame = 0;
    frames(1);
    EXPECT_EQ(recorder.findText("Champion").size(), 1u);
    EXPECT_TRUE(recorder.findText(g->Player1->Name).empty());
    ASSERT_EQ(recorder.findSprites(0, 7).size(), 1u);
    // Place 1 draws the badge and tints pattern 8; place 4 below drops the badge and turns pattern
    // 8 grey.
    EXPECT_EQ(recorder.findSprites(0, 8)[0]->sprite.tint, tintFromBgr(0x0040CCFF, 1));
    g->PlaceLabel = "4";
    frames(1);
    EXPECT_TRUE(recorder.findSprites(0, 7).empty());
    EXPECT_EQ(recorder.findSprites(0, 8)[0]->sprite.tint, (Tint{0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(AppFixture, TheBannerShowsPairingsSlidingInAndTheWinnerOfAnEndedTournament) {
    Tdata& d = make(3);
    TGame& t = startTournament(d, "Cup", 8, false, {0, 1, 2});
    // Each of the three machines takes a match, so three "vs" lines appear, one per 36-pixel row
    // and 8 down within it.
    for (int m = 0; m < 3; ++m) TouchMachineRow(*d.engine, m, 1);
    d.engine->FShowGame = 0;
    frames(200);
    auto& machine = d.engine->Automaten()[0];
    ASSERT_NE(machine.FShownGame, nullptr);
    EXPECT_EQ(recorder.findText("Ger\xE4t 2").size(), 1u);
    auto vs = recorder.findText("vs");
    EXPECT_EQ(vs.size(), 3u);
    EXPECT_EQ(vs[0]->text.y, 8);
    EXPECT_EQ(vs[1]->text.y, 36 + 8);
    // Decide everything; the machines still holding matches of the ended tournament say who won.
    OperatorHooks none;
    // The loop is bounded at 200 passes. A machine holding a running match decides it for player 1
    // when that player is a real entry (ID above 0), otherwise for player 2. A machine without a
    // match gets a press so it takes the next one.
    for (int i = 0; i < 200 && t.FRunning; ++i)
        for (int m = 0; m < 3; ++m) {
            PGameItem g = d.engine->Automaten()[m].FActiveGame;
            if (g && g->Tournament->FRunning) TouchMachineRow(*d.engine, m, g->Player1 && g->Player1->ID > 0 ? 1 : 2, none);
            else if (!g) TouchMachineRow(*d.engine, m, 1, none);
        }
    // If the loop had not ended the tournament, the winner check below would mean nothing.
    ASSERT_FALSE(t.FRunning);
    frames(1);
    EXPECT_EQ(recorder.findText("Sieger - " + t.FWinner->Name).size(), 3u) << "every machine of the shown, ended tournament";
}

TEST_F(AppFixture, TabsAndTabBarFollowTheButtonsSetting) {
    Tdata& d = make();
    // Three button bits give a tab start of 165 and the single bit at the end gives 55, so the
    // values fit 55 per set bit.
    d.settings.Buttons = 2 | 8 | 16;
    d.ShowScreen();
    startTournament(d, "Erstes", 8, false, {0});
    startTournament(d, "Zweites", 8, false, {0});
    d.engine->FShowGame = 1;
    frames(1);
    EXPECT_EQ(d.view.TabStart(), 165);
    auto first = recorder.findText("Erstes");
    auto second = recorder.findText("Zweites");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0]->text.y, 578) << "a tab not shown sits lower";
    EXPECT_EQ(second[0]->text.y, 570);
    // The shown tab (FShowGame 1, the second) sits at 570 and is yellow.
    EXPECT_EQ(second[0]->text.tint, (Tint{1, 1, 0, 1}));
    // One pattern-16 sprite is drawn per tab.
    EXPECT_EQ(recorder.findSprites(0, 16).size(), 2u);
    d.view.LayoutTabBar(8);
    EXPECT_EQ(d.view.TabStart(), 55);
}

TEST(ViewState, ZoomStepsAndCameraDistance) {
    ViewState v;
    // Thirty steps either way reach both limits, so zoom is held between 0 and 200.
    for (int i = 0; i < 30; ++i) v.ZoomOut();
    EXPECT_EQ(v.zoom, 200);
    EXPECT_EQ(v.cameraDistance, 180);
    for (int i = 0; i < 30; ++i) v.ZoomIn();
    EXPECT_EQ(v.zoom, 0);
    EXPECT_EQ(ViewState::CameraDistanceFor(50), 250);
    EXPECT_EQ(ViewState::CameraDistanceFor(60), 250);
    EXPECT_EQ(ViewState::CameraDistanceFor(55), 300);
    // Beyond the wheel's 200, where only Home's fitting goes, presses map onto the tree as drawn.
    EXPECT_NEAR(ViewState::CameraDistanceFor(210), 300 * ViewState::TreeScale(210), 1e-3);
    // The value just past 200 stays within 10 of the distance at 200.
    EXPECT_NEAR(ViewState::CameraDistanceFor(210), ViewState::CameraDistanceFor(200), 10);
}

TEST(Menu, ThreeEntriesDrawOnTheirRowsAndHitStrictly) {
    RenderSurface surface;
    fillTestLists(surface);
    RecordingBackend recorder;
    recorder.setSurface(&surface);
    surface.setBackend(&recorder);
    // The menu sits at x 0, y 420; three entries make it 140 high.
    TdgMenu menu(0, 420);
    menu.Add(5, 19, "Neu");
    menu.Add(6, 51, "Einstellungen");
    menu.Add(4, 18, "Beenden");
    EXPECT_EQ(menu.Height(), 140);
    menu.Enable(6, false);
    menu.Show();
    // Twenty frames let the menu finish appearing before positions and alpha are read.
    for (int i = 0; i < 20; ++i) {
        recorder.beginFrame();
        menu.Draw(surface);
    }
    // Entry texts lie 40 apart, starting 20 below the menu's y: 440, 480, 520.
    EXPECT_EQ(recorder.findText("Neu")[0]->text.y, 440);
    EXPECT_EQ(recorder.findText("Einstellungen")[0]->text.y, 480);
    EXPECT_EQ(recorder.findText("Beenden")[0]->text.y, 520);
    // The disabled entry is drawn at a quarter alpha.
    EXPECT_FLOAT_EQ(recorder.findText("Einstellungen")[0]->text.tint.a, 0.25f);
    EXPECT_EQ(recorder.findSprites(0, 46)[0]->sprite.y, 510);
    struct Hit {
        int x, y, id;
    };
    // At the edges, x 0 and 380 miss while 1 and 379 hit, and y 430 misses while 431 hits. Rows
    // split at 470 and 510, and 560 is past the end. The disabled entry 6 still answers for its
    // row.
    for (const Hit& h : {Hit{0, 440, 0}, Hit{1, 440, 5}, Hit{379, 431, 5}, Hit{380, 440, 0}, Hit{10, 430, 0},
                         Hit{10, 469, 5}, Hit{10, 470, 6}, Hit{10, 510, 4}, Hit{10, 559, 4}, Hit{10, 560, 0}})
        EXPECT_EQ(menu.HitTest(h.x, h.y), h.id) << h.x << "," << h.y;
    menu.Hide();
    int frames = 0;
    while (menu.Visible() && frames < 100) {
        recorder.beginFrame();
        menu.Draw(surface);
        ++frames;
    }
    // Hiding takes exactly 40 frames, after which no point hits.
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(menu.HitTest(10, 440), 0);
}

TEST(Menu, OneEntryDrawsItsBottomAtFifty) {
    RenderSurface surface;
    fillTestLists(surface);
    RecordingBackend recorder;
    recorder.setSurface(&surface);
    surface.setBackend(&recorder);
    // A single entry's bottom sprite sits 50 below the menu's y: 420 + 50 = 470.
    TdgMenu menu(125, 420);
    menu.Add(1, 49, "Eins");
    menu.Show();
    recorder.beginFrame();
    menu.Draw(surface);
    EXPECT_EQ(recorder.findSprites(0, 46)[0]->sprite.y, 470);
    EXPECT_EQ(recorder.findSprites(0, 47).size(), 1u);
}

}  // namespace
}  // namespace rz::test
