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

// A press on a match box in the tree. A waiting match with both sides set is put on the
// machine whose queue holds it; a match with a bye is then decided for its real side at once.
// Returns true when the press changed anything.
bool PressGame(TRizaZive& engine, PGameItem game, const OperatorHooks& hooks = {});

}  // namespace rz
