#include "engine/operator_flow.h"

#include "engine/rizazive.h"

namespace rz {

RowTouch TouchMachineRow(TRizaZive& engine, int machine, int side, const OperatorHooks& hooks) {
    if (!engine.Automaten().Valid(machine)) return RowTouch::NoMachine;
    TAutomatItem2& m = engine.Automaten()[machine];
    PGameItem active = m.FActiveGame;
    if (!active) {
        m.AdvanceGame();
        return RowTouch::Advanced;
    }
    TGame& t = *active->Tournament;
    const bool wasRunning = t.FRunning;
    bool recorded = false;
    if (wasRunning) {
        if (hooks.beforeResult) hooks.beforeResult(active);
        recorded = m.SetWinner(side);
        if (hooks.saveState) hooks.saveState();
        if (!t.FRunning) {
            // The final's players are free again: a machine that waited for one of them
            // (entered in another tournament too) takes its match now.
            engine.WakeIdleMachines();
            return RowTouch::Decided;
        }
    }
    if (recorded || !wasRunning) {
        m.AdvanceGame();
        return recorded ? RowTouch::Recorded : RowTouch::Advanced;
    }
    return RowTouch::Refused;
}

bool PressGame(TRizaZive& engine, PGameItem game, const OperatorHooks& hooks) {
    if (!game || game->State != gsWaiting || !game->hasBothSides()) return false;
    // The machine is the one whose queue holds the match: after a redistribution that need
    // not be the machine the bracket builder assigned.
    const int machine = engine.MachineOfGame(game);
    if (machine < 0) return false;
    TAutomatItem2& m = engine.Automaten()[machine];
    m.SelectGame(game);
    if (m.FActiveGame != game) return false;
    if (game->Player1->ID != 0 && game->Player2->ID != 0) return true;
    m.SetWinner(game->Player1->ID != 0 ? 1 : 2);
    m.AdvanceGame();
    if (hooks.saveState) hooks.saveState();
    return true;
}

}  // namespace rz
