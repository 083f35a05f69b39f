/*
 * Tests how game results are booked into statistics rows. It covers the rating-class table and how
 * ApplyGameEnd adds counters, entry fees and prize shares by list position. It checks exact money
 * totals, best-of results, and the run-stamp record that keeps a tournament run from being counted
 * twice. Other tests make a booking fail through a trigger, another connection's write lock, a
 * full file or query_only. Each checks that nothing changed and which failure kind was reported.
 * Further tests show a booked ending in the main file without its WAL and two forked processes
 * losing no update. Entries are put straight into a TGame by hand.
 */
#include "db_fixture.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <tuple>

#include "base/currency.h"
#include "db/game_end.h"
#include "engine/game.h"

namespace rz::testing {
namespace {

TEST(RatingClass, FollowsTheRatingTable) {
    struct Case {
        std::uint32_t wins, losses;
        int expected;
    };
    // 1:1 gives 1 but max:max gives 3, and 1:0 gives 3 but 2:0 gives 5, so the class depends on
    // the counts, not only on their ratio; the extreme values check that large counters still give
    // a class.
    for (const Case& c : {Case{0, 0, 1}, Case{0, 3, 1}, Case{0, 9, 0}, Case{1, 1, 1}, Case{1, 0, 3}, Case{3, 1, 4},
                          Case{2, 0, 5}, Case{1, 2, 1}, Case{3, 4, 2}, Case{6, 4, 3}, Case{0, 0xFFFFFFFFu, 0},
                          Case{0xFFFFFFFFu, 0, 5}, Case{0xFFFFFFFFu, 0xFFFFFFFFu, 3}})
        EXPECT_EQ(RatingClass(c.wins, c.losses), c.expected) << c.wins << ":" << c.losses;
}

class GameEndTest : public DbTest {
protected:
    // The order of addEntry calls is the finishing order, because ApplyGameEnd takes each entry's
    // place from its position in FPlayers.
    void addEntry(int id, int points, int wins, int losses) {
        auto entry = std::make_unique<TPlayerItem>();
        entry->ID = id;
        entry->Points = points;
        entry->Wins = wins;
        entry->Losses = losses;
        game.FPlayers.push_back(std::move(entry));
    }

    // A missing row yields a default record, so a check on it fails on its values instead of
    // stopping the test.
    StatisticsRecord row(int id) {
        std::optional<StatisticsRecord> r;
        EXPECT_TRUE(statistics.find(id, r));
        return r.value_or(StatisticsRecord{});
    }

