// The live state as the program serves it: a double knockout and a single knockout with its
// third-place match, played to their ends on the machine rows and brought back by a restart.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/live_view.h"
#include "app_fixture.h"
#include "base/cp1252.h"
#include "engine/operator_flow.h"

namespace rz::test {
namespace {

using nlohmann::json;

class LiveViewState : public AppFixture {
protected:
    json state() {
        LiveView view(*data);
        return json::parse(BuildLiveState(*data->engine, 0, view.CurrentOptions(), {}, 1));
    }
    // Each match by tournament and number: its side and its caption.
    static std::map<std::string, std::string> sides(const json& s) {
        std::map<std::string, std::string> out;
        for (const auto& t : s["tournaments"])
            for (const auto& m : t["matches"])
                out[t["name"].get<std::string>() + " " + std::to_string(m["number"].get<int>())] =
                    m["side"].get<std::string>() + " " + m["caption"].get<std::string>();
        return out;
    }
};

TEST_F(LiveViewState, SidesStayAndCaptionsAreTheProgramsOwnBeforeAndAfterTheEndAndARestart) {
    Tdata& d = make(2);  // a German program
    for (const bool doubleKO : {false, true}) {
        TGame& t = d.engine->AppendGame();
        t.FName = doubleKO ? "Doppel" : "Einfach";
        t.FDoubleKO = doubleKO;
        t.FMachines = {doubleKO ? 1 : 0};
        for (int i = 0; i < 8; ++i) t.AddPlayer(1 + i + (doubleKO ? 8 : 0), "Spieler " + std::to_string(i));
    }
    d.engine->StartGames();
    d.engine->DistributeGames();
    const json atStart = state();
    const auto before = sides(atStart);
    std::map<std::string, int> captions;
    for (const auto& [match, sideAndCaption] : before) ++captions[sideAndCaption];
    EXPECT_EQ(captions["third Um Platz 3"], 1) << "the third-place match as the German screen names it";
    EXPECT_EQ(captions["losers Zweite Chance"], 1);
    EXPECT_EQ(captions["losers \xC2\xBD FINALE"], 1) << "the losers' semi-final";

    for (int guard = 0; guard < 100 && (d.engine->FGames[0]->FRunning || d.engine->FGames[1]->FRunning); ++guard)
        for (int machine : {0, 1}) TouchMachineRow(*d.engine, machine, 1);
    ASSERT_FALSE(d.engine->FGames[0]->FRunning);
    ASSERT_FALSE(d.engine->FGames[1]->FRunning);
    EXPECT_EQ(sides(state()), before) << "ended";

    ASSERT_TRUE(d.SaveState());
    data.reset();
    make(2);
    ASSERT_EQ(data->engine->GameCount(), 2) << "both ended tournaments come back";
    EXPECT_EQ(sides(state()), before) << "after a restart";
}

}  // namespace
}  // namespace rz::test
