// The machines' rows while matches are being played, in the real program under Xvfb: a press on
// a waiting match box takes a free machine and asks before it takes a busy one; deleting an
// ended tournament's tab asks the closing password and leaves every other match on its row;
// deleting a machine in the settings writes the state file at once, so the tournament comes
// back on its machines after a crash.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/databases.h"
#include "db/device_store.h"
#include "dialogs/settings_dialog.h"
#include "engine/state_file.h"
#include "host/message_box.h"
#include "host/qt_text.h"
#include "host/text_prompt.h"
#include "program_fixture.h"
#include "settings/game_data.h"
#include "settings/settings_file.h"

namespace rz::test {
namespace {

// The operator's hand on the modal dialogs: question boxes answered from `answers` (No when
// none is left), password prompts from `passwords`, the settings dialog worked by `settings`.
// What the boxes and prompts said is kept.
class Hand {
public:
    Hand() {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal->property("answered").toBool()) return;
            modal->setProperty("answered", true);
            QTimer::singleShot(0, modal, [this, modal] { answer(modal); });
        });
        timer_.start();
    }

    std::deque<int> answers;
    std::deque<std::string> passwords;
    std::function<void(TfrmSettings&)> settings;
    std::vector<std::string> questions, prompts;

private:
    void answer(QWidget* modal) {
        if (auto* prompt = qobject_cast<TfrmTextPrompt*>(modal)) {
            prompts.push_back(toCp1252(prompt->findChild<QLabel*>("lPrompt")->text()));
            if (!passwords.empty()) {
                prompt->findChild<QLineEdit*>("edText")->setText(fromCp1252(passwords.front()));
                passwords.pop_front();
            }
            prompt->findChild<QPushButton*>("btnOK")->click();
        } else if (auto* box = qobject_cast<TfrmMessage*>(modal)) {
            questions.push_back(toCp1252(box->findChild<QLabel*>("lMessage")->text()));
            const int result = answers.empty() ? mr::No : answers.front();
            if (!answers.empty()) answers.pop_front();
            auto* button = box->findChild<QPushButton*>(result == mr::Yes ? "btnYes" : "btnNo");
            if (button == nullptr) button = box->findChild<QPushButton*>("btnOK");
            if (button != nullptr)
                button->click();
            else
                box->done(result);
        } else if (auto* dialog = qobject_cast<TfrmSettings*>(modal)) {
            if (settings) settings(*dialog);
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->done(mr::OK);
        }
    }

    QTimer timer_;
};

class BusyMachines : public ProgramTest {
protected:
    void TearDown() override {
        hand.reset();
        ProgramTest::TearDown();
    }

    void start(int machines, int language = 0) {
        Tdata::Options options;
        options.languageIndex = language;
        if (machines > 0) options.machines = Machines(machines);
        startProgram(options);
        hand = std::make_unique<Hand>();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(10);
            main->surface().renderFrame();
        }
    }

    // A tournament started as the new-tournament flow does, on the machines `machines`.
    TGame& tournament(const std::string& name, int entries, std::vector<int> machines, int firstId) {
        Tdata& d = main->data();
        TGame& t = d.engine->AppendGame();
        t.FName = name;
        t.FMachines = std::move(machines);
        for (int i = 0; i < entries; ++i) t.AddPlayer(firstId + i, "Spieler " + std::to_string(firstId + i));
        d.engine->StartGames();
        d.engine->DistributeGames();
        d.SaveState();
        return t;
    }

    void show(int index) {
        main->data().view.SwitchView(index);
        main->data().view.Home();
        frames(150);
    }

    void press(int x, int y) {
        // A view that is still fading takes no press on the tab bar.
        for (int i = 0; i < 2000 && main->data().view.transitionActive; ++i) frames(1);
        clock.advance(1000);  // never a double press on a tab
        main->input().PointerDown(x, y);
        main->input().PointerUp();
        main->input().ShowNotices();
    }

    // A touch on a machine row: its left or right half.
    void touchRow(int row, int side) { press(side == 1 ? 100 : 700, row * 36 + 10); }

    // A press on a match box of the shown tournament: the tree is moved so that the box lies in
    // the middle of the screen.
    void pressBox(PGameItem game) {
        ViewState& v = main->data().view;
        v.cameraDistance = 300;
        v.targetX = 400 - (game->X + 95);
        v.targetY = 300 - (game->Y + 35);
        frames(2);
        press(400, 300);
    }

    TAutomatItem2& machine(int i) { return main->data().engine->Automaten()[i]; }

    std::unique_ptr<Hand> hand;
};

