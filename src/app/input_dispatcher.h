#pragma once

#include <cstdint>

#include "app/operator_flows.h"
#include "settings/shortcut.h"

namespace rz {

class Tdata;

// Turns presses, drags, wheel turns and keys on the main screen into actions, hit-testing the
// menus, side buttons, tree, bottom bar and machine rows in a fixed order.
class InputDispatcher {
public:
    InputDispatcher(Tdata& data, FlowDialogs& dialogs, OperatorFlowHooks hooks = {})
        : d_(data), dialogs_(dialogs), hooks_(std::move(hooks)) {}

    void PointerDown(int x, int y);
    void PointerMove(int x, int y);
    void PointerUp();
    void WheelDown();  // zoom out
    void WheelUp();    // zoom in
    // A key with its modifiers as a shortcut (Windows virtual key codes).
    void KeyDown(ShortCut key);

    // Password check: kind 1 settings, 2 new tournament, 4 close.
    bool CheckPassword(int kind, int promptText);
    void NewTournamentFlow();
    void SettingsFlow();
    void CloseFlow();

    // Shows the operator the notices that arose meanwhile (start-up, a failed save, statistics
    // that wait for the database), one message box each, in order.
    void ShowNotices();

    bool Dragging() const { return dragging_; }
    OperatorFlowHooks& hooks() { return hooks_; }

private:
    bool ProgramMenuPress(int x, int y);
    bool TournamentMenuPress(int x, int y);
    bool SideButtonPress(int x, int y);
    bool TreePress(int x, int y);
    void BottomBarPress(int x, int y);
    void MachineRowPress(int x, int y);
    void MatchPress(PGameItem game);
    void RecordDebugLines(PGameItem game);
    void SaveState();
    // A press whose flow does not exist yet: says so instead of doing nothing.
    void NotAvailable();

    Tdata& d_;
    FlowDialogs& dialogs_;
    OperatorFlowHooks hooks_;
    bool dragging_ = false;
    float lastX_ = 0, lastY_ = 0;
    std::uint32_t doublePressDeadline_ = 0;
    bool deadlineSet_ = false;
    // A press on a finished match held this long (ms) opens the correction of its result.
    static constexpr std::uint32_t kLongPressMs = 500;
    PGameItem heldMatch_ = nullptr;
    std::uint32_t heldSince_ = 0;
};

}  // namespace rz
