// The real main window and the machine a result is booked to: a match the draw planned for
// one machine and played on another (its box pressed while the other machine was free) is
// named in the journal with the machine whose row took its result.

#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "engine/journal.h"
#include "program_fixture.h"

namespace rz::test {
namespace {

class TouchedMachine : public ProgramTest {
protected:
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(10);
            main->surface().renderFrame();
        }
    }

    // A press through the window, as the finger gives it (the journal is written there).
    void press(int x, int y) {
        for (int i = 0; i < 2000 && main->data().view.transitionActive; ++i) frames(1);
        clock.advance(45000);
        QTest::mousePress(&main->surface(), Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseRelease(&main->surface(), Qt::LeftButton, {}, QPoint(x, y));
    }

    // A touch on machine row `row`, left half, where no match box lies over the row.
    void touchRow(int row) {
        Tdata& d = main->data();
        const int y = row * 36 + 15;
        for (int x = 20; x < 400; x += 5) {
            const int tx = x - static_cast<int>(d.view.targetX), ty = y - static_cast<int>(d.view.targetY);
            if (row == 0 || !d.engine->GameAt(tx, ty)) return press(x, y);
        }
        ADD_FAILURE() << "no free point on row " << row;
    }

    // A press on a match box: the tree is moved so that the box lies in the middle of the screen.
    void pressBox(PGameItem game) {
        ViewState& v = main->data().view;
        v.cameraDistance = 300;
        v.targetX = 400 - (game->X + 95);
        v.targetY = 300 - (game->Y + 35);
        frames(2);
        press(400, 300);
        // The tree goes back where the rows are free to touch.
        v.Home();
        frames(150);
    }

    TAutomatItem2& machine(int i) { return main->data().engine->Automaten()[i]; }
};

TEST_F(TouchedMachine, TheJournalNamesTheMachineThatTookAResultNotThePlannedOne) {
    clock.time = 46000.75;
    Tdata::Options options;
    options.machines = Machines(2);
    startProgram(options);
    Tdata& d = main->data();
    TGame& t = d.engine->AppendGame();
    t.FName = "Freitagsturnier";
    t.FMachines = {0, 1};
    for (int i = 1; i <= 16; ++i) t.AddPlayer(i, "Spieler " + std::to_string(i));
    d.engine->StartGames();
    d.engine->DistributeGames();
    d.SaveState();
    d.view.SwitchView(0);
    d.view.Home();
    frames(150);

    touchRow(0);  // the idle first machine calls its first match
    const PGameItem first = machine(0).FActiveGame;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(machine(1).FActiveGame, nullptr);
    // A waiting match of the first machine's queue that the draw planned for it.
    PGameItem moved = nullptr;
    for (PGameItem g : machine(0).FQueue)
        if (g != first && g->State == gsWaiting && g->isReady() && g->MachineName == machine(0).FName) {
            moved = g;
            break;
        }
    ASSERT_NE(moved, nullptr);
    pressBox(moved);
    ASSERT_EQ(machine(1).FActiveGame, moved) << "the free second machine takes the pressed match";

    touchRow(1);
    ASSERT_EQ(moved->State, gsFinished);
    touchRow(0);
    ASSERT_EQ(first->State, gsFinished);

    std::vector<JournalEntry> lines;
    int damaged = 0;
    ASSERT_TRUE(ReadJournal(Journal::PathOf((folder / "system/var").string()), lines, damaged));
    std::vector<std::string> named;
    for (const JournalEntry& e : lines)
        if (e.action == "result") named.push_back(std::to_string(e.match) + " " + e.machine);
    EXPECT_EQ(named, (std::vector<std::string>{std::to_string(moved->Number) + " " + machine(1).FName,
                                               std::to_string(first->Number) + " " + machine(0).FName}));
}

}  // namespace
}  // namespace rz::test