    TGame game{nullptr};
};

TEST_F(GameEndTest, AddsCountersFeesAndPrizesByListPosition) {
    const int first = addContact("First", "", "m");
    const int third = addContact("Third", "", "m");
    const int sixth = addContact("Sixth", "", "w");
    game.FEntryFee = Currency::fromDouble(5.0).value;
    game.FPrizePool = Currency::fromDouble(100.0).value;
    // Shares are percent of the pool for places 1 to 5: 50 % of 100 is 50 for place 1, and 15 for
    // place 3.
    game.FPrizeShare = {50, 25, 15, 7, 3};
    addEntry(first, 9, 3, 0);
    addEntry(0, 0, 0, 0);  // a bye at place 2 takes the place-2 share with it
    addEntry(third, 4, 2, 1);
    addEntry(4242, 3, 1, 1);  // no statistics row: skipped, but keeps place 4
    // Id -1 is no contact either, but it keeps place 5.
    addEntry(-1, 0, 0, 0);
    addEntry(sixth, 1, 0, 1);  // place 6: no prize

    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked) << dbs.lastError();
    const StatisticsRecord a = row(first), c = row(third), f = row(sixth);
    // dwGames counts tournaments, one here, while wins, losses and points come from the entry.
    EXPECT_EQ(a.dwGames, 1);
    EXPECT_EQ(a.dwWins, 3);
    EXPECT_EQ(a.dwLoose, 0);
    EXPECT_EQ(a.dwScore, 9);
    EXPECT_EQ(a.cEingezahlt, 5.0);
    EXPECT_EQ(a.cGewinn, 50.0);
    EXPECT_EQ(a.dwWertung, 5);
    EXPECT_EQ(c.cGewinn, 15.0);
    EXPECT_EQ(c.dwWertung, 3);  // 2 won, 1 lost
    EXPECT_EQ(f.cGewinn, 0.0);
    EXPECT_EQ(f.cEingezahlt, 5.0);
    EXPECT_EQ(f.dwGames, 1);
    EXPECT_EQ(f.dwWertung, 1);  // 0 won, 1 lost: q = 1/3, r = 2
    std::optional<StatisticsRecord> none;
    // Booking does not create a row for the unknown id 4242.
    ASSERT_TRUE(statistics.find(4242, none));
    EXPECT_FALSE(none);
}

TEST_F(GameEndTest, WithoutAutomaticRatingTheClassSetByHandStays) {
    ContactRecord c;
    c.strNachname = "Hand";
    c.strGeschlecht = "m";
    // The row starts at class 2; with automatic rating off (false below), the class stays even
    // though the counters grow.
    ASSERT_TRUE(contacts.save(c, {}, 2, statistics));
    addEntry(c.idIndex, 10, 5, 0);
    ASSERT_EQ(ApplyGameEnd(statistics, game, false, kToday), Booking::Booked);
    EXPECT_EQ(row(c.idIndex).dwWertung, 2);
    EXPECT_EQ(row(c.idIndex).dwWins, 5);
}

TEST_F(GameEndTest, MoneyStaysExactToTheCentAfterAThousandTournaments) {
    const int id = addContact("Regular", "", "m");
    game.FEntryFee = Currency::fromDouble(9.9).value;
    game.FPrizePool = Currency::fromDouble(33.33).value;  // 50 % of it: 16.665
    addEntry(id, 1, 1, 0);
    // The totals are compared with ==, so any drift from adding 9.9 and 16.665 a thousand times as
    // binary doubles fails the test.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked) << i;
    const StatisticsRecord r = row(id);
    EXPECT_EQ(r.dwGames, 1000);
    EXPECT_EQ(r.cEingezahlt, 9900.0);
    EXPECT_EQ(r.cGewinn, 16665.0);
}

TEST_F(GameEndTest, StoredAmountsWithBinaryNoiseAreCountedFromTheNearestUnit) {
    const int id = addContact("Noise", "", "m");
    ASSERT_TRUE(statistics.update(id, [](StatisticsRecord& r) { r.cEingezahlt = 0.1 + 0.2; }));  // 0.30000000000000004
    game.FEntryFee = Currency::fromDouble(0.7).value;
    addEntry(id, 0, 0, 0);
    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked);
    // The stored 0.30000000000000004 is taken as 0.3, and adding 0.7 gives exactly 1.0.
    EXPECT_EQ(row(id).cEingezahlt, 1.0);
}

TEST_F(GameEndTest, BestOfResultGivesTheWinnerOneWinAndOnePoint) {
    const int challenger = addContact("C", "", "m");
    const int challenged = addContact("D", "", "m");
    setScore(challenged, 10);
    // Winner side 1 means the challenger won and side 2 the challenged.
    ASSERT_TRUE(ApplyBestOfResult(statistics, challenger, challenged, 1));
    ASSERT_TRUE(ApplyBestOfResult(statistics, challenger, challenged, 2));
    ASSERT_TRUE(ApplyBestOfResult(statistics, challenger, 9999, 2));  // missing row: skipped
    const StatisticsRecord c = row(challenger), d = row(challenged);
    EXPECT_EQ(c.dwWins, 1);
    EXPECT_EQ(c.dwScore, 1);
    // The missing row 9999 was skipped, but the challenger still took its loss in that call, so it
    // has two losses.
    EXPECT_EQ(c.dwLoose, 2);
    EXPECT_EQ(d.dwWins, 1);
    EXPECT_EQ(d.dwScore, 11);
    EXPECT_EQ(d.dwLoose, 1);
    // Best-of results count matches, not tournaments, so dwGames stays 0 for both.
    EXPECT_EQ(c.dwGames + d.dwGames, 0);

    // Both players get the same last-game moment.
    ASSERT_TRUE(StampLastGame(statistics, challenger, challenged, kToday + 0.25));
    EXPECT_EQ(row(challenger).datLastGame, kToday + 0.25);
    EXPECT_EQ(row(challenged).datLastGame, kToday + 0.25);
}

