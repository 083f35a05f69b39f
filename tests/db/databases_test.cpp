/*
 * Checks how Databases opens the dart and contact files. On a first start it adds one default
 * machine. It gives each file the WAL journal mode, a synchronous level and a schema version. Text
 * is Windows-1252 in the program and UTF-8 on disk, and it is cut to each field's length. Damaged,
 * foreign or newer files are refused with a message and an OpenProblem. Most tests use DbTest's
 * freshly opened pair. The DatabasesOpen tests build their own TempFolder and Databases so they
 * can try bad files first and then reuse the same object.
 */
#include "db_fixture.h"

#include <fstream>

#include "base/cp1252.h"

namespace rz::testing {
namespace {

using DatabasesTest = DbTest;

TEST_F(DatabasesTest, FirstStartCreatesOnlyTheDefaultMachineAndLaterStartsAddNone) {
    std::vector<DeviceRecord> machines;
    ASSERT_TRUE(devices.readMachines(machines));
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0].strName, "Ger\xE4t 1");  // Windows-1252 in the program
    EXPECT_EQ(machines[0].dwBgColor, 0xFF0000u);     // blue, red in the low byte
    EXPECT_EQ(machines[0].dwTextColor, 0xFFFFFFu);
    EXPECT_EQ(machines[0].dateAdded, kToday);
    EXPECT_EQ(machines[0].dateService, kToday);

    // Two more starts on a later day each find the one machine and add none, so the default is not
    // re-added on every start or new day.
    for (int start = 0; start < 2; ++start) {
        dbs.close();
        // The dart file is opened before the contact file, because the contact file is reached
        // through the dart connection under the schema name contacts.
        ASSERT_TRUE(dbs.openDartDatabase(dartPath(), kToday + 1)) << dbs.lastError();
        ASSERT_TRUE(dbs.openUserDatabase(contactsPath())) << dbs.lastError();
        ASSERT_TRUE(devices.readMachines(machines));
        EXPECT_EQ(machines.size(), 1u);
    }

    // Removing every machine outside the program: the next start adds the default again.
    ASSERT_TRUE(devices.remove(machines[0].idDevice));
    dbs.close();
    // Only the dart file is reopened; reading the machines needs no contact file.
    ASSERT_TRUE(dbs.openDartDatabase(dartPath(), kToday));
    ASSERT_TRUE(devices.readMachines(machines));
    EXPECT_EQ(machines.size(), 1u);
}

TEST_F(DatabasesTest, FilesAreSharedWalDatabasesWithUtf8TextAndASchemaVersion) {
    // Commits to the dart database are on the disk when they return; the contacts' may lag.
    for (const auto& [schema, level] : {std::pair{"main", 2}, std::pair{"contacts", 1}}) {
        Statement synchronous(dbs.db(), std::string("PRAGMA ") + schema + ".synchronous");
        ASSERT_TRUE(synchronous.step());
        EXPECT_EQ(synchronous.intAt(0), level) << schema;
    }
    // The program's connection is closed, and each file is then opened alone with a raw SqliteDb
    // that does no text conversion.
    dbs.close();
    for (const auto& [path, schemaVersion] : {std::pair{dartPath(), Databases::kDartSchemaVersion},
                                              std::pair{contactsPath(), Databases::kContactsSchemaVersion}}) {
        SqliteDb raw;
        ASSERT_TRUE(raw.open(path));
        Statement mode(raw, "PRAGMA journal_mode");
        ASSERT_TRUE(mode.step());
        // WAL mode is stored in the file itself, so a plain new connection still reports it.
        EXPECT_EQ(mode.textAt(0), "wal") << path;
        Statement version(raw, "PRAGMA user_version");
        ASSERT_TRUE(version.step());
        EXPECT_EQ(version.intAt(0), schemaVersion) << path;
    }
    SqliteDb raw;
    ASSERT_TRUE(raw.open(dartPath()));
    Statement name(raw, "SELECT strName FROM tblDevice");
    ASSERT_TRUE(name.step());
    // Read without Databases, the stored bytes are the UTF-8 form of the Windows-1252 name seen in
    // the first test.
    EXPECT_EQ(name.textAt(0), "Ger\xC3\xA4t 1");  // what the sqlite3 tool shows as "Gerät 1"
}

