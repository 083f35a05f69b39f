#include "db_fixture.h"

namespace rz::testing {
namespace {

// The settings dialog's machine list written in one go: a renamed machine, a new one with
// its colours, a row that vanished meanwhile skipped, and a removed one deleted.
TEST_F(DbTest, MachineChangesInsertUpdateAndDeleteTogether) {
    std::vector<DeviceRecord> machines;
    ASSERT_TRUE(devices.readMachines(machines));
    ASSERT_EQ(machines.size(), 1u);
    DeviceRecord second{0, "Board 2", 0x0000FF, 0xFFFFFF, 0, 0};
    ASSERT_TRUE(devices.insert(second, kToday));

    std::vector<DeviceRecord> edited{{machines[0].idDevice, "Links", 0x00FF00, 0x000000, 0, 0},
                                     {-1, "Neu", 255, 0xFFFFFF, 0, 0},
                                     {99, "Verschwunden", 1, 2, 0, 0}};
    ASSERT_TRUE(devices.applyChanges(edited, {second.idDevice, -1, 0}, kToday + 1)) << dbs.lastError();
    EXPECT_GT(edited[1].idDevice, second.idDevice);
    EXPECT_EQ(edited[1].dateAdded, kToday + 1);

    std::vector<DeviceRecord> stored;
    ASSERT_TRUE(devices.readMachines(stored));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].strName, "Links");
    EXPECT_EQ(stored[0].dwBgColor, 0x00FF00u);
    EXPECT_EQ(stored[1].strName, "Neu");
    EXPECT_EQ(stored[1].dwBgColor, 255u);
    EXPECT_EQ(stored[1].dwTextColor, 0xFFFFFFu);
}

}  // namespace
}  // namespace rz::testing
