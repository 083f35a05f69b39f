#include <gtest/gtest.h>

#include "app/settings_flow.h"
#include "app_fixture.h"
#include "engine/state_file.h"

namespace rz::test {
namespace {

class SettingsFlowTest : public AppFixture {
protected:
    // A running tournament of eight on the third machine.
    TGame& startCup() {
        TRizaZive& engine = *data->engine;
        TGame& cup = engine.AppendGame();
        cup.FName = "Cup";
        cup.FMachines = {2};
        for (int i = 1; i <= 8; ++i) cup.AddPlayer(i, "Spieler " + std::to_string(i));
        engine.StartGames();
        engine.DistributeGames();
        return cup;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int i = 0; i < data->engine->Automaten().Count(); ++i) out.push_back(data->engine->Automaten()[i].FName);
        return out;
    }
    const std::vector<DeviceRecord> before_{{1, "Ger\xE4t 1", 1, 2, 0, 0}, {2, "Ger\xE4t 2", 1, 2, 0, 0},
                                            {3, "Ger\xE4t 3", 1, 2, 0, 0}};
};

// The running program follows the confirmed machine list at once: a removed machine goes,
// a renamed one is renamed, a new one gets a row, and the tournament keeps its machine.
TEST_F(SettingsFlowTest, MachineChangesReachTheRunningProgram) {
    make(3);
    TGame& cup = startCup();
    ASSERT_TRUE(cup.FRunning);
    ASSERT_TRUE(data->SaveState());
    const std::vector<DeviceRecord> after{{1, "Links", 255, 0xFFFFFF, 0, 0}, {3, "Ger\xE4t 3", 1, 2, 0, 0},
                                          {4, "Neu", 0x00FF00, 0, 0, 0}};
    ASSERT_TRUE(SettingsFlow::ApplyMachines(*data, before_, after, {2, -1}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Links", "Ger\xE4t 3", "Neu"}));
    EXPECT_EQ(data->engine->Automaten()[0].FBgColor, 255);
    EXPECT_EQ(data->engine->Automaten()[2].FBgColor, 0x00FF00);
    EXPECT_EQ(cup.FMachines, std::vector<int>{1});
    EXPECT_FALSE(data->engine->Automaten()[1].FQueue.empty());
    // The state file follows in the same step: after a crash the tournament comes back on
    // the machine it plays on.
    TRizaZive restored;
    for (const char* name : {"Links", "Ger\xE4t 3", "Neu"}) restored.AddAutomat(name);
    ASSERT_TRUE(LoadState(restored, data->folders.stateFile()));
    ASSERT_EQ(restored.GameCount(), 1);
    EXPECT_EQ(restored.FGames[0]->FMachines, std::vector<int>{1});
    EXPECT_EQ(restored.Automaten()[1].FQueue.size(), cup.GameCount());
    frames(1);
    EXPECT_EQ(data->view.homeY, [&] {
        ViewState v;
        v.SetMachineRows(3);
        return v.homeY;
    }());
}

// A machine the running tournament plays on is not taken out, even when asked to.
TEST_F(SettingsFlowTest, AMachineInUseStays) {
    make(3);
    startCup();
    EXPECT_FALSE(SettingsFlow::ApplyMachines(*data, before_, {before_[0], before_[1]}, {3}));
    EXPECT_EQ(names().size(), 3u);
}

}  // namespace
}  // namespace rz::test