TEST_F(DatabasesTest, TextTravelsAsWindows1252AndIsStoredAsUtf8) {
    const int id = addContact("M\xFCller", "J\xF6rg \x80", "m", "\xD6sterreich");
    std::optional<ContactRow> row;
    ASSERT_TRUE(contacts.load(id, statistics, row));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->contact.strNachname, "M\xFCller");
    EXPECT_EQ(row->contact.strVorname, "J\xF6rg \x80");
    // This raw query on the program's connection skips the store's conversion and shows the bytes
    // as stored.
    Statement raw(dbs.db(), "SELECT strNachname, strVorname FROM contacts.tblUser WHERE idIndex = ?1");
    raw.bind(1, id);
    ASSERT_TRUE(raw.step());
    EXPECT_EQ(raw.textAt(0), "M\xC3\xBCller");
    // The expected UTF-8 comes from cp1252ToUtf8 itself, so this line checks that storing agrees
    // with that converter.
    EXPECT_EQ(raw.textAt(1), cp1252ToUtf8("J\xF6rg \x80"));
}

TEST_F(DatabasesTest, TextIsCutToTheFieldLength) {
    // 40 characters against a stored length of 32; the sex "mw" is cut to its one-character field
    // and comes back as "m".
    const int id = addContact(std::string(40, 'N'), "V", "mw");
    std::optional<ContactRow> row;
    ASSERT_TRUE(contacts.load(id, statistics, row));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->contact.strNachname, std::string(32, 'N'));
    EXPECT_EQ(row->contact.strGeschlecht, "m");
}

TEST(DatabasesOpen, DamagedOrForeignFilesFailWithAReason) {
    TempFolder folder;
    const std::string garbage = folder.file("dart.ABS");
    // 4096 copies of one byte, with no SQLite header, so the open fails instead of starting a new
    // database there.
    std::ofstream(garbage, std::ios::binary) << std::string(4096, '\x5A');

    Databases dbs;
    EXPECT_FALSE(dbs.openDartDatabase(garbage, kToday));
    EXPECT_FALSE(dbs.lastError().empty());
    // A failed open leaves dartOpen false, not half open.
    EXPECT_FALSE(dbs.dartOpen());

    // The contact database cannot open without the dart database.
    EXPECT_FALSE(dbs.openUserDatabase(folder.file("contacts.abs")));

    // The same Databases object is reused after the failures; a good path opens without any reset.
    ASSERT_TRUE(dbs.openDartDatabase(folder.file("good.ABS"), kToday));
    std::ofstream(folder.file("bad.abs"), std::ios::binary) << std::string(4096, '\x01');
    EXPECT_FALSE(dbs.openUserDatabase(folder.file("bad.abs")));
    // The message names the contact database, so the operator can tell which of the two files
    // failed.
    EXPECT_NE(dbs.lastError().find("contact database"), std::string::npos) << dbs.lastError();
    EXPECT_FALSE(dbs.userOpen());
    // The dart database stays usable and a good contact file can still be attached.
    EXPECT_TRUE(dbs.openUserDatabase(folder.file("contacts.abs"))) << dbs.lastError();

    // A file in a folder that does not exist cannot be created, and that is reported as Other,
    // apart from Newer.
    EXPECT_FALSE(dbs.openDartDatabase(folder.file("missing-folder/dart.ABS"), kToday));
    EXPECT_EQ(dbs.lastProblem(), OpenProblem::Other) << dbs.lastError();
}

TEST(DatabasesOpen, AFileOfANewerProgramIsRefusedUntouched) {
    TempFolder folder;
    {
        SqliteDb raw;
        ASSERT_TRUE(raw.open(folder.file("dart.ABS")));
        // A user_version above the program's schema version marks the fresh file as written by a
        // newer program.
        ASSERT_TRUE(raw.exec("PRAGMA user_version=99"));
    }
    Databases dbs;
    EXPECT_FALSE(dbs.openDartDatabase(folder.file("dart.ABS"), kToday));
    EXPECT_NE(dbs.lastError().find("newer"), std::string::npos) << dbs.lastError();
    EXPECT_EQ(dbs.lastProblem(), OpenProblem::Newer);

    // The same for a contact file beside a good dart database; a later good open forgets it.
    {
        SqliteDb raw;
        ASSERT_TRUE(raw.open(folder.file("contacts.abs")));
        ASSERT_TRUE(raw.exec("PRAGMA user_version=99"));
    }
    // Switching to good.ABS gives a working dart database, so the refusal below comes from the
    // contact file alone.
    ASSERT_TRUE(dbs.openDartDatabase(folder.file("good.ABS"), kToday)) << dbs.lastError();
    EXPECT_FALSE(dbs.openUserDatabase(folder.file("contacts.abs")));
    EXPECT_EQ(dbs.lastProblem(), OpenProblem::Newer) << dbs.lastError();
    // A later successful open resets lastProblem to None, so the earlier Newer does not linger.
    EXPECT_TRUE(dbs.openDartDatabase(folder.file("good.ABS"), kToday)) << dbs.lastError();
    EXPECT_EQ(dbs.lastProblem(), OpenProblem::None);
}

}  // namespace
}  // namespace rz::testing
