/*
 * Tests the CSV journal. Journal appends entries to journal.csv in a given directory and flushes
 * each line. When the first line of a new day arrives, it moves the old file aside. Lines it
 * cannot write are held in order and written before the next one. ReadJournal parses such a file
 * back into JournalEntry values, skipping and counting damaged lines instead of failing. Each test
 * works in its own temporary directory, made in SetUp and removed in TearDown, so no file outlives
 * its test.
 */
#include "engine/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/tdatetime.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory plus helpers to build entry times and read a file's raw
// bytes.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins gtest's random seed with the test's name, so two tests of one run never
        // share a directory; remove_all first clears what an earlier run with the same seed left.
        dir = fs::temp_directory_path() / ("rz-journal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(dir, ec);
    }
    // Seconds are fixed at 5, which is why every expected time string ends in ":05"; a failed
    // encode becomes a test failure and leaves the time at 0.
    static TDateTime at(int day, int hour, int minute) {
        TDateTime t = 0;
        EXPECT_TRUE(encodeDateTime({2026, 12, day, hour, minute, 5, 0}, t));
        return t;
    }
    // Binary mode, so the comparison sees the exact bytes and line endings written to disk.
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(JournalTest, WritesQuotedUtf8LinesUnderAHeaderAndReadsThemBack) {
    {
        Journal j(dir.string());
        // The names carry a double quote and a comma, so the expected file shows every field
        // quoted, inner quotes doubled and the comma kept inside its field.
        ASSERT_TRUE(j.Append({at(12, 20, 15), "Fr\xFChjahrs \"Cup\"", 3, "Ger\xE4t 1", "J\xFCrgen", "Bj\xF6rn, jr.", "result", ""}));
        ASSERT_TRUE(j.Append({at(12, 20, 17), "Fr\xFChjahrs \"Cup\"", 3, "Ger\xE4t 1", "Bj\xF6rn, jr.", "J\xFCrgen", "correction", ""}));
        // Match 0 and the empty machine, winner and loser come out as empty fields; the colons and
        // bars of the detail are written unchanged.
        ASSERT_TRUE(j.Append({at(12, 20, 18), "Cup", 0, "", "", "", "start", "7:1:J\xFCrgen|0,-1|0"}));
        // Flushed at once: the lines are on disk while the journal is still open.
        EXPECT_EQ(contents(dir / "journal.csv"),
                  "\"time\",\"tournament\",\"match\",\"machine\",\"winner\",\"loser\",\"action\",\"detail\"\n"
                  "\"2026-12-12 20:15:05\",\"Fr\xC3\xBChjahrs \"\"Cup\"\"\",\"3\",\"Ger\xC3\xA4t 1\",\"J\xC3\xBCrgen\","
                  "\"Bj\xC3\xB6rn, jr.\",\"result\",\"\"\n"
                  "\"2026-12-12 20:17:05\",\"Fr\xC3\xBChjahrs \"\"Cup\"\"\",\"3\",\"Ger\xC3\xA4t 1\",\"Bj\xC3\xB6rn, jr.\","
                  "\"J\xC3\xBCrgen\",\"correction\",\"\"\n"
                  "\"2026-12-12 20:18:05\",\"Cup\",\"\",\"\",\"\",\"\",\"start\",\"7:1:J\xC3\xBCrgen|0,-1|0\"\n");
    }
    std::vector<JournalEntry> back;
    int damaged = 0;
    // Reading back restores the strings as they were handed to Append: quotes undoubled, the text
    // back in its in-memory encoding, the time equal to the one written.
    ASSERT_TRUE(ReadJournal((dir / "journal.csv").string(), back, damaged));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(back[1].tournament, "Fr\xFChjahrs \"Cup\"");
    EXPECT_EQ(back[1].winner, "Bj\xF6rn, jr.");
    EXPECT_EQ(back[1].match, 3);
    EXPECT_EQ(back[1].action, "correction");
    EXPECT_EQ(FormatJournalTime(back[1].time), "2026-12-12 20:17:05");
    // An empty match field reads back as 0, the same value that was written as empty.
    EXPECT_EQ(back[2].match, 0);
    EXPECT_EQ(back[2].detail, "7:1:J\xFCrgen|0,-1|0");
    EXPECT_EQ(back[0].detail, "");
}

// The second Journal is a new object that never wrote the earlier line, so the day change must be
// found from what is already on disk.
TEST_F(JournalTest, ANewDayMovesTheOldFileAsideAlsoAfterARestart) {
    {
        Journal j(dir.string());
        ASSERT_TRUE(j.Append({at(11, 23, 50), "Cup", 7, "Ger\xE4t 2", "A", "B", "result", ""}));
    }
    Journal j(dir.string());  // the program started again after midnight
    // This first line of the next day moves the old journal.csv aside under a name carrying the
    // previous day, then starts a fresh journal.csv.
    ASSERT_TRUE(j.Append({at(12, 0, 10), "Cup", 8, "Ger\xE4t 2", "A", "C", "result", ""}));
    ASSERT_TRUE(j.Append({at(12, 0, 20), "Cup", 9, "Ger\xE4t 2", "A", "D", "result", ""}));
    std::vector<JournalEntry> yesterday, today;
    int damaged = 0;
    // Only the line written before midnight is in the moved file; both lines after midnight are in
    // the new one.
    ASSERT_TRUE(ReadJournal((dir / "journal-2026-12-11.csv").string(), yesterday, damaged));
    ASSERT_TRUE(ReadJournal((dir / "journal.csv").string(), today, damaged));
    ASSERT_EQ(yesterday.size(), 1u);
    EXPECT_EQ(yesterday[0].match, 7);
    ASSERT_EQ(today.size(), 2u);
    EXPECT_EQ(today[0].match, 8);
}

