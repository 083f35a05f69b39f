// Opening the two files when another program holds them, when they are damaged, and when an
// older program wrote them.
#include "db_fixture.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace rz::testing {
namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both files created by the program, with enough rows that a table spans many pages, and
// closed again (the write-ahead log folded into the files).
void createFiles(const std::string& dart, const std::string& contacts) {
    Databases dbs;
    ASSERT_TRUE(dbs.openDartDatabase(dart, kToday)) << dbs.lastError();
    ASSERT_TRUE(dbs.openUserDatabase(contacts)) << dbs.lastError();
    ASSERT_TRUE(dbs.db().exec(R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO contacts.tblUser (strNachname, strVorname, strOrt) SELECT 'Nachname' || i, 'Vorname' || i, 'Bremen' FROM n;
INSERT INTO main.tblUser (idxUserID, strGeschlecht, dwScore) SELECT idIndex, 'm', idIndex FROM contacts.tblUser;
)sql")) << dbs.lastError();
}

// Overwrites the start of the page in the middle of the file (a page of a table or an
// index) with bytes no b-tree page holds.
void damageMiddlePage(const std::string& path) {
    std::string bytes = fileBytes(path);
    ASSERT_GT(bytes.size(), 100u);
    std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    if (pageSize == 1) pageSize = 65536;
    const std::size_t pages = bytes.size() / pageSize;
    ASSERT_GE(pages, 10u) << path;
    const std::size_t offset = pages / 2 * pageSize;
    for (std::size_t i = 0; i < 64; ++i) bytes[offset + i] = static_cast<char>(0xA5);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void writeNoise(const std::string& path) {
    std::string bytes(8192, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class OpenProblemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        createFiles(dartPath(), contactsPath());
        // Tests with another program's lock wait briefly.
        dbs.setOpenWait(100);
    }

    std::string dartPath() const { return folder.file("dart.ABS"); }
    std::string contactsPath() const { return folder.file("contacts.abs"); }

    // Opens the dart database and then the contact database, as the program starts.
    bool openBoth() { return dbs.openDartDatabase(dartPath(), kToday) && dbs.openUserDatabase(contactsPath()); }

    TempFolder folder;
    Databases dbs;
};

TEST_F(OpenProblemsTest, ADamagedFileIsRefusedByNameAndLeftUntouched) {
    struct Case {
        const char* name;
        bool contacts;
        void (*damage)(const std::string&);
    };
    for (const Case& c : {Case{"dart: damaged page", false, damageMiddlePage}, Case{"dart: noise", false, writeNoise},
                          Case{"contacts: damaged page", true, damageMiddlePage},
                          Case{"contacts: noise", true, writeNoise}}) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        const std::string dart = caseFolder.file("dart.ABS"), contacts = caseFolder.file("contacts.abs");
        createFiles(dart, contacts);
        const std::string& damaged = c.contacts ? contacts : dart;
        c.damage(damaged);
        const std::string before = fileBytes(damaged);
        const auto modified = std::filesystem::last_write_time(damaged);

        Databases caseDbs;
        const bool dartOpened = caseDbs.openDartDatabase(dart, kToday);
        EXPECT_EQ(dartOpened, c.contacts) << caseDbs.lastError();
        if (dartOpened) EXPECT_FALSE(caseDbs.openUserDatabase(contacts));
        EXPECT_EQ(caseDbs.lastProblem(), OpenProblem::Damaged) << caseDbs.lastError();
        EXPECT_NE(caseDbs.lastError().find(damaged), std::string::npos) << caseDbs.lastError();
        EXPECT_NE(caseDbs.lastError().find("damaged"), std::string::npos) << caseDbs.lastError();
        caseDbs.close();

        EXPECT_TRUE(fileBytes(damaged) == before);
        EXPECT_EQ(std::filesystem::last_write_time(damaged), modified);
    }
}

// Another program holds a write transaction on both files. A start that has nothing to write
// needs no write lock and does not wait at all; the normal wait applies afterwards.
TEST_F(OpenProblemsTest, AStartBesideAnotherProgramsWriteLockWritesNothingAndWaitsForNothing) {
    SqliteDb holdDart, holdContacts;
    ASSERT_TRUE(holdDart.open(dartPath()) && holdDart.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(holdContacts.open(contactsPath()) && holdContacts.exec("BEGIN IMMEDIATE"));
    dbs.setOpenWait(0);
    ASSERT_TRUE(openBoth()) << dbs.lastError();
    EXPECT_EQ(dbs.lastProblem(), OpenProblem::None);
    EXPECT_EQ(dbs.db().busyTimeout(), SqliteDb::kDefaultBusyTimeoutMs);
    StatisticsStore statistics(dbs);
    std::vector<RankedPlayer> ranking;
    ASSERT_TRUE(statistics.ranking("m", ranking)) << dbs.lastError();
    EXPECT_EQ(ranking.size(), 2000u);
}

// Where opening has to write (an older schema, an empty machine table) or cannot even read
// (a program holding the file exclusively), it waits for the open wait and then names the
// file as locked; once the other program lets go, the same start succeeds.
TEST_F(OpenProblemsTest, AStartThatMustWaitForALockGivesUpAndSaysTheFileIsLocked) {
    struct Case {
        const char* name;
        bool contacts;
        const char* prepare;  // run on the file first, without a lock
        const char* hold;     // run on the file by the other program, which keeps its lock
    };
    const Case cases[] = {
        {"older dart schema", false, "DROP TABLE tblGameEnd; PRAGMA user_version=1", "BEGIN IMMEDIATE"},
        {"no machine", false, "DELETE FROM tblDevice", "BEGIN IMMEDIATE"},
        {"dart held exclusively", false, "", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"},
        {"contacts held exclusively", true, "", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.contacts ? contactsPath() : dartPath();
        {
            SqliteDb raw;
            ASSERT_TRUE(raw.open(path) && raw.exec(c.prepare)) << raw.lastError();
        }
        SqliteDb other;
        ASSERT_TRUE(other.open(path) && other.exec(c.hold)) << other.lastError();
        // An exclusive hold takes its lock at the first read.
        ASSERT_TRUE(other.exec("SELECT COUNT(*) FROM sqlite_master")) << other.lastError();

        EXPECT_FALSE(openBoth());
        EXPECT_EQ(dbs.lastProblem(), OpenProblem::Locked) << dbs.lastError();
        EXPECT_NE(dbs.lastError().find(path), std::string::npos) << dbs.lastError();
        EXPECT_NE(dbs.lastError().find("locked by another program"), std::string::npos) << dbs.lastError();
        dbs.close();

        other.close();
        ASSERT_TRUE(openBoth()) << dbs.lastError();
        EXPECT_EQ(dbs.lastProblem(), OpenProblem::None);
        dbs.close();
    }
}

TEST_F(OpenProblemsTest, AnOlderDartFileIsUpgradedKeepingItsStatistics) {
    {
        SqliteDb raw;
        ASSERT_TRUE(raw.open(dartPath()) && raw.exec("DROP TABLE tblGameEnd; PRAGMA user_version=1"));
    }
    ASSERT_TRUE(openBoth()) << dbs.lastError();
    Statement check(dbs.db(),
                    "SELECT (SELECT user_version FROM pragma_user_version), "
                    "(SELECT COUNT(*) FROM main.tblUser), (SELECT COUNT(*) FROM main.tblGameEnd)");
    ASSERT_TRUE(check.step()) << dbs.lastError();
    EXPECT_EQ(check.intAt(0), Databases::kDartSchemaVersion);
    EXPECT_EQ(check.intAt(1), 2000);
    EXPECT_EQ(check.intAt(2), 0);
}

}  // namespace
}  // namespace rz::testing
