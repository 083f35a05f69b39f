#pragma once

#include <functional>
#include <utility>

#include "base/random.h"
#include "engine/operator_flow.h"

namespace rz {

class TRizaZive;

// Plays the running tournaments as an operator would: every idle machine row is touched so
// the machine takes its next match, and every active match is decided by touching the side
// of a participant chosen at random. `afterResult` runs after every recorded result.
class OperatorSimulation {
public:
    OperatorSimulation(TRizaZive& e, RandomSource& r, OperatorHooks h = {}, std::function<void()> after = {})
        : engine(e), random(r), hooks(std::move(h)), afterResult(std::move(after)) {}

    TRizaZive& engine;
    RandomSource& random;
    OperatorHooks hooks;
    std::function<void()> afterResult;

    // One pass over the machine rows in order; returns the number of results recorded.
    int TouchAllRows();
    // Plays until no tournament runs or `maxResults` results were recorded (negative: no
    // limit). Returns false when running tournaments are left with nothing to play.
    bool PlayToEnd(int maxResults = -1);

    int results = 0;

private:
    int limit_ = -1;
};

}  // namespace rz