// The booking of tournament runs: a run is booked once, whatever happens between the booking
// and the state file that says the tournament has ended.
class BookingTest : public GameEndTest {
protected:
    void SetUp() override {
        GameEndTest::SetUp();
        player = addContact("Player", "", "m");
        game.FName = "Fr\xFChjahrs-Cup";
        game.FEntryFee = Currency::fromDouble(5.0).value;
        // With no shares set, first place gets 10 of the 20 pool, as checked below.
        game.FPrizePool = Currency::fromDouble(20.0).value;
        addEntry(player, 6, 2, 1);
        addEntry(addContact("Second", "", "w"), 2, 1, 2);
    }

    // The recorded runs, as "stamp name day".
    std::vector<std::string> bookedRuns() {
        std::vector<std::string> out;
        // strName is stored as UTF-8 and turned back with fromDbText, so it compares with FName in
        // Windows-1252.
        Statement select(dbs.db(), "SELECT strRunStamp, strName, datBooked FROM main.tblGameEnd ORDER BY idIndex");
        while (select.step())
            out.push_back(select.textAt(0) + " " + fromDbText(select.textAt(1)) + " " +
                          std::to_string(select.doubleAt(2)));
        EXPECT_FALSE(select.failed()) << dbs.lastError();
        return out;
    }

    int player = 0;
};

TEST_F(BookingTest, ARunIsBookedOnceAndRecordedByItsStamp) {
    // The stamp is recorded as 16 upper-case hex digits.
    game.FRunStamp = 0x0123456789ABCDEFull;
    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked) << dbs.lastError();
    const StatisticsRecord once = row(player);
    EXPECT_EQ(once.dwGames, 1);
    EXPECT_EQ(once.cEingezahlt, 5.0);
    EXPECT_EQ(once.cGewinn, 10.0);

    // The final entered again after a restart: nothing changes, not even the booking day.
    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday + 1), Booking::AlreadyBooked) << dbs.lastError();
    const StatisticsRecord twice = row(player);
    EXPECT_EQ(twice.dwGames, 1);
    EXPECT_EQ(twice.dwWins, 2);
    EXPECT_EQ(twice.dwScore, 6);
    EXPECT_EQ(twice.cEingezahlt, 5.0);
    EXPECT_EQ(twice.cGewinn, 10.0);

    // The next run of the same tournament has its own stamp and is booked.
    game.FRunStamp = 0xFEDCBA9876543210ull;
    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday + 1), Booking::Booked);
    EXPECT_EQ(row(player).dwGames, 2);
    // datBooked keeps the day of the booking that recorded the run, so the second run shows kToday
    // + 1.
    const std::string day = std::to_string(kToday), next = std::to_string(kToday + 1);
    EXPECT_EQ(bookedRuns(), (std::vector<std::string>{"0123456789ABCDEF Fr\xFChjahrs-Cup " + day,
                                                       "FEDCBA9876543210 Fr\xFChjahrs-Cup " + next}));
}

