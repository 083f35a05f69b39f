/*
 * Checks how InputDispatcher turns presses, drags and keys into actions on the application data.
 * This covers menu entries, side buttons, machine rows, tree boxes, tabs with their close icons
 * and double presses, and keyboard shortcuts. ScriptedFlowDialogs answers every dialog, taking
 * passwords from a queue and yes/no answers from one flag, and records what was asked. The Input
 * fixture builds the data and the dispatcher together and counts close requests, and tests swap
 * other hooks for counters. The clock is advanced between presses wherever a quarter-second double
 * press must be avoided.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/input_dispatcher.h"
#include "app_fixture.h"
#include "engine/state_file.h"

namespace rz::test {
namespace {

// Answers the flows' dialogs from a script and remembers what was asked.
class ScriptedFlowDialogs final : public FlowDialogs {
public:
    // Each prompt is recorded. An empty queue counts as a cancelled prompt; otherwise the next
    // queued password is used up.
    bool PromptPassword(const std::string& prompt, std::string& entered) override {
        prompts.push_back(prompt);
        if (passwords.empty()) return false;
        entered = passwords.front();
        passwords.pop_front();
        return true;
    }
    // Records the message and gives the same answer, yes, to every question.
    bool AskYesNo(const std::string&, const std::string& message, const std::string&) override {
        questions.push_back(message);
        return yes;
    }
    // Stored as caption|message so a test compares both in one string.
    void Message(const std::string& caption, const std::string& message, const std::string&) override {
        messages.push_back(caption + "|" + message);
    }

    std::deque<std::string> passwords;
    bool yes = true;
    std::vector<std::string> prompts, questions, messages;
};

class Input : public AppFixture {
protected:
    // Rebuilds the data with that many machines and puts a dispatcher on top. tournament and
    // showTree use data, so this must be called first.
    InputDispatcher& dispatcher(int machines = 1) {
        make(machines);
        input = std::make_unique<InputDispatcher>(*data, dialogs);
        input->hooks().close = [this] { ++closes; };
        return *input;
    }
    // All matches go to machine 0.
    TGame& tournament(const std::string& name, int entries = 8) {
        TGame& t = data->engine->AppendGame();
        t.FName = name;
        t.FMachines = {0};
        for (int i = 1; i <= entries; ++i) t.AddPlayer(i, "Spieler " + std::to_string(i));
        data->engine->StartGames();
        data->engine->DistributeGames();
        return t;
    }
    // Fixes the pan at (0, 32) with no transition and runs 400 tree steps. After that, positions
    // computed from a box's X and Y match where the box is drawn.
    void showTree(int index) {
        data->engine->FShowGame = index;
        data->view.transitionActive = false;
        data->view.panX = data->view.targetX = 0;
        data->view.panY = data->view.targetY = 32;
        for (int i = 0; i < 400; ++i) data->engine->AnimateTree();
    }

    ScriptedFlowDialogs dialogs;
    std::unique_ptr<InputDispatcher> input;
    int closes = 0;
};

TEST_F(Input, MenuEdgesAreExclusiveAndAnyPressHidesTheMenu) {
    InputDispatcher& in = dispatcher();
    int settings = 0;
    in.hooks().settings = [&] { ++settings; };
    data->programMenu.X = 0;
    data->programMenu.Show();
    in.PointerDown(0, 480);  // on the left edge: outside, the menu still hides
    EXPECT_EQ(settings, 0);
    // The first press hid the menu, so it is shown again before the second press.
    data->programMenu.Show();
    in.PointerDown(1, 480);  // second entry
    EXPECT_EQ(settings, 1);
}

TEST_F(Input, SideButtonBoxesAreInclusive) {
    InputDispatcher& in = dispatcher();
    data->engine->FShowGame = kBestOfView;
    data->view.FillSideButtons();
    for (auto& b : data->view.sideButtons) b.x = 0;
    std::vector<std::string> loaded;
    in.hooks().loadRanking = [&](const char* sex) { loaded.emplace_back(sex); };
    // y 300 lands only in button 1; selecting it loads ranking "m".
    in.PointerDown(20, 300);
    EXPECT_TRUE(data->view.sideButtons[1].selected);
    in.PointerDown(42, 345 + 66);  // the corner of button 2
    EXPECT_TRUE(data->view.sideButtons[2].selected);
    // Selecting button 2 deselects button 1.
    EXPECT_FALSE(data->view.sideButtons[1].selected);
    EXPECT_EQ(loaded, (std::vector<std::string>{"m", "w"}));
    in.PointerDown(20, 420);  // only in button 3's box (button 2 reaches down to 411)
    EXPECT_TRUE(data->view.ladderMode);
}

TEST_F(Input, MachineRowsTakeResultsByHalfAndStampThePlayers) {
    InputDispatcher& in = dispatcher(2);
    TGame& t = tournament("Cup");
    int stamps = 0;
    in.hooks().stampLastGame = [&](PGameItem) { ++stamps; };
    // Rows are 36 pixels high, so y 10 is row 0, and the idle machine takes match 1.
    in.PointerDown(700, 10);  // row 0, idle: takes match 1
    PGameItem first = t.FindGame(1);
    ASSERT_EQ(data->engine->Automaten()[0].FActiveGame, first);
    // x below 400 is the left half, which gives player 1 the win.
    in.PointerDown(399, 35);  // row 0 still (35 div 36), left half: player 1 wins
    EXPECT_EQ(first->Winner, first->Player1);
    EXPECT_EQ(stamps, 1);
    EXPECT_TRUE(fs::exists(data->folders.stateFile())) << "every result is written at once";
    // Machine 0 has moved on to match 2, so the same row now decides that match.
    in.PointerDown(400, 20);  // right half: player 2 of match 2 wins
    EXPECT_EQ(t.FindGame(2)->Winner, t.FindGame(2)->Player2);
    // With two machines the rows end at 72, so y 77 starts a drag instead.
    in.PointerDown(500, 36 * 2 + 5);  // below the machine rows: a drag starts
    EXPECT_TRUE(in.Dragging());
    in.PointerMove(520, 90);
    // Moving 20 right from the press point shifts targetX by 20.
    EXPECT_FLOAT_EQ(data->view.targetX, 20);
    in.PointerUp();
    EXPECT_FALSE(in.Dragging());
}

TEST_F(Input, APressOnAByeMatchDecidesItAndAFinishedMatchIgnoresPresses) {
    InputDispatcher& in = dispatcher();
    TGame& t = tournament("Cup", 5);  // one first-round match holds the bye
    showTree(0);
    PGameItem bye = nullptr;
    for (auto& g : t.FRounds[0]->Games)
        if (g->Player1->ID == 0 || g->Player2->ID == 0) bye = g.get();
    ASSERT_NE(bye, nullptr);
    // The bye side has ID 0, so the other side's ID is the expected winner.
    const int real = bye->Player1->ID != 0 ? bye->Player1->ID : bye->Player2->ID;
    // Presses 95 right and 35 down from a box's corner after panning, which is inside the box.
    const auto at = [&](PGameItem g) {
        return std::make_pair(static_cast<int>(g->X + data->view.targetX) + 95, static_cast<int>(g->Y + data->view.targetY) + 35);
    };
    auto [bx, by] = at(bye);
    in.PointerDown(bx, by);
    EXPECT_EQ(bye->State, gsFinished);
    ASSERT_NE(bye->Winner, nullptr);
    EXPECT_EQ(bye->Winner->ID, real);
    const auto machine = data->engine->Automaten()[0].FActiveGame;
    in.PointerDown(bx, by);  // finished: nothing changes
    EXPECT_EQ(data->engine->Automaten()[0].FActiveGame, machine);
}

TEST_F(Input, TabsAreFoundFromTheTabStartAndTheCloseIconDeletes) {
    InputDispatcher& in = dispatcher();
    data->view.LayoutTabBar(2 | 8);  // two buttons: tabs start at 110
    tournament("Eins");
    TGame& two = tournament("Zwei");
    two.FRunning = false;  // an ended tournament is deleted without a question
    data->engine->FShowGame = 0;
    // 109 is one pixel left of the tab start.
    in.PointerDown(109, 580);
    EXPECT_FALSE(data->view.transitionActive) << "left of the tab start selects nothing";
    // Tabs are 170 wide, so x 290 is 10 into the second tab.
    in.PointerDown(110 + 170 + 10, 580);
    EXPECT_TRUE(data->view.transitionActive);
    EXPECT_EQ(data->view.transitionTarget, 1);
    EXPECT_TRUE(data->view.delayedMenuPending) << "a press on another tab prepares the long-press menu";
    in.PointerUp();
    EXPECT_FALSE(data->view.delayedMenuPending);
    // 300 ms keeps the next press from counting as a double press.
    clock.advance(300);
    data->view.transitionActive = false;
    in.PointerDown(110 + 170 + 150, 580);  // the close icon of "Zwei"
    // The ended tournament is deleted without a yes/no question.
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_EQ(data->engine->GameCount(), 1);
    EXPECT_EQ(data->engine->FGames[0]->FName, "Eins");
}

TEST_F(Input, ClosingARunningTournamentAsksAndChecksThePassword) {
    InputDispatcher& in = dispatcher();
    data->settings.pwClose = "geheim";
    tournament("Eins");
    data->engine->FShowGame = 0;
    dialogs.passwords = {"falsch"};
    // A running tournament asks its question first; the queued wrong password then stops the
    // deletion.
    in.PointerDown(150, 580);
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(data->engine->GameCount(), 1) << "a wrong password does nothing";
    clock.advance(300);
    dialogs.passwords = {"geheim"};
    in.PointerDown(150, 580);
    EXPECT_EQ(data->engine->GameCount(), 0);
    // A fresh engine with one machine loads the state file written by the deletion.
    TRizaZive restored;
    restored.AddAutomat("Ger\xE4t 1");
    LoadState(restored, data->folders.stateFile());
    EXPECT_EQ(restored.GameCount(), 0) << "a deleted tournament does not come back after a restart";
}

// One rule for every tab: the closing password; only a running tournament asks first.
TEST_F(Input, DeletingAnEndedTournamentAsksTheClosingPasswordToo) {
    InputDispatcher& in = dispatcher();
    data->settings.pwClose = "geheim";
    TGame& ended = tournament("Eins");
    ended.FRunning = false;
    data->engine->FShowGame = 0;
    dialogs.passwords = {"falsch"};
    in.PointerDown(150, 580);
    EXPECT_TRUE(dialogs.questions.empty()) << "an ended tournament loses no result";
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    // The prompt uses the closing-password text, index 7.
    EXPECT_EQ(dialogs.prompts[0], data->lan.text(7));
    EXPECT_EQ(data->engine->GameCount(), 1) << "a wrong password does nothing";
    clock.advance(300);
    dialogs.passwords = {"geheim"};
    in.PointerDown(150, 580);
    EXPECT_EQ(data->engine->GameCount(), 0);
}

TEST_F(Input, TwoPressesOnATabWithinAQuarterSecondAddPlayers) {
    InputDispatcher& in = dispatcher();
    tournament("Eins");
    data->engine->FShowGame = 0;
    int adds = 0;
    in.hooks().addPlayers = [&](int entry) {
        EXPECT_EQ(entry, 1);
        ++adds;
        return true;
    };
    // Presses 200 ms apart fall within a quarter second and count as a double press, which reports
    // entry 1.
    in.PointerDown(50, 580);
    clock.advance(200);
    in.PointerDown(50, 580);
    EXPECT_EQ(adds, 1);
    // After 300 ms the next press is a single press again.
    clock.advance(300);
    in.PointerDown(50, 580);
    EXPECT_EQ(adds, 1);
    EXPECT_TRUE(data->tournamentMenu.Visible()) << "a single press on the shown tab opens its menu";
}

TEST_F(Input, KeysFollowTheirOrderAndPasswordsGuardTheFlows) {
    InputDispatcher& in = dispatcher();
    const ShortCut ctrlAlt = {0, ShortCut::ControlModifier | ShortCut::AltModifier};
    // Ctrl+Alt+D toggles debug mode, so two presses leave it off.
    in.KeyDown({'D', ctrlAlt.modifiers});
    in.KeyDown({'D', ctrlAlt.modifiers});
    EXPECT_FALSE(data->view.debugMode) << "pressed twice, debug mode is off again";
    in.KeyDown({vk::Escape, 0});
    EXPECT_EQ(closes, 1) << "an empty close password closes at once";
    // With a close password set, the queued wrong answer keeps the close hook from running.
    data->settings.pwClose = "x";
    dialogs.passwords = {"y"};
    in.KeyDown({vk::Escape, 0});
    EXPECT_EQ(closes, 1) << "a wrong password leaves the program running";
    // With three tournaments open, the new-tournament flow ends with message 28 as caption and 50
    // as text.
    for (int i = 0; i < 3; ++i) tournament("T" + std::to_string(i));
    in.NewTournamentFlow();
    EXPECT_EQ(dialogs.messages.back(), data->lan.text(28) + "|" + data->lan.text(50));
}

// Ctrl+Alt+R resets every player's statistics only behind the settings password and a
// question in the operator's language; the reset's own flow tells how it went.
TEST_F(Input, ResettingTheStatisticsAsksTheSettingsPasswordThenAQuestion) {
    InputDispatcher& in = dispatcher();
    int resets = 0;
    in.hooks().resetStatistics = [&] { ++resets; };
    data->settings.pwSettings = "s";
    struct Case {
        const char* password;  // nullptr: the prompt is cancelled
        bool yes;
        bool asked;
        int resets;
    };
    // Cancelled and wrong passwords stop before the question. The right password with "no" asks
    // but does not reset, and with "yes" resets once.
    const Case cases[] = {{nullptr, true, false, 0}, {"x", true, false, 0}, {"s", false, true, 0}, {"s", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password ? c.password : "(cancelled)") + (c.yes ? " yes" : " no"));
        // Each case starts from cleared records so its expectations stand alone.
        resets = 0;
        dialogs.prompts.clear();
        dialogs.questions.clear();
        dialogs.passwords.clear();
        if (c.password) dialogs.passwords.push_back(c.password);
        dialogs.yes = c.yes;
        in.KeyDown({'R', ShortCut::ControlModifier | ShortCut::AltModifier});
        EXPECT_EQ(dialogs.prompts, std::vector<std::string>{data->lan.text(9)});
        EXPECT_EQ(dialogs.questions,
                  c.asked ? std::vector<std::string>{data->lan.text(202)} : std::vector<std::string>{});
        EXPECT_EQ(resets, c.resets);
    }
    // With the reset hook replaced, no case shows a message.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Input, TheLadderButtonsShowAnEmptyLadderWithItsHeading) {
    // The best-of view is drawn from the databases: the program's own start.
    Tdata::Options options;
    options.programFolder = folder.string();
    options.clock = &clock;
    // Built from the program folder and the fixture's clock instead of make(), then wired to the
    // recorder by hand.
    data = std::make_unique<Tdata>(options);
    ASSERT_TRUE(data->StartupError().empty()) << data->StartupError();
    fillTestLists(data->surface);
    recorder.setSurface(&data->surface);
    data->surface.setBackend(&recorder);
    input = std::make_unique<InputDispatcher>(*data, dialogs);
    InputDispatcher& in = *input;
    data->view.LayoutTabBar(data->settings.Buttons);
    data->view.FillSideButtons();
    data->engine->FShowGame = kBestOfView;
    data->view.transitionActive = false;
    data->view.transitionLevel = 1;
    // Each pressed side-button kind must turn ladder mode on and draw its own heading.
    for (int kind : {128, 256}) {
        for (auto& b : data->view.sideButtons)
            if (b.kind == kind) {
                b.x = 0;
                in.PointerDown(10, b.y + 30);  // the middle: the boxes overlap at their edges
            }
        ASSERT_TRUE(data->view.ladderMode);
        frames(1);
        const std::string& help = data->lan.text(kind == 128 ? 98 : 99);
        // The heading is the help text up to its first colon. With no colon, find gives npos and
        // substr keeps the whole text.
        const std::string heading = help.substr(0, help.find(':'));
        EXPECT_FALSE(recorder.findText(heading).empty()) << heading;
    }
}

// Every entry of both menus, every side button, tab bar button and key either does what it
// says or tells the operator that its flow is not available yet; none does nothing.
TEST_F(Input, NoMenuEntryButtonOrKeyDoesNothing) {
    InputDispatcher& in = dispatcher();
    int hooksCalled = 0;
    in.hooks().newTournament = [&] { ++hooksCalled; };
    in.hooks().resetStatistics = [&] { ++hooksCalled; };
    in.hooks().loadRanking = [&](const char*) { ++hooksCalled; };
    data->view.LayoutTabBar(data->settings.Buttons);
    data->view.FillSideButtons();
    int sideButtons = 0;
    for (auto& b : data->view.sideButtons)
        if (b.active) {
            b.x = 0;  // slid in
            ++sideButtons;
        }
    ASSERT_EQ(sideButtons, 4);
    tournament("Abend");

    // What an operator could notice: a dialog, a message, a hook, the view or a menu changing.
    auto snapshot = [&] {
        const ViewState& v = data->view;
        // Joins counts of dialogs, hook calls and closes, the message text, view flags, shown
        // view, menu visibility and pan target into one string. Each side button's selection is
        // appended after that.
        std::string s = std::to_string(dialogs.prompts.size() + dialogs.questions.size() + dialogs.messages.size()) +
                        "|" + std::to_string(hooksCalled) + "|" + std::to_string(closes) + "|" +
                        (v.message.active ? v.message.text : std::string()) + "|" + std::to_string(v.ladderMode) +
                        "|" + std::to_string(v.debugMode) + "|" + std::to_string(data->ShownView()) + "|" +
                        std::to_string(v.transitionActive) + "|" + std::to_string(data->programMenu.Visible()) +
                        std::to_string(data->tournamentMenu.Visible()) + "|" + std::to_string(v.targetX) + "," +
                        std::to_string(v.targetY);
        for (const SideButton& b : v.sideButtons) s += std::to_string(b.selected);
        return s;
    };
    // Undoes what the previous check changed. It hides both menus and waits 60 frames for their
    // fade, clears selections and ladder mode, moves the target off home, and advances the clock a
    // second.
    auto reset = [&] {
        data->view.message.active = false;
        data->view.message.text.clear();
        data->programMenu.Hide();
        data->tournamentMenu.Hide();
        frames(60);  // the menus fade out
        data->view.ladderMode = false;
        for (auto& b : data->view.sideButtons) b.selected = false;
        data->view.transitionActive = false;
        data->view.targetX = 123;  // off home, so that Home shows
        data->view.targetY = 456;
        clock.advance(1000);       // no double press across checks
    };
    // Each check starts from reset and fails when the snapshot is unchanged after act.
    auto expectSomething = [&](const std::string& what, const std::function<void()>& act) {
        reset();
        const std::string before = snapshot();
        act();
        EXPECT_NE(snapshot(), before) << what << " did nothing";
    };
    // A point of the screen where `menu` answers `id`.
    auto pressMenuEntry = [&](TdgMenu& menu, int id) {
        menu.Show();
        // Scans an 800 by 600 area in steps of 4 across and 2 down, pressing the first point that
        // hits the entry.
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 800; x += 4)
                if (menu.HitTest(x, y) == id) return in.PointerDown(x, y);
        ADD_FAILURE() << "menu entry " << id << " cannot be hit";
    };

    // Every item of both menus must change something.
    for (const TdgMenuItem& item : data->programMenu.Items())
        expectSomething("program menu entry " + item.text, [&] { pressMenuEntry(data->programMenu, item.id); });
    for (const TdgMenuItem& item : data->tournamentMenu.Items())
        expectSomething("tournament menu entry " + item.text, [&] { pressMenuEntry(data->tournamentMenu, item.id); });
    for (const SideButton& b : data->view.sideButtons)
        if (b.active) expectSomething("side button " + std::to_string(b.kind), [&] { in.PointerDown(b.x + 10, b.y + 30); });
    for (const TabBarButton& b : data->view.tabBar)
        if (b.active) expectSomething("tab bar button " + std::to_string(b.kind), [&] { in.PointerDown(b.x + 20, 580); });
    // The tab pressed twice in quick succession: add players.
    expectSomething("double press on a tab", [&] {
        in.PointerDown(data->view.TabStart() + 50, 580);
        in.PointerDown(data->view.TabStart() + 50, 580);
    });
    // A machine row in a ladder view.
    reset();
    data->engine->FShowGame = kBestOfView;
    data->view.ladderMode = true;
    const std::string beforeRow = snapshot();
    // y 10 is the first machine row.
    in.PointerDown(100, 10);
    EXPECT_NE(snapshot(), beforeRow) << "a machine row in a ladder did nothing";
    const std::uint8_t ctrlAlt = ShortCut::ControlModifier | ShortCut::AltModifier;
    for (char key : {'D', 'O', 'R', 'S'})
        expectSomething(std::string("Ctrl+Alt+") + key, [&] { in.KeyDown({static_cast<std::uint16_t>(key), ctrlAlt}); });
    const TGameData& s = data->settings;
    for (const ShortCut& key : {s.hkNewGame, s.hkHome, s.hkSettings, s.hkClose, ShortCut{vk::Escape, 0}}) {
        // Shortcuts with no key assigned are skipped.
        if (key.isNone()) continue;
        expectSomething("key " + std::to_string(key.key), [&] { in.KeyDown(key); });
    }
}

}  // namespace
}  // namespace rz::test
