#pragma once

#include <functional>

#include "engine/model.h"

namespace rz {

class TRizaZive;

// What the operator's touches do to the engine. The main screen calls these, and tests and
// the simulation drive tournaments through exactly the same calls.
struct OperatorHooks {
    // Called with the match before its result is reported (the main screen stamps the
    // players' last-game time there).
    std::function<void(PGameItem)> beforeResult;
    // Writes the state file.
    std::function<void()> saveState;
    // Asked before a pressed match takes machine `machine` away from `playing`, the match it
    // plays (every machine of the tournament is busy); true lets it switch. Unset: never.
    std::function<bool(int machine, PGameItem playing)> confirmSwitch;
};

enum class RowTouch {
    NoMachine,   // the row holds no machine
    Advanced,    // the machine took its next match (or found none)
    Recorded,    // a result was recorded and the machine moved on
    Decided,     // the result decided the tournament; the machine keeps the final
    Refused,     // the result was refused (a bye or an empty side was touched)
};

// A touch on machine row `machine`, side 1 (left half) or 2 (right half): enters the result of
// the machine's active match, or lets an idle machine take its next match.
RowTouch TouchMachineRow(TRizaZive& engine, int machine, int side, const OperatorHooks& hooks = {});

// A press on a match box in the tree. A waiting match with both sides set starts on a free
// machine of its tournament (the one whose queue holds it first); a match with a bye is then
// decided for its real side at once. When every machine of the tournament is busy, a match
// with a bye is decided without a machine, and a real match takes the machine whose queue
// holds it only when `confirmSwitch` agrees: the match played there waits again.
// Returns true when the press changed anything.
bool PressGame(TRizaZive& engine, PGameItem game, const OperatorHooks& hooks = {});

}  // namespace rz
