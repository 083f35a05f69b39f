/*
 * Tests BestOfStore::buildList, which builds a ranked list for one sex from the statistics table
 * and writes the new places back. Placed players keep their order and are renumbered 1, 2, 3
 * without gaps. Unplaced players then fill the free places, lowest rating first, and placed
 * players beyond the list size lose their place. man() creates a contact with a place and rating,
 * and storedRank() reads the place back, so each test compares the returned list with what was
 * stored.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "db/best_of_store.h"
#include "db_fixture.h"

namespace rz::testing {
namespace {

class BestOfStoreTest : public DbTest {
protected:
    // A player with a place (0: none) and a rating class.
    int man(int rank, int rating = 0, const std::string& sex = "m") {
        // Surnames count up from Nach1, so the first player made appears as 'Nach1 Vor'.
        const int id = addContact("Nach" + std::to_string(++made), "Vor", sex);
        EXPECT_TRUE(statistics.update(id, [&](StatisticsRecord& r) {
            r.intRang = rank;
            r.dwWertung = rating;
        }));
        return id;
    }
    int storedRank(int id) {
        std::optional<StatisticsRecord> row;
        EXPECT_TRUE(statistics.find(id, row));
        // -1 marks a missing statistics row, distinct from 0 for an unplaced player.
        return row ? row->intRang : -1;
    }
    std::vector<TTopPlayer> build(const std::string& sex, int size) {
        std::vector<TTopPlayer> out;
        EXPECT_TRUE(store.buildList(sex, size, germanShortMonthNames(), out)) << dbs.lastError();
        return out;
    }
    static std::vector<int> ids(const std::vector<TTopPlayer>& list) {
        std::vector<int> v;
        for (const TTopPlayer& p : list) v.push_back(p.UserID);
        return v;
    }

    BestOfStore store{dbs};
    int made = 0;
};

TEST_F(BestOfStoreTest, PlacedPlayersFirstThenTheWeakestUnplacedUntilTheListIsFull) {
    std::vector<int> placed;
    for (int r = 1; r <= 9; ++r) placed.push_back(man(r, 3));
    const int strong = man(0, 5), weak = man(0, 1), middle = man(0, 2);
    // The woman is left out of the men's list.
    man(0, 0, "w");
    const auto list = build("m", 10);
    std::vector<int> expected = placed;
    expected.push_back(weak);
    EXPECT_EQ(ids(list), expected);
    EXPECT_EQ(list.back().Rank, 10);
    EXPECT_EQ(storedRank(weak), 10);
    EXPECT_EQ(storedRank(middle), 0);
    EXPECT_EQ(storedRank(strong), 0);
    EXPECT_EQ(list[0].Name, "Nach1 Vor");
    EXPECT_EQ(list[0].Rating, 3);
    EXPECT_EQ(list[0].LastGameText, "30. Dez 1899") << "no game yet shows day 0";
}

TEST_F(BestOfStoreTest, PlacesAreRenumberedWithoutGapsAndNewPlayersGetTheFollowingOnes) {
    const int a = man(2), b = man(5), c = man(9);
    const int d = man(0, 1), e = man(0, 2);
    const auto list = build("m", 10);
    EXPECT_EQ(ids(list), (std::vector<int>{a, b, c, d, e}));
    const std::map<int, int> expected = {{a, 1}, {b, 2}, {c, 3}, {d, 4}, {e, 5}};
    // Places 2, 5 and 9 close up to 1, 2, 3, and the unplaced follow by rating, 1 before 2.
    for (auto [id, rank] : expected) EXPECT_EQ(storedRank(id), rank) << id;
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].Rank, static_cast<int>(i) + 1);
}

TEST_F(BestOfStoreTest, PlayersBeyondASmallerListLoseTheirPlaceAndComeBackByRating) {
    std::vector<int> placed;
    for (int r = 1; r <= 15; ++r) placed.push_back(man(r, r % 3));
    auto list = build("m", 10);
    EXPECT_EQ(list.size(), 10u);
    for (std::size_t i = 10; i < placed.size(); ++i) EXPECT_EQ(storedRank(placed[i]), 0) << i;
    // Growing again, the unplaced come back in by rating class.
    list = build("m", 15);
    EXPECT_EQ(list.size(), 15u);
    for (int id : placed) EXPECT_GT(storedRank(id), 0);
}

TEST_F(BestOfStoreTest, AMissingContactUsesUpNoPlace) {
    const int a = man(1), gone = man(2), b = man(3);
    const int c = man(0, 1), goneToo = man(0, 0);
    // The deleted players are skipped, so b moves from place 3 to 2, and c, not the lower-rated
    // goneToo, takes place 3.
    ASSERT_TRUE(dbs.db().exec("DELETE FROM contacts.tblUser WHERE idIndex IN (" + std::to_string(gone) + ", " +
                              std::to_string(goneToo) + ")"));
    const auto list = build("m", 10);
    EXPECT_EQ(ids(list), (std::vector<int>{a, b, c}));
    EXPECT_EQ(storedRank(b), 2);
    EXPECT_EQ(storedRank(c), 3);
}

TEST_F(BestOfStoreTest, ASizeOutOfRangeGivesAnEmptyListAndChangesNothing) {
    const int a = man(1), b = man(0);
    for (int index : {-1, 7}) {
        // For list-size indexes -1 and 7 the list comes back empty and no stored place changes.
        EXPECT_TRUE(build("m", TBestOf::ListSize(index)).empty());
        EXPECT_EQ(storedRank(a), 1);
        EXPECT_EQ(storedRank(b), 0);
    }
}

TEST_F(BestOfStoreTest, WritesPlacesInOneTransaction) {
    const int a = man(1), b = man(2);
    // Id 9999 has no statistics row, yet the write still succeeds.
    ASSERT_TRUE(store.writeRanks({{a, 2}, {b, 1}, {9999, 3}}));
    EXPECT_EQ(storedRank(a), 2);
    EXPECT_EQ(storedRank(b), 1);
    // Inside an outer transaction that rolls back, nothing stays.
    {
        // The outer transaction ends without a commit, so the test expects the place written
        // inside it to be gone.
        Transaction outer(dbs.db());
        ASSERT_TRUE(store.writeRanks({{a, 7}}));
    }
    EXPECT_EQ(storedRank(a), 2);
}

}  // namespace
}  // namespace rz::testing