TEST_F(JournalTest, AnUnwritableJournalFailsEachLineButIsReportedOnce) {
    // A directory in the place of journal.csv makes opening the file fail on every Append.
    fs::create_directories(dir / "journal.csv" / "x");  // no file can be opened there
    Journal j(dir.string());
    // No failure has happened yet, so there is nothing to report.
    EXPECT_FALSE(j.FirstFailure());
    EXPECT_FALSE(j.Append({at(12, 20, 0), "Cup", 1, "", "A", "B", "result", ""}));
    EXPECT_NE(j.error().find("journal.csv"), std::string::npos);
    EXPECT_FALSE(j.Append({at(12, 20, 1), "Cup", 2, "", "A", "B", "result", ""}));
    // FirstFailure is true once for a run of failures, then false, so the operator is told once
    // however many lines fail.
    EXPECT_TRUE(j.FirstFailure());
    EXPECT_FALSE(j.FirstFailure());
    fs::remove_all(dir / "journal.csv");
    // The same Journal object succeeds again as soon as the obstacle is gone; nothing has to be
    // reopened.
    EXPECT_TRUE(j.Append({at(12, 20, 2), "Cup", 3, "", "A", "B", "result", ""})) << "the next line tries again";
}

TEST_F(JournalTest, LinesThatCannotBeWrittenWaitAndAreWrittenInOrderBeforeTheNext) {
    auto matches = [&] {
        std::vector<JournalEntry> back;
        int damaged = 0;
        EXPECT_TRUE(ReadJournal((dir / "journal.csv").string(), back, damaged));
        EXPECT_EQ(damaged, 0);
        std::vector<int> out;
        for (const JournalEntry& e : back) out.push_back(e.match);
        return out;
    };
    {
        // The journal's place is taken: three lines wait, told once.
        fs::create_directories(dir / "journal.csv" / "x");
        Journal j(dir.string());
        for (int match : {1, 2, 3}) EXPECT_FALSE(j.Append({at(12, 20, match), "Cup", match, "", "A", "B", "result", ""}));
        // Each failed line is kept; the three wait in the order they were appended.
        EXPECT_EQ(j.Waiting(), 3u);
        EXPECT_TRUE(j.FirstFailure());
        EXPECT_FALSE(j.FirstFailure());
        // WriteWaiting retries and fails while the place is still blocked; TakeCaughtUp counts
        // lines written late, none so far.
        EXPECT_FALSE(j.WriteWaiting());
        EXPECT_EQ(j.TakeCaughtUp(), 0u);
        // The fault is lifted: the lines that waited go first, then the new one; said once.
        fs::remove_all(dir / "journal.csv");
        // This Append first writes the three waiting lines and then its own, so the file reads 1,
        // 2, 3, 4.
        EXPECT_TRUE(j.Append({at(12, 20, 4), "Cup", 4, "", "A", "B", "result", ""}));
        EXPECT_EQ(j.Waiting(), 0u);
        EXPECT_EQ(matches(), (std::vector<int>{1, 2, 3, 4}));
        // TakeCaughtUp returns the number of late-written lines once and resets it to 0.
        EXPECT_EQ(j.TakeCaughtUp(), 3u);
        EXPECT_EQ(j.TakeCaughtUp(), 0u);
        EXPECT_FALSE(j.FirstFailure());
    }
    // A later failure is a new one and told again; a line still waiting when the journal is
    // closed gets a last try.
    fs::rename(dir / "journal.csv", dir / "kept.csv");
    // Block the place again with the good file kept aside; the Append below fails afresh after the
    // earlier success, so FirstFailure reports it again.
    fs::create_directories(dir / "journal.csv" / "x");
    {
        Journal j(dir.string());
        EXPECT_FALSE(j.Append({at(12, 20, 5), "Cup", 5, "", "A", "B", "result", ""}));
        EXPECT_TRUE(j.FirstFailure());
        fs::remove_all(dir / "journal.csv");
        fs::rename(dir / "kept.csv", dir / "journal.csv");
    }
    EXPECT_EQ(matches(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// The header has only seven columns, with no detail, and is still read.
TEST_F(JournalTest, DamagedLinesAreSkippedAndCounted) {
    // The third line is cut off and the fourth has a time that cannot be read; both are counted as
    // damaged and skipped, while the lines around them survive.
    std::ofstream(dir / "journal.csv") << "\"time\",\"tournament\",\"match\",\"machine\",\"winner\",\"loser\",\"action\"\n"
                                          "\"2026-12-12 20:00:00\",\"Cup\",\"1\",\"\",\"A\",\"B\",\"result\"\n"
                                          "\"2026-12-12 20:0\n"
                                          "\"yesterday\",\"Cup\",\"1\",\"\",\"A\",\"B\",\"result\"\n"
                                          "\"2026-12-12 20:05:00\",\"Cup\",\"2\",\"\",\"A\",\"C\",\"result\"\n";
    std::vector<JournalEntry> back;
    int damaged = 0;
    ASSERT_TRUE(ReadJournal((dir / "journal.csv").string(), back, damaged));
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(damaged, 2);
    // A missing file is a failed read, not an empty journal.
    EXPECT_FALSE(ReadJournal((dir / "missing.csv").string(), back, damaged));
}

}  // namespace
}  // namespace rz::test