// A waiting box pressed while its machine plays another match: the match starts on the free
// machine, and the next touch of the busy row is the result of the game played there. With
// both machines busy, the operator is asked first, in his language.
class PressedBox : public BusyMachines, public ::testing::WithParamInterface<int> {};

TEST_P(PressedBox, TakesAFreeMachineAndAsksBeforeTakingABusyOne) {
    start(2, GetParam());
    TGame& t = tournament("Freitagsturnier", 16, {0, 1}, 1);
    show(0);
    touchRow(0, 1);  // the idle first machine calls its first match
    PGameItem first = machine(0).FActiveGame;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(machine(1).FActiveGame, nullptr);
    PGameItem pressed = nullptr;
    for (PGameItem g : machine(0).FQueue)
        if (g != first && g->State == gsWaiting && g->isReady()) {
            pressed = g;
            break;
        }
    ASSERT_NE(pressed, nullptr);

    pressBox(pressed);
    EXPECT_TRUE(hand->questions.empty()) << "a free machine takes the match without a question";
    EXPECT_EQ(machine(1).FActiveGame, pressed);
    EXPECT_EQ(pressed->State, gsRunning);
    EXPECT_EQ(machine(0).FActiveGame, first);
    EXPECT_EQ(first->State, gsRunning);
    touchRow(0, 1);
    EXPECT_EQ(first->Winner, first->Player1) << "the touch of the first row is the result of its game";
    EXPECT_EQ(pressed->Winner, nullptr);

    // Both machines are busy now: the press asks, naming the machine and its match.
    PGameItem playing = machine(0).FActiveGame;
    ASSERT_NE(playing, nullptr);
    ASSERT_EQ(playing->State, gsRunning);
    PGameItem waiting = nullptr;
    for (PGameItem g : machine(0).FQueue)
        if (g != playing && g->State == gsWaiting && g->isReady()) {
            waiting = g;
            break;
        }
    ASSERT_NE(waiting, nullptr);
    const std::string expected = machine(0).FName + (GetParam() == 0 ? " spielt gerade " : " is playing ") + playing->Player1->Name +
                                 (GetParam() == 0 ? " gegen " : " against ") + playing->Player2->Name +
                                 (GetParam() == 0 ? ". Trotzdem wechseln?" : ". Switch anyway?");
    hand->answers = {mr::No};
    pressBox(waiting);
    ASSERT_EQ(hand->questions.size(), 1u);
    EXPECT_EQ(hand->questions[0], expected);
    EXPECT_EQ(machine(0).FActiveGame, playing) << "No keeps the match on its machine";
    EXPECT_EQ(playing->State, gsRunning);
    EXPECT_EQ(waiting->State, gsWaiting);
    hand->answers = {mr::Yes};
    pressBox(waiting);
    ASSERT_EQ(hand->questions.size(), 2u);
    EXPECT_EQ(machine(0).FActiveGame, waiting);
    EXPECT_EQ(playing->State, gsWaiting);
    EXPECT_EQ(machine(1).FActiveGame, pressed);
    EXPECT_TRUE(t.FRunning);
}

INSTANTIATE_TEST_SUITE_P(Languages, PressedBox, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? std::string("de") : std::string("en"); });