TEST_F(BookingTest, ARunOfUnknownStampIsBookedEveryTimeWithoutARecord) {
    // Stamp 0 is unknown: such a run is booked on every call and never recorded, so a repeat
    // cannot be recognised.
    game.FRunStamp = 0;
    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked);
    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked);
    EXPECT_EQ(row(player).dwGames, 2);
    EXPECT_TRUE(bookedRuns().empty());
    // RunStampText pads with zeros to 16 digits.
    EXPECT_EQ(RunStampText(1), "0000000000000001");
}

// A failure anywhere in the booking leaves the statistics and the record of runs as they were,
// so booking the run again later counts it exactly once.
TEST_F(BookingTest, AFailedBookingChangesNothingAndCanBeRepeated) {
    struct Case {
        const char* where;
        const char* trigger;
    };
    // Statistics rows are in main.tblUser in the dart file. Each trigger makes one step of the
    // booking abort. The first targets the row of the only 'w' contact, the second entry; the
    // other refuses the record of the run itself.
    const Case cases[] = {
        {"second player's row", "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.tblUser WHEN new.strGeschlecht = 'w' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"record of the run", "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.tblGameEnd "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    std::int64_t games = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A new stamp each round, so the previous round's successful retry does not make this one
        // AlreadyBooked.
        game.FRunStamp += 1;
        ASSERT_TRUE(dbs.db().exec(c.trigger)) << dbs.lastError();
        EXPECT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Failed);
        EXPECT_NE(dbs.lastError().find("refused"), std::string::npos) << dbs.lastError();
        // An abort raised by a trigger is not reported as busy.
        EXPECT_FALSE(dbs.db().lastWasBusy());
        EXPECT_EQ(row(player).dwGames, games);
        EXPECT_EQ(bookedRuns().size(), static_cast<std::size_t>(games));

        // A TEMP trigger lives in the temp schema, hence temp.refuse.
        ASSERT_TRUE(dbs.db().exec("DROP TRIGGER temp.refuse"));
        ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked) << dbs.lastError();
        ++games;
        EXPECT_EQ(row(player).dwGames, games);
    }
}

// Another program holding the dart database's write lock: with a short wait the booking gives
// up soon, says the file was busy and books nothing; once the other program is done, it books.
TEST_F(BookingTest, ALockedFileFailsAsBusyAfterTheShortWaitAndBooksLater) {
    game.FRunStamp = 42;
    SqliteDb other;
    ASSERT_TRUE(other.open(dartPath()));
    // BEGIN IMMEDIATE takes the write lock without writing and holds it until COMMIT.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));

    // A 100 ms wait, so the failure comes quickly instead of after the default timeout.
    dbs.db().setBusyTimeout(100);
    EXPECT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Failed);
    EXPECT_TRUE(dbs.db().lastWasBusy()) << dbs.lastError();
    // StampLastGame writes too, so it fails busy on the same lock.
    EXPECT_FALSE(StampLastGame(statistics, player, 0, kToday));
    EXPECT_TRUE(dbs.db().lastWasBusy()) << dbs.lastError();
    EXPECT_EQ(row(player).dwGames, 0);  // reading goes on beside the other program's lock
    EXPECT_TRUE(bookedRuns().empty());

    ASSERT_TRUE(other.exec("COMMIT"));
    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked) << dbs.lastError();
    EXPECT_EQ(row(player).dwGames, 1);
    EXPECT_EQ(bookedRuns().size(), 1u);
}

