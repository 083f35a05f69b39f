/*
 * Routes pointer, wheel and key input on the main screen. PointerDown tries the program menu, the
 * tournament menu, the side buttons, the tree, the bottom bar and the machine rows in turn, and
 * the first step that takes the press ends the search. A press below the machine rows starts a
 * drag that PointerMove follows; PointerUp ends it and also finishes a long press on a finished
 * match. Operator questions go through FlowDialogs, passwords through CheckPassword, and actions
 * owned elsewhere through the optional hooks, with NotAvailable answering for a hook that is not
 * set. View, menus, settings, engine and notices are shared through Tdata.
 */
#include "app/input_dispatcher.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/tdata.h"
#include "engine/operator_flow.h"
#include "lang/text_format.h"
#include "settings/settings_file.h"

namespace rz {

namespace {

// True only when every bit of m is set in the key's modifiers; extra modifier bits do not matter.
bool held(ShortCut k, std::uint8_t m) { return (k.modifiers & m) == m; }

// The question before every player's statistics are reset, and what it means.
constexpr int kTextResetQuestion = 202, kTextResetDescription = 203;

// The question before a pressed match takes a busy machine ("Gerät 2 spielt gerade A gegen B.
// Trotzdem wechseln?") and what a switch means.
constexpr int kTextSwitchQuestion = 185, kTextSwitchDescription = 186;

}  // namespace

bool InputDispatcher::CheckPassword(int kind, int promptText) {
    // Kind 1 picks the settings password, 2 the add-game one, and every other kind, 4 included,
    // the closing one.
    const std::string& password = kind == 1 ? d_.settings.pwSettings : kind == 2 ? d_.settings.pwAddGame : d_.settings.pwClose;
    // An empty password lets the flow through without prompting.
    if (password.empty()) return true;
    std::string entered;
    // A cancelled prompt refuses, as does a wrong entry; the comparison is exact and
    // case-sensitive.
    if (!dialogs_.PromptPassword(d_.lan.text(promptText), entered)) return false;
    return entered == password;
}

void InputDispatcher::SaveState() { d_.SaveState(); }

void InputDispatcher::ShowNotices() {
    // A message box runs its own loop: notices added while it is open are shown after it.
    while (!d_.notices.empty()) {
        // Copied before the erase, since erasing the front would leave a reference to it dangling;
        // taking from the front keeps the notices in the order they were added.
        const std::string text = d_.notices.front();
        d_.notices.erase(d_.notices.begin());
        dialogs_.Message(d_.lan.text(131), text);
    }
}

void InputDispatcher::PointerDown(int x, int y) {
    ViewState& v = d_.view;
    // 1. Any press ends the debug lines and fades the message box.
    v.debugLinesVisible = false;
    if (v.message.active) v.message.state = -1;
    // 2.-3. The menus.
    if (ProgramMenuPress(x, y)) return;
    if (TournamentMenuPress(x, y)) return;
    // 4. Side buttons.
    if (SideButtonPress(x, y)) return;
    // 5. Tree area.
    if (y > static_cast<int>(v.homeY) && y <= 550 && TreePress(x, y)) return;
    // 6. Bottom bar.
    if (y > 550) {
        // While a view transition runs, a bottom-bar press is swallowed rather than passed on to
        // the machine rows.
        if (!v.transitionActive) BottomBarPress(x, y);
        return;
    }
    // 7. Machine rows, or a drag.
    MachineRowPress(x, y);
}

bool InputDispatcher::ProgramMenuPress(int x, int y) {
    TdgMenu& menu = d_.programMenu;
    if (!menu.Visible()) return false;
    const int id = menu.HitTest(x, y);
    // Hidden before the action, so a dialog opens without the menu over it; a press outside its
    // entries closes the menu and, through the default case, still falls through to the next step.
    menu.Hide();
    switch (id) {
        case 4:
            // Closing asks first with language texts 2, 3 and 4, then goes through CloseFlow's
            // password and save checks.
            if (dialogs_.AskYesNo(d_.lan.text(2), d_.lan.text(3), d_.lan.text(4))) CloseFlow();
            return true;
        case 5: NewTournamentFlow(); return true;
        case 6: SettingsFlow(); return true;
        default: return false;
    }
}

bool InputDispatcher::TournamentMenuPress(int x, int y) {
    TdgMenu& menu = d_.tournamentMenu;
    if (!menu.Visible()) return false;
    const int id = menu.HitTest(x, y);
    menu.Hide();
    // Only entries 1 to 3 are handled; any other result, a miss included, lets the press fall
    // through.
    if (id < 1 || id > 3) return false;
    if (!hooks_.addPlayers) {
        NotAvailable();
        return true;
    }
    const bool ok = hooks_.addPlayers(id);
    // Only a failed entry 1 is reported, with language text 108; a failure of entry 2 or 3 is
    // silent here.
    if (!ok && id == 1) d_.ShowMessage(d_.lan.text(108), 550);
    return true;
}

bool InputDispatcher::SideButtonPress(int x, int y) {
    ViewState& v = d_.view;
    // Index 0 is never hit-tested. Each button covers 42 by 66 pixels from its corner, edges
    // included: a button at (700, 100) takes x 700 to 742 and y 100 to 166.
    for (std::size_t i = 1; i < v.sideButtons.size(); ++i) {
        SideButton& b = v.sideButtons[i];
        if (!b.active || x < b.x || x > b.x + 42 || y < b.y || y > b.y + 66) continue;
        // Selection is exclusive: every button, index 0 included, is cleared before the pressed
        // one is marked.
        for (SideButton& other : v.sideButtons) other.selected = false;
        b.selected = true;
        const bool help = d_.settings.Screen.ShowHelp;
        // Kinds 32 and 64 load the male and female ranking, 128 and 256 show the male and female
        // ladder; any other kind only changes the selection.
        switch (b.kind) {
            case 32:
            case 64:
                // Out of ladder mode, PointerMove keeps this ranking from being pulled down past
                // its top.
                v.ladderMode = false;
                if (hooks_.loadRanking) hooks_.loadRanking(b.kind == 32 ? "m" : "w");
                if (help) d_.ShowMessage(d_.lan.text(b.kind == 32 ? 96 : 97), 300);
                v.Home();
                break;
            case 128:
            case 256:
                v.Home();
                if (hooks_.resetBestMarks) hooks_.resetBestMarks();
                if (hooks_.setBestViewMode) hooks_.setBestViewMode(b.kind == 128 ? 0 : 1);
                if (help) d_.ShowMessage(d_.lan.text(b.kind == 128 ? 98 : 99), 550);
                v.ladderMode = true;
                break;
            default: break;
        }
        // A pressed button takes the press even when its kind does nothing.
        return true;
    }
    return false;
}

bool InputDispatcher::TreePress(int x, int y) {
    ViewState& v = d_.view;
    // A zero distance is replaced by 300 before the divisions below; 300 is also the distance at
    // which the scale is 1.
    if (v.cameraDistance == 0) v.cameraDistance = 300;
    // Screen to tree coordinates around the centre (400, 300): at distance 300, x 500 with targetX
    // 50 gives 1 * 100 + 400 - 50 = 450; at distance 600 the same press gives 0.5 * 100 + 400 - 50
    // = 400.
    const float tx = 300 / v.cameraDistance * static_cast<float>(x - 400) + 400 - v.targetX;
    const float ty = 300 / v.cameraDistance * static_cast<float>(y - 300) + 300 - v.targetY;
    const int rx = static_cast<int>(std::lround(tx)), ry = static_cast<int>(std::lround(ty));
    // In the ladder with no pair yet allowed, a press that the challenge selection takes ends
    // here; otherwise the press goes on to the match under it.
    if (d_.ShownView() == kBestOfView && v.ladderMode && !(hooks_.challengeAllowed && hooks_.challengeAllowed())) {
        if (hooks_.challengeSelection && hooks_.challengeSelection(rx, ry)) return true;
    }
    // Nothing at the rounded point lets the press fall through to the machine rows.
    PGameItem game = d_.engine->GameAt(rx, ry);
    if (!game) return false;
    if (v.debugMode) RecordDebugLines(game);
    MatchPress(game);
    return true;
}

void InputDispatcher::RecordDebugLines(PGameItem game) {
    ViewState& v = d_.view;
    const float px = v.panX, py = v.panY;
    // Index 0 is the winner's next match, index 1 the loser's.
    TGameItem* successors[2] = {game->NextGame, game->LoserGame};
    for (int i = 0; i < 2; ++i) {
        DebugLine& l = v.debugLines[i];
        if (!successors[i]) {
            // A missing successor gets x1 -10 instead of coordinates; its other ends keep their
            // old values.
            l.x1 = -10;
            continue;
        }
        // A line runs from the pressed match shifted by (190, 35) to the successor shifted by (31,
        // 45), both moved by the current pan.
        l.x1 = static_cast<int>(game->X + px + 190);
        l.y1 = static_cast<int>(game->Y + py + 35);
        l.x2 = static_cast<int>(successors[i]->X + px + 31);
        l.y2 = static_cast<int>(successors[i]->Y + py + 45);
    }
    v.debugLinesVisible = true;
}

void InputDispatcher::MatchPress(PGameItem game) {
    // A finished match held down opens the correction of its result when it is let go.
    if (game && game->State == gsFinished) {
        // Nothing opens yet: PointerUp opens the correction only when the press lasted
        // kLongPressMs.
        heldMatch_ = game;
        heldSince_ = d_.clock->tickCount();
        return;
    }
    // Running matches and matches with an empty side ignore the press.
    if (!game || game->State != gsWaiting || !game->hasBothSides()) return;
    OperatorHooks hooks;
    hooks.saveState = [this] { SaveState(); };
    // Every machine of the tournament is playing: the operator hears which match the press
    // would push back, and a stray Enter keeps it on its machine.
    hooks.confirmSwitch = [this](int machine, PGameItem playing) {
        // Without a playing match there is nothing to push back, so the switch is refused.
        if (!playing) return false;
        // An empty side is shown with the engine's bye text.
        const auto side = [this](PPlayerItem p) { return p ? p->Name : d_.engine->FtxtFreilos; };
        // Arguments in order: machine name, first player, second player.
        const std::string message = formatText(d_.lan.text(kTextSwitchQuestion), {TextArg(d_.engine->Automaten()[machine].FName),
                                                                                  TextArg(side(playing->Player1)),
                                                                                  TextArg(side(playing->Player2))});
        return dialogs_.AskYesNoDefaultNo(d_.lan.text(2), message, d_.lan.text(kTextSwitchDescription));
    };
    PressGame(*d_.engine, game, hooks);
}

void InputDispatcher::BottomBarPress(int x, int /*y*/) {
    ViewState& v = d_.view;
    TRizaZive& engine = *d_.engine;
    // Fixed buttons take the band from x+2 to x+52 and are tested before the tournament tabs; y is
    // not tested.
    for (const TabBarButton& b : v.tabBar) {
        if (!b.active || x < b.x + 2 || x > b.x + 52) continue;
        // Kind 2 toggles the program menu, 8 goes home, 16 switches to the best-of view and goes
        // home.
        if (b.kind == 2) {
            if (d_.programMenu.Visible()) {
                d_.programMenu.X = b.x;
                d_.programMenu.Hide();
            } else {
                d_.programMenu.Show();
            }
        } else if (b.kind == 8) {
            v.Home();
        } else if (b.kind == 16) {
            // Only a non-negative shown view is switched to the best-of view; Home runs either
            // way.
            if (d_.ShownView() >= 0) v.SwitchView(kBestOfView);
            v.Home();
        }
        return;
    }
    const int tabStart = v.TabStart();
    if (x < tabStart) return;
    // Tabs are 170 pixels wide from tabStart: with tabStart 100, x 420 gives index (420 - 100) /
    // 170 = 1 and offset 320 - 170 = 150, inside the delete area of 144 to 169.
    const int index = (x - tabStart) / 170;
    // A press right of the last tab does nothing.
    if (index >= engine.GameCount()) return;
    const bool wasShown = index == d_.ShownView();
    // The pressed tab is shown at once, before the double-press and delete checks.
    if (!wasShown) v.SwitchView(index);
    const std::uint32_t now = d_.clock->tickCount();
    // A second press on any tab within 250 ms of the last adds players through entry 1 and skips
    // the rest. The signed difference survives tick wraparound: a deadline wrapped to 150 and a
    // now of 16 give -134, still inside the window.
    if (deadlineSet_ && static_cast<std::int32_t>(now - doublePressDeadline_) < 0) {
        deadlineSet_ = false;
        if (hooks_.addPlayers)
            hooks_.addPlayers(1);
        else
            NotAvailable();
        return;
    }
    doublePressDeadline_ = now + 250;
    deadlineSet_ = true;
    const int offset = x - tabStart - index * 170;
    TGame& t = *engine.FGames[static_cast<std::size_t>(index)];
    if (offset >= 144 && offset <= 170) {
        // A running tournament is deleted after a question; every tournament, running or
        // ended, after the closing password.
        if (t.FRunning) {
            const std::string message = formatText(d_.lan.text(5), {TextArg(t.FName)});
            // Answering No keeps the tournament.
            if (!dialogs_.AskYesNo(d_.lan.text(2), message, d_.lan.text(6))) return;
        }
        // Deletion is guarded by the closing password, with prompt text 7.
        if (!CheckPassword(4, 7)) return;
        // Journaled before the deletion, while t still refers to the tournament.
        if (hooks_.journalTournament) hooks_.journalTournament(t, "deletion");
        engine.DeleteGame(index);
        v.SwitchView(kBestOfView);
        SaveState();
        return;
    }
    // Any tab press closes an open tournament menu. Otherwise a press on the tab already shown
    // opens it at once, entry 1 enabled only when the tournament has open byes, and a press that
    // switched tabs schedules it 500 ms later unless a menu is already waiting.
    if (d_.tournamentMenu.Visible()) {
        d_.tournamentMenu.Hide();
    } else if (wasShown) {
        d_.tournamentMenu.X = tabStart;
        d_.tournamentMenu.Enable(1, t.CountOpenByes() > 0);
        d_.tournamentMenu.Show();
    } else if (!v.delayedMenuPending) {
        v.delayedMenuX = tabStart;
        v.delayedMenuDue = now + 500;
        // PointerUp clears this flag, ending the wait when the press is released.
        v.delayedMenuPending = true;
    }
}

void InputDispatcher::MachineRowPress(int x, int y) {
    ViewState& v = d_.view;
    TRizaZive& engine = *d_.engine;
    // Rows are 36 pixels high from the top, so y 80 is row 2. Only rows below the machine count
    // are machine rows; a press further down starts a drag.
    const int row = y / 36;
    if (row < engine.Automaten().Count()) {
        if (d_.ShownView() == kBestOfView && v.ladderMode) {
            const bool pending = hooks_.hasPendingBestOf && hooks_.hasPendingBestOf();
            // Without a pending game, any row starts a guest challenge; with one, only row 0 books
            // its result, the left half for side 1 and the right half for side 2. A missing hook
            // ends in NotAvailable.
            if (!pending && hooks_.guestChallenge)
                hooks_.guestChallenge();
            else if (pending && row != 0)
                return;  // the pending game is shown on the first row only, and only it takes its result
            else if (pending && hooks_.bestOfResult)
                hooks_.bestOfResult(x < 400 ? 1 : 2);
            else
                NotAvailable();
            return;
        }
        OperatorHooks hooks;
        // TouchMachineRow gets the last-game stamp as its beforeResult hook and a state save.
        hooks.beforeResult = hooks_.stampLastGame;
        hooks.saveState = [this] { SaveState(); };
        // The left half of the screen is side 1, the right half side 2.
        TouchMachineRow(engine, row, x < 400 ? 1 : 2, hooks);
        return;
    }
    // The start point is kept so PointerMove moves by the step between successive points.
    dragging_ = true;
    lastX_ = static_cast<float>(x);
    lastY_ = static_cast<float>(y);
}

void InputDispatcher::PointerMove(int x, int y) {
    if (!dragging_) return;
    ViewState& v = d_.view;
    // The target moves by the pointer's step since the last point: from (100, 200) to (130, 190)
    // shifts it by (30, -10).
    v.targetX += static_cast<float>(x) - lastX_;
    v.targetY += static_cast<float>(y) - lastY_;
    lastX_ = static_cast<float>(x);
    lastY_ = static_cast<float>(y);
    // The statistics ranking cannot be pulled down past its top.
    if (d_.ShownView() == kBestOfView && !v.ladderMode && v.targetY > v.homeY) v.targetY = v.homeY;
}

void InputDispatcher::PointerUp() {
    dragging_ = false;
    // Any release cancels a tournament menu still waiting to open.
    d_.view.delayedMenuPending = false;
    PGameItem held = heldMatch_;
    heldMatch_ = nullptr;
    // The held match is cleared first, so a later release cannot open it again. Unsigned
    // subtraction keeps the elapsed time right across tick wraparound; a release within 500 ms
    // does nothing more.
    if (!held || d_.clock->tickCount() - heldSince_ < kLongPressMs) return;
    if (hooks_.correctResult)
        hooks_.correctResult(held);
    else
        NotAvailable();
}

void InputDispatcher::WheelDown() { d_.view.ZoomOut(); }
void InputDispatcher::WheelUp() { d_.view.ZoomIn(); }

void InputDispatcher::KeyDown(ShortCut key) {
    if (key.isNone()) return;
    const std::uint8_t ctrlAlt = ShortCut::ControlModifier | ShortCut::AltModifier;
    // Ctrl+Alt+D toggles debug mode and does not return, so the same key is still compared with
    // the configured shortcuts below.
    if (held(key, ctrlAlt) && key.key == 'D') d_.view.debugMode = !d_.view.debugMode;
    const TGameData& s = d_.settings;
    // Configured shortcuts come first; an unset shortcut never matches.
    if (!s.hkNewGame.isNone() && key == s.hkNewGame) return NewTournamentFlow();
    if (!s.hkHome.isNone() && key == s.hkHome) return d_.view.Home();
    if (!s.hkSettings.isNone() && key == s.hkSettings) return SettingsFlow();
    // Escape always starts closing, whatever hkClose is.
    if (key.key == vk::Escape || (!s.hkClose.isNone() && key == s.hkClose)) return CloseFlow();
    // The fixed keys below need both Ctrl and Alt held.
    if (!held(key, ctrlAlt)) return;
    switch (key.key) {
        case 'O':
            if (hooks_.addPlayersAlone)
                hooks_.addPlayersAlone();
            else
                NotAvailable();
            break;
        case 'R':
            // Every player's statistics go: behind the settings password and a question whose
            // Enter answers No. The flow tells the operator how it went.
            if (!hooks_.resetStatistics) {
                NotAvailable();
            } else if (CheckPassword(1, 9) &&
                       dialogs_.AskYesNoDefaultNo(d_.lan.text(2), d_.lan.text(kTextResetQuestion),
                                                  d_.lan.text(kTextResetDescription))) {
                hooks_.resetStatistics();
            }
            break;
        // Ctrl+Alt+S opens the settings even when no settings shortcut is configured.
        case 'S': SettingsFlow(); break;
        default: break;
    }
}

void InputDispatcher::NotAvailable() { d_.ShowMessage(d_.lan.text(128), 400); }

void InputDispatcher::NewTournamentFlow() {
    // Without any machine the request does nothing, not even a message.
    if (d_.engine->Automaten().Count() == 0) return;
    // At most three tournaments: a fourth is refused with language texts 28, 50 and 51.
    if (d_.engine->GameCount() >= 3) {
        dialogs_.Message(d_.lan.text(28), d_.lan.text(50), d_.lan.text(51));
        return;
    }
    if (!hooks_.newTournament) return NotAvailable();
    // The add-game password, prompt text 0.
    if (!CheckPassword(2, 0)) return;
    hooks_.newTournament();
}

void InputDispatcher::SettingsFlow() {
    // Not offered behind a password when there is nothing behind it yet.
    if (!hooks_.settings) return NotAvailable();
    if (!CheckPassword(1, 9)) return;
    if (hooks_.settings) hooks_.settings();
    // Runs even when the settings hook did nothing, so the tab bar follows the buttons in the
    // settings.
    d_.view.LayoutTabBar(d_.settings.Buttons);
}

void InputDispatcher::CloseFlow() {
    // The closing password with prompt text 8; a cancelled or wrong entry keeps the program
    // running.
    if (!CheckPassword(4, 8)) return;
    // Results that cannot be written are lost with the program: the operator decides, and a
    // stray Enter keeps the program running.
    if (!d_.SaveState(false) && !dialogs_.AskYesNoDefaultNo(d_.lan.text(2), d_.lan.text(124), "")) return;
    // A settings file that cannot be written is reported with its path and the system error text,
    // and the close still goes ahead.
    if (!saveSettings(d_.settings, d_.folders.settingsFile()))
        dialogs_.Message(d_.lan.text(131), formatText(d_.lan.text(129), {d_.folders.settingsFile(), std::strerror(errno)}));
    // Without a close hook the flow ends here, after both saves.
    if (hooks_.close) hooks_.close();
}

}  // namespace rz
