#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "../engine/engine_fixture.h"
#include "engine/operator_flow.h"
#include "live/live_state.h"

namespace rz::test {

// An engine with a manual clock whose tick count is also the live view's time, and a tracker.
struct LiveFixture : EngineFixture {
    explicit LiveFixture(int machineCount = 1) : EngineFixture(machineCount) {}

    static constexpr std::uint32_t kMinute = 60 * 1000;

    std::int64_t now() const { return clock.ticks; }

    // Lets every idle machine take its first ready match, as a touch on each idle row does.
    void touchIdleMachines() {
        for (int i = 0; i < engine->Automaten().Count(); ++i)
            if (!engine->Automaten()[i].FActiveGame) TouchMachineRow(*engine, i, 1);
    }

    // After `minutes` the match on `machine` ends, won by its first real side.
    void result(int machine, std::uint32_t minutes, int side = 0) {
        clock.advance(minutes * kMinute);
        const PGameItem g = engine->Automaten()[machine].FActiveGame;
        if (side == 0) side = g && g->Player1 && g->Player1->ID > 0 ? 1 : 2;
        TouchMachineRow(*engine, machine, side);
    }

    nlohmann::json update() { return nlohmann::json::parse(tracker.Update(*engine, now(), options)); }

    // The player entry of the live state with this name in tournament `tournament`.
    static nlohmann::json player(const nlohmann::json& state, const std::string& name, int tournament = 0) {
        for (const auto& p : state["players"])
            if (p["name"] == name && p["tournamentIndex"] == tournament) return p;
        return nullptr;
    }

    LiveTracker tracker;
    LiveOptions options;
};

}  // namespace rz::test