// A booked ending (and a corrected one) is copied out of the write-ahead log into the database
// file at once: the file alone, as it stands when "dart.ABS-wal" is lost, holds it.
TEST_F(BookingTest, ABookedEndingIsInTheDatabaseFileWithoutItsLog) {
    // Only the main file is copied; with no -wal beside the copy, it shows only what was written
    // back into the file.
    const auto fileAlone = [this](const char* name) {
        const std::string copy = folder.file(name);
        std::filesystem::copy_file(dartPath(), copy);
        EXPECT_FALSE(std::filesystem::exists(copy + "-wal"));
        SqliteDb alone;
        EXPECT_TRUE(alone.open(copy)) << alone.lastError();
        // tblUser in the dart file holds the statistics rows, and no contact file is attached to
        // this connection.
        Statement read(alone,
                       "SELECT s.dwGames, s.dwWins, (SELECT COUNT(*) FROM tblGameEnd) FROM tblUser s "
                       "WHERE s.idxUserID = ?1");
        read.bind(1, player);
        EXPECT_TRUE(read.step()) << alone.lastError();
        return std::tuple(read.intAt(0), read.intAt(1), read.intAt(2));
    };
    game.FRunStamp = 0x51;
    ASSERT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Booked) << dbs.lastError();
    // One tournament, two wins, one recorded run.
    EXPECT_EQ(fileAlone("booked.ABS"), std::tuple(1, 2, 1));

    game.FPlayers[0]->Wins = 3;  // the ending corrected
    ASSERT_EQ(RebookGameEnd(statistics, game, true, kToday), Rebooking::Rebooked) << dbs.lastError();
    // Rebooking replaces the old result: the wins become 3, the game is counted once and the run
    // is still recorded once.
    EXPECT_EQ(fileAlone("corrected.ABS"), std::tuple(1, 3, 1));
    // A WAL file of zero bytes means the log was truncated after it was written back, not merely
    // reset.
    EXPECT_EQ(std::filesystem::file_size(dartPath() + "-wal"), 0u) << "the log is emptied";
}

// A booking that fails says what it ran into, so the operator can be told: another program's
// lock, a full disk, a file that cannot be written.
TEST_F(BookingTest, AFailedBookingTellsALockAFullDiskAndAReadOnlyFileApart) {
    struct Case {
        const char* name;
        DbFailure expected;
    };
    for (const Case& c : {Case{"locked", DbFailure::Locked}, Case{"full", DbFailure::NoSpace},
                          Case{"read-only", DbFailure::ReadOnly}}) {
        SCOPED_TRACE(c.name);
        game.FRunStamp += 1;
        SqliteDb other;
        const std::string name = c.name;
        if (name == "locked") {
            ASSERT_TRUE(other.open(dartPath()) && other.exec("BEGIN IMMEDIATE")) << other.lastError();
            // A short wait, so the locked case fails soon.
            dbs.db().setBusyTimeout(50);
        } else if (name == "full") {
            // The file may not grow by a single page, and the record of runs has no room left
            // for a run like this one.
            ASSERT_TRUE(dbs.db().exec("PRAGMA main.max_page_count = 1")) << dbs.lastError();
            // Filler runs with unique F stamps are inserted until one fails; the loop body is
            // empty, and n only makes each stamp differ.
            for (int n = 0; dbs.db().exec("INSERT INTO main.tblGameEnd (strRunStamp, strName, datBooked) VALUES "
                                          "(printf('F%015X', " + std::to_string(n) + "), 'Cup', 1.5)");
                 ++n) {
            }
            ASSERT_EQ(dbs.db().lastFailure(), DbFailure::NoSpace) << dbs.lastError();
        } else {
            // query_only makes every write fail as read-only without touching file permissions.
            ASSERT_TRUE(dbs.db().exec("PRAGMA query_only = ON")) << dbs.lastError();
        }
        EXPECT_EQ(ApplyGameEnd(statistics, game, true, kToday), Booking::Failed);
        EXPECT_EQ(dbs.db().lastFailure(), c.expected) << dbs.lastError();
        EXPECT_EQ(dbs.db().lastWasBusy(), c.expected == DbFailure::Locked) << dbs.lastError();
        EXPECT_EQ(row(player).dwGames, 0);
        other.close();
        dbs.db().setBusyTimeout(SqliteDb::kDefaultBusyTimeoutMs);
        // Resets the connection for the next case: writes allowed again, the page limit raised,
        // and the filler runs removed.
        ASSERT_TRUE(dbs.db().exec("PRAGMA query_only = OFF; PRAGMA main.max_page_count = 1073741823; "
                                  "DELETE FROM main.tblGameEnd WHERE strRunStamp LIKE 'F%'"))
            << dbs.lastError();
    }
    // The errors of the operating system behind SQLite's input/output errors.
    EXPECT_EQ(ClassifyFailure(SQLITE_IOERR_WRITE, ENOSPC), DbFailure::NoSpace);
    // EDQUOT, an exceeded disk quota, also counts as no space.
    EXPECT_EQ(ClassifyFailure(SQLITE_IOERR_FSYNC, EDQUOT), DbFailure::NoSpace);
    EXPECT_EQ(ClassifyFailure(SQLITE_IOERR_WRITE, EROFS), DbFailure::ReadOnly);
    // A file that cannot be opened for lack of permission counts as read-only.
    EXPECT_EQ(ClassifyFailure(SQLITE_CANTOPEN, EACCES), DbFailure::ReadOnly);
    EXPECT_EQ(ClassifyFailure(SQLITE_IOERR_READ, EIO), DbFailure::Other);
    // SQLITE_BUSY_SNAPSHOT is an extended busy code, so it counts as locked whatever the errno.
    EXPECT_EQ(ClassifyFailure(SQLITE_BUSY_SNAPSHOT, 0), DbFailure::Locked);
}