// An ended tournament's tab deleted while another tournament plays on both machines: the
// closing password is asked (no question: nothing is lost), and both rows keep their matches,
// so the next touches are the results of the games really being played.
TEST_F(BusyMachines, DeletingAnEndedTournamentsTabKeepsEveryRowAndAsksTheClosingPassword) {
    TGameData settings;
    setMissingDocumentDefaults(settings);
    settings.pwClose = "geheim";
    ASSERT_TRUE(saveSettings(settings, (folder / "system/var/rizazive.xml").string()));
    start(2);
    Tdata& d = main->data();
    TGame& ended = tournament("Erstes", 4, {0, 1}, 1);
    show(0);
    for (int i = 0; i < 40 && ended.FRunning; ++i) touchRow(i % 2, 1);
    ASSERT_FALSE(ended.FRunning);
    TGame& running = tournament("Zweites", 8, {0, 1}, 101);
    for (int i = 0; i < 4 && !(machine(0).Busy() && machine(1).Busy()); ++i)
        for (int row = 0; row < 2; ++row)
            if (!machine(row).Busy()) touchRow(row, 1);
    PGameItem playing[2] = {machine(0).FActiveGame, machine(1).FActiveGame};
    for (PGameItem g : playing) {
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->Tournament, &running);
        ASSERT_EQ(g->State, gsRunning);
    }
    frames(100);

    // The close icon of the first tab; a wrong password first.
    const int closeX = d.view.TabStart() + 155;
    hand->passwords = {"falsch"};
    press(closeX, 580);
    EXPECT_EQ(hand->prompts.size(), 1u) << "the closing password is asked for an ended tournament too";
    EXPECT_EQ(d.engine->GameCount(), 2) << "a wrong password deletes nothing";
    if (d.engine->GameCount() == 2) {
        hand->passwords = {"geheim"};
        press(closeX, 580);
    }
    EXPECT_EQ(hand->prompts, (std::vector<std::string>{d.lan.text(7), d.lan.text(7)}));
    EXPECT_TRUE(hand->questions.empty()) << "an ended tournament loses no result: no question";
    ASSERT_EQ(d.engine->GameCount(), 1);
    EXPECT_EQ(d.engine->FGames[0].get(), &running);

    frames(100);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(machine(row).FActiveGame, playing[row]) << "row " << row;
        EXPECT_EQ(playing[row]->State, gsRunning) << "row " << row;
        EXPECT_EQ(machine(row).FShownGame, playing[row]) << "row " << row << " still shows its match";
    }
    touchRow(0, 2);
    touchRow(1, 1);
    EXPECT_EQ(playing[0]->Winner, playing[0]->Player2);
    EXPECT_EQ(playing[1]->Winner, playing[1]->Player1);
}

// The first of three machines deleted in the settings while a tournament plays on the other
// two: the state file on disk names the machines by their new positions at once, so a
// restart after a crash finds the tournament on its machines.
TEST_F(BusyMachines, DeletingAMachineInTheSettingsWritesTheStateFileAtOnce) {
    {
        Databases dbs;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), clock.time));
        for (const char* name : {"Ger\xE4t 2", "Ger\xE4t 3"}) {
            DeviceRecord m;
            m.strName = name;
            m.dwBgColor = 0x0000A0;
            m.dwTextColor = 0xFFFFFF;
            ASSERT_TRUE(DeviceStore(dbs).insert(m, clock.time));
        }
    }
    start(0);
    Tdata& d = main->data();
    ASSERT_EQ(d.engine->Automaten().Count(), 3);
    TGame& cup = tournament("Cup", 8, {1, 2}, 1);
    touchRow(1, 1);
    touchRow(2, 1);
    ASSERT_TRUE(machine(1).Busy());

    bool worked = false;
    hand->answers = {mr::Yes};  // "Automat entfernen?"
    hand->settings = [&](TfrmSettings& dialog) {
        worked = true;
        dialog.findChild<QListWidget*>("lbDevices")->setCurrentRow(0);
        dialog.findChild<QPushButton*>("btnDelete")->click();
        dialog.findChild<QPushButton*>("btnOK")->click();
    };
    main->input().SettingsFlow();
    main->input().ShowNotices();
    ASSERT_TRUE(worked);
    ASSERT_EQ(d.engine->Automaten().Count(), 2);
    EXPECT_EQ(cup.FMachines, (std::vector<int>{0, 1}));

    // What a restart after a crash now would read.
    TRizaZive restored;
    restored.AddAutomat("Ger\xE4t 2");
    restored.AddAutomat("Ger\xE4t 3");
    ASSERT_TRUE(LoadState(restored, d.folders.stateFile()));
    ASSERT_EQ(restored.GameCount(), 1);
    EXPECT_EQ(restored.FGames[0]->FMachines, (std::vector<int>{0, 1}));
    EXPECT_EQ(restored.Automaten()[0].FQueue.size() + restored.Automaten()[1].FQueue.size(), cup.GameCount());
}

}  // namespace
}  // namespace rz::test
