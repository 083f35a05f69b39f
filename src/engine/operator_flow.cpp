#include "engine/operator_flow.h"

#include "engine/rizazive.h"

namespace rz {

RowTouch TouchMachineRow(TRizaZive& engine, int machine, int side, const OperatorHooks& hooks) {
    if (!engine.Automaten().Valid(machine)) return RowTouch::NoMachine;
    TAutomatItem2& m = engine.Automaten()[machine];
    // The state file is written once the touch has done everything it does: the result, the
    // matches the machines pass over right after it (a bye moves its player on) and the match
    // the machine takes next. Written before those, a crash would leave a file that the
    // journal's results no longer lead to.
    auto saved = [&hooks](RowTouch outcome) {
        if (hooks.saveState) hooks.saveState();
        return outcome;
    };
    PGameItem active = m.FActiveGame;
    if (!active) {
        // An idle machine with nothing ready changes nothing, and nothing is written.
        const bool ready = m.HasReadyGame();
        m.AdvanceGame();
        return ready ? saved(RowTouch::Advanced) : RowTouch::Advanced;
    }
    TGame& t = *active->Tournament;
    const bool wasRunning = t.FRunning;
    bool recorded = false;
    if (wasRunning) {
        if (hooks.beforeResult) hooks.beforeResult(active);
        recorded = m.SetWinner(side);
        if (!t.FRunning) {
            // The final's players are free again: a machine that waited for one of them
            // (entered in another tournament too) takes its match now.
            engine.WakeIdleMachines();
            return saved(RowTouch::Decided);
        }
    }
    if (recorded || !wasRunning) {
        m.AdvanceGame();
        return saved(recorded ? RowTouch::Recorded : RowTouch::Advanced);
    }
    return RowTouch::Refused;
}

bool PressGame(TRizaZive& engine, PGameItem game, const OperatorHooks& hooks) {
    if (!game || game->State != gsWaiting || !game->hasBothSides()) return false;
    // The queue that holds the match names its machine: after a redistribution that need not
    // be the machine the bracket builder assigned.
    const int holder = engine.MachineOfGame(game);
    if (holder < 0) return false;
    TAutomatItem2& home = engine.Automaten()[holder];
    const bool bye = game->Player1->ID == 0 || game->Player2->ID == 0;
    int machine = engine.FreeMachineFor(game);
    if (machine < 0 && bye) {
        // A bye needs no machine: every match being played goes on.
        if (!home.DecideBye(game)) return false;
        engine.WakeIdleMachines();
        if (hooks.saveState) hooks.saveState();
        return true;
    }
    if (machine < 0) {
        // Every machine of the tournament is playing: the match the operator pushes back is
        // named first, or its next result would be booked to the pressed one.
        if (!game->isReady() || engine.MatchHasBusyPlayer(*game, &home)) return false;
        if (!hooks.confirmSwitch || !hooks.confirmSwitch(holder, home.FActiveGame)) return false;
        machine = holder;
    } else if (machine != holder) {
        if (!game->isReady() || engine.MatchHasBusyPlayer(*game, &engine.Automaten()[machine])) return false;
        engine.MoveGameTo(game, machine);
    }
    TAutomatItem2& m = engine.Automaten()[machine];
    m.SelectGame(game);
    if (m.FActiveGame != game) return false;
    // The match the machine plays now (and where it was moved to) is in the state file too.
    if (game->Player1->ID == 0 || game->Player2->ID == 0) {
        m.SetWinner(game->Player1->ID != 0 ? 1 : 2);
        m.AdvanceGame();
    }
    if (hooks.saveState) hooks.saveState();
    return true;
}

}  // namespace rz