// Two program instances writing results into the same files at the same time lose no update.
TEST(SharedFiles, TwoProcessesWritingStatisticsLoseNoUpdate) {
    TempFolder folder;
    const std::string dart = folder.file("dart.ABS"), users = folder.file("contacts.abs");
    int a = 0, b = 0;
    {
        Databases dbs;
        ASSERT_TRUE(dbs.openDartDatabase(dart, kToday));
        ASSERT_TRUE(dbs.openUserDatabase(users));
        StatisticsStore statistics(dbs);
        ContactStore contacts(dbs);
        ContactRecord c;
        c.strNachname = "A";
        ASSERT_TRUE(contacts.save(c, {}, 0, statistics));
        a = c.idIndex;
        // idIndex is reset to 0, so save stores a second contact instead of updating A.
        c.idIndex = 0;
        c.strNachname = "B";
        ASSERT_TRUE(contacts.save(c, {}, 0, statistics));
        b = c.idIndex;
    }
    constexpr int kRounds = 300;
    // Each process opens its own connections. The parent books 300 wins for a (side 1) and the
    // child 300 for b (side 2), all on the same two rows.
    auto work = [&](int winnerSide) {
        Databases dbs;
        if (!dbs.openDartDatabase(dart, kToday) || !dbs.openUserDatabase(users)) return false;
        StatisticsStore statistics(dbs);
        for (int i = 0; i < kRounds; ++i)
            if (!ApplyBestOfResult(statistics, a, b, winnerSide)) return false;
        return true;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running gtest's teardown or atexit handlers; its exit status
    // carries the result.
    if (child == 0) _exit(work(2) ? 0 : 1);
    const bool parentOk = work(1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(parentOk);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    Databases dbs;
    ASSERT_TRUE(dbs.openDartDatabase(dart, kToday));
    StatisticsStore statistics(dbs);
    std::optional<StatisticsRecord> ra, rb;
    ASSERT_TRUE(statistics.find(a, ra));
    ASSERT_TRUE(statistics.find(b, rb));
    // Each round gives one side a win and the other a loss, so exactly 300 of each shows no
    // read-modify-write was lost between the processes.
    EXPECT_EQ(ra->dwWins, kRounds);
    EXPECT_EQ(ra->dwLoose, kRounds);
    EXPECT_EQ(ra->dwScore, kRounds);
    EXPECT_EQ(rb->dwWins, kRounds);
    EXPECT_EQ(rb->dwLoose, kRounds);
}

}  // namespace
}  // namespace rz::testing
