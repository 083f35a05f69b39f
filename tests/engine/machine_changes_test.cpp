#include <gtest/gtest.h>

#include "engine/state_file.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

std::vector<std::string> machineNames(TRizaZive& engine) {
    std::vector<std::string> out;
    for (int i = 0; i < engine.Automaten().Count(); ++i) out.push_back(engine.Automaten()[i].FName);
    return out;
}

// A machine a running tournament plays on is refused; removing another one moves the
// tournament's machine indices down, so the state file written afterwards still names the
// same machines when it is read with the remaining ones.
TEST(RemoveAutomat, RefusedWhileARunningTournamentPlaysOnItOtherwiseIndicesFollow) {
    EngineFixture fx(3);
    TournamentSetup setup;
    setup.machines = {0, 2};
    TGame& cup = fx.start(setup);
    ASSERT_TRUE(cup.FRunning);

    EXPECT_EQ(fx.engine->GameUsingMachine(2), &cup);
    EXPECT_EQ(fx.engine->GameUsingMachine(1), nullptr);
    EXPECT_FALSE(fx.engine->RemoveAutomat(2));
    EXPECT_FALSE(fx.engine->RemoveAutomat(3));
    EXPECT_EQ(fx.engine->Automaten().Count(), 3);

    ASSERT_TRUE(fx.engine->RemoveAutomat(1));
    EXPECT_EQ(machineNames(*fx.engine), (std::vector<std::string>{"Ger\xE4t 1", "Ger\xE4t 3"}));
    EXPECT_EQ(cup.FMachines, (std::vector<int>{0, 1}));

    EngineFixture restarted(0);
    restarted.engine->AddAutomat("Ger\xE4t 1");
    restarted.engine->AddAutomat("Ger\xE4t 3");
    ASSERT_TRUE(LoadStateFromBytes(*restarted.engine, SaveStateToBytes(*fx.engine)));
    ASSERT_EQ(restarted.engine->GameCount(), 1);
    EXPECT_EQ(restarted.engine->Game(0)->FMachines, (std::vector<int>{0, 1}));
    EXPECT_FALSE(restarted.engine->Automaten()[1].FQueue.empty());
}

// An ended tournament still on screen does not hold its machines: it forgets the removed one.
TEST(RemoveAutomat, AnEndedTournamentForgetsTheMachine) {
    EngineFixture fx(3);
    TournamentSetup setup;
    setup.machines = {1, 2};
    TGame& cup = fx.add(setup);
    cup.FRunning = false;
    ASSERT_TRUE(fx.engine->RemoveAutomat(1));
    EXPECT_EQ(cup.FMachines, (std::vector<int>{1}));
}

}  // namespace
}  // namespace rz::test
