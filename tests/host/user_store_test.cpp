/*
 * Checks UserStore, which reads and writes integer and string values in an INI file under one
 * fixed section. A missing file or section reads as 0 or empty, while an unparseable or absent key
 * in the section reads as the given default. The tests show that writes are seen at once by reads
 * through the same object, and that the default path lies below XDG_CONFIG_HOME.
 */
#include "host/user_store.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace rz {
namespace {

class UserStoreTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::string iniPath = folder.str() + "/rizazive/registry.ini";

    void writeIni(const std::string& text) {
        std::filesystem::create_directories(folder.path() / "rizazive");
        std::ofstream(iniPath, std::ios::binary) << text;
    }
};

TEST_F(UserStoreTest, MissingStoreOrKeyReadsZeroAndEmpty) {
    const UserStore store(iniPath);
    EXPECT_EQ(store.languageIndex(), 0);
    // With no file at all, readInteger returns 0 rather than the default of 5.
    EXPECT_EQ(store.readInteger("LANIDX", 5), 0);
    EXPECT_EQ(store.suiteFolder(), "");

    // The key exists only under another section, so it still reads as missing even though the file
    // now exists.
    writeIni("[Software\\ORBEX\\OTHER]\r\nLANIDX=1\r\n");
    EXPECT_EQ(store.readInteger("LANIDX", 5), 0);
    EXPECT_EQ(store.suiteFolder(), "");
}

TEST_F(UserStoreTest, MissingOrBrokenValueReadsTheDefault) {
    writeIni("[Software\\ORBEX\\TAVINOR]\r\nLANIDX=english\r\n");
    const UserStore store(iniPath);
    // "english" is no integer, so the given default 7 comes back, and languageIndex falls to 0.
    EXPECT_EQ(store.readInteger("LANIDX", 7), 7);
    EXPECT_EQ(store.readInteger("OTHER", 9), 9);
    EXPECT_EQ(store.languageIndex(), 0);
}

TEST_F(UserStoreTest, ValuesRoundTripAndTheFolderGetsItsSeparator) {
    const UserStore store(iniPath);
    ASSERT_TRUE(store.writeInteger("LANIDX", 1));
    ASSERT_TRUE(store.writeString("PATH", "/opt/orbex"));
    EXPECT_EQ(store.languageIndex(), 1);
    // suiteFolder adds one trailing "/" when it is missing and never doubles it.
    EXPECT_EQ(store.suiteFolder(), "/opt/orbex/");

    ASSERT_TRUE(store.writeString("PATH", "/opt/orbex/"));
    EXPECT_EQ(store.suiteFolder(), "/opt/orbex/");
    ASSERT_TRUE(store.writeInteger("LANIDX", 0));
    EXPECT_EQ(store.languageIndex(), 0);
    EXPECT_EQ(store.suiteFolder(), "/opt/orbex/");
}

TEST_F(UserStoreTest, DefaultPathFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    // The variable is set for this test only and restored or unset at the end, so later tests see
    // the original environment.
    setenv("XDG_CONFIG_HOME", folder.str().c_str(), 1);
    EXPECT_EQ(UserStore::defaultPath(), iniPath);
    writeIni("[Software\\ORBEX\\TAVINOR]\r\nLANIDX=1\r\n");
    EXPECT_EQ(UserStore().languageIndex(), 1);
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace rz
