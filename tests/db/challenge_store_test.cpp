// The recorded challenges: the reach of a place, which challenges stay valid, pruning by the
// current places and the stored counts.

#include <gtest/gtest.h>

#include "db/challenge_store.h"
#include "db_fixture.h"

namespace rz::testing {
namespace {

TEST(ChallengeReach, GrowsByOneEveryPyramidRowFromTheThird) {
    const struct { int place, reach; } rows[] = {{0, 0},  {1, 0},  {2, 3},  {6, 3},  {7, 4},  {10, 4}, {11, 5},
                                                 {15, 5}, {16, 6}, {21, 6}, {22, 7}, {28, 7}, {29, 8}, {36, 8},
                                                 {37, 9}, {45, 9}, {46, 10}, {55, 10}, {56, 0}, {-1, 0}};
    for (const auto& row : rows) EXPECT_EQ(ChallengeReach(row.place), row.reach) << row.place;
}

TEST(ChallengeReach, AChallengeStaysValidWhileTheChallengedIsAboveWithinReach) {
    const struct { int challenger, challenged; bool valid; } rows[] = {
        {7, 4, true},    // reach 4: 7 - 4 < 4
        {8, 4, false},   // reach 4: one place too far
        {7, 7, true},    // the same place
        {4, 7, false},   // the challenged player is now below
        {0, 3, false},   // an unplaced challenger reaches nobody
        {1, 0, false},   // the leader challenges nobody
        {2, 0, false},   // an unplaced challenged player
        {55, 46, true},  // reach 10
        {55, 45, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ChallengeStillValid(row.challenger, row.challenged), row.valid) << row.challenger << " vs " << row.challenged;
}

class ChallengeStoreTest : public DbTest {
protected:
    int player(int rank) {
        const int id = addContact("Nach" + std::to_string(++made), "Vor", "m");
        EXPECT_TRUE(statistics.update(id, [&](StatisticsRecord& r) { r.intRang = rank; }));
        return id;
    }
    int storedCount(int id) {
        std::optional<StatisticsRecord> row;
        EXPECT_TRUE(statistics.find(id, row));
        return row ? row->intChallengeCount : -99;
    }

    ChallengeStore store{dbs};
    int made = 0;
};

TEST_F(ChallengeStoreTest, PruningDeletesWhatThePlacesNoLongerAllowAndStoresTheCounts) {
    std::vector<int> ids;
    for (int r = 1; r <= 8; ++r) ids.push_back(player(r));
    const int unplaced = player(0);
    int kept = 0;
    ASSERT_TRUE(store.insert(ids[6], ids[3], kToday, &kept));  // place 7 against 4: valid
    ASSERT_TRUE(store.insert(ids[7], ids[3], kToday));         // place 8 against 4: too far
    ASSERT_TRUE(store.insert(unplaced, ids[7], kToday));       // an unplaced challenger
    // A count that once drifted below zero.
    ASSERT_TRUE(statistics.update(ids[0], [](StatisticsRecord& r) { r.intChallengeCount = -2; }));
    int removed = 0;
    ASSERT_TRUE(store.prune(&removed)) << dbs.lastError();
    EXPECT_EQ(removed, 2);
    std::vector<ChallengeRecord> left;
    ASSERT_TRUE(store.all(left));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].idIndex, kept);
    EXPECT_EQ(storedCount(ids[3]), 1);
    EXPECT_EQ(storedCount(ids[7]), 0);
    EXPECT_EQ(storedCount(ids[0]), 0) << "counts come from the table, never below zero";
}

}  // namespace
}  // namespace rz::testing
