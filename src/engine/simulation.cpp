/*
 * Drives the engine the way an operator at the machine rows would, counting recorded results in
 * `results` and stopping at the limit PlayToEnd set.
 */
#include "engine/simulation.h"

#include "engine/rizazive.h"

namespace rz {

int OperatorSimulation::TouchAllRows() {
    int recorded = 0;
    auto& machines = engine.Automaten();
    for (int i = 0; i < machines.Count(); ++i) {
        if (limit_ >= 0 && results >= limit_) break;
        PGameItem g = machines[i].FActiveGame;
        // An idle row is touched on side 1; a match with only a real left participant on side 1,
        // with only a right one or neither on side 2.
        int side = 1;
        if (g && g->Tournament->FRunning) {
            const bool left = g->Player1 && g->Player1->ID > 0;
            const bool right = g->Player2 && g->Player2->ID > 0;
            side = left && right ? 1 + random.next(2) : (left ? 1 : 2);
        }
        const RowTouch touch = TouchMachineRow(engine, i, side, hooks);
        if (touch == RowTouch::Recorded || touch == RowTouch::Decided) {
            ++recorded;
            ++results;
            if (afterResult) afterResult();
        }
    }
    return recorded;
}

bool OperatorSimulation::PlayToEnd(int maxResults) {
    auto anyRunning = [this] {
        for (auto& t : engine.FGames)
            if (t->FRunning) return true;
        return false;
    };
    limit_ = maxResults;
    // A pass may only start matches, so the run gives up on the third pass in a row without a
    // result.
    int idlePasses = 0;
    while (anyRunning()) {
        if (maxResults >= 0 && results >= maxResults) return true;
        if (TouchAllRows() > 0) {
            idlePasses = 0;
        } else if (++idlePasses > 2) {
            // Two passes in which every machine was touched and nothing could be recorded.
            return false;
        }
    }
    return true;
}

}  // namespace rz
