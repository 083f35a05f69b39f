/*
 * Shared setup for the database tests. TempFolder gives each test its own folder and deletes it
 * afterwards. DbTest opens fresh dart and contact files in that folder before every test. All the
 * stores are built on the one Databases, and they are declared after it, so they are constructed
 * from an existing object and destroyed before it. folder is declared first, so it outlives dbs.
 * addContact and setScore write through ContactStore and StatisticsStore.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/challenge_store.h"
#include "db/contact_store.h"
#include "db/databases.h"
#include "db/device_store.h"
#include "db/statistics_store.h"

namespace rz::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, hence the modifiable string; if it fails,
        // path_ stays empty and SetUp's assertion stops the test.
        std::string pattern = (std::filesystem::temp_directory_path() / "rizazive-db-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload of remove_all keeps a failed cleanup from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

constexpr TDateTime kToday = 45000.5;  // 15 March 2023, noon

// Both databases opened on fresh files, with one store of each kind.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_TRUE(dbs.openDartDatabase(dartPath(), kToday)) << dbs.lastError();
        ASSERT_TRUE(dbs.openUserDatabase(contactsPath())) << dbs.lastError();
    }

    std::string dartPath() const { return folder.file("dart.ABS"); }
    std::string contactsPath() const { return folder.file("contacts.abs"); }

    // Stores a contact (and its statistics row) and returns its number.
    int addContact(const std::string& nachname, const std::string& vorname, const std::string& sex,
                   const std::string& land = "") {
        ContactRecord c;
        c.strNachname = nachname;
        c.strVorname = vorname;
        c.strGeschlecht = sex;
        c.strLand = land;
        // save assigns c.idIndex, which is returned; the third argument is the rating class the
        // new statistics row starts with. EXPECT is used because ASSERT cannot be used in a
        // function returning int.
        EXPECT_TRUE(contacts.save(c, {}, 0, statistics)) << dbs.lastError();
        return c.idIndex;
    }

    void setScore(int id, std::int64_t score) {
        EXPECT_TRUE(statistics.update(id, [score](StatisticsRecord& r) { r.dwScore = score; }));
    }

    TempFolder folder;
    Databases dbs;
    StatisticsStore statistics{dbs};
    ContactStore contacts{dbs};
    DeviceStore devices{dbs};
    ChallengeStore challenges{dbs};
};

}  // namespace rz::testing
