#include "app/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rz::test {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An installed program folder (the executable beside system/, database/, files/) and an empty
// per-user data folder, in a temporary folder of their own.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("rizazive-folder-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        installed = root / "opt/rizazive";
        writeFile(installed / "rizazive", "program");
        writeFile(installed / "system/lan/rizazive.de", "Sprache 1");
        writeFile(installed / "system/dat/dart.c3o", "graphics 1");
        writeFile(installed / "system/var/rizazive.xml", "default settings");
        writeFile(installed / "files/spieler.xml", "sample players");
        fs::create_directories(installed / "database");
        environment.home = (root / "home").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(installed, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    ProgramFolderChoice installedChoice() {
        return ChooseProgramFolder((installed / "rizazive").string(), environment,
                                   [&](const std::string& folder) { return !fs::equivalent(folder, installed) && FolderWritable(folder); });
    }
    fs::path root, installed;
    FolderEnvironment environment;
};

TEST_F(ProgramFolderTest, ChoiceFollowsTheExecutablesFolderAndTheEnvironment) {
    const std::string userData = (root / "home/.local/share/rizazive/").string();
    // A writable folder with system/ is a portable program folder.
    ProgramFolderChoice portable = ChooseProgramFolder((installed / "rizazive").string(), environment);
    EXPECT_EQ(portable.reason, ProgramFolderReason::Portable);
    EXPECT_EQ(portable.folder, installed.string() + "/");
    // The same folder read-only: the per-user folder, seeded from it.
    ProgramFolderChoice copy = installedChoice();
    EXPECT_EQ(copy.reason, ProgramFolderReason::InstalledCopy);
    EXPECT_EQ(copy.folder, userData);
    EXPECT_EQ(copy.installed, installed.string() + "/");
    // Without system/ beside the executable: the per-user folder, XDG_DATA_HOME before HOME,
    // RIZAZIVE_HOME before both.
    const std::string elsewhere = (root / "bin/rizazive").string();
    EXPECT_EQ(ChooseProgramFolder(elsewhere, environment).reason, ProgramFolderReason::NoSystemFolder);
    EXPECT_EQ(ChooseProgramFolder(elsewhere, environment).folder, userData);
    environment.xdgDataHome = (root / "xdg").string();
    EXPECT_EQ(ChooseProgramFolder(elsewhere, environment).folder, (root / "xdg/rizazive/").string());
    environment.rizaziveHome = (root / "venue").string();
    EXPECT_EQ(installedChoice().folder, (root / "venue/").string());
    EXPECT_NE(DescribeProgramFolder(installedChoice()).find("cannot be written"), std::string::npos);
    EXPECT_NE(DescribeProgramFolder(installedChoice()).find((root / "venue/").string()), std::string::npos);
}

TEST_F(ProgramFolderTest, ReallyReadOnlyFolderIsNotPortable) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    fs::permissions(installed, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(ChooseProgramFolder((installed / "rizazive").string(), environment).reason,
              ProgramFolderReason::InstalledCopy);
}

TEST_F(ProgramFolderTest, SeedingCopiesWhatIsMissingOnceAndKeepsAssetsInStep) {
    const ProgramFolderChoice choice = installedChoice();
    const fs::path user = choice.folder;
    std::string error;
    ASSERT_TRUE(PrepareProgramFolder(choice, &error)) << error;
    EXPECT_EQ(readFile(user / "system/lan/rizazive.de"), "Sprache 1");
    EXPECT_EQ(readFile(user / "system/var/rizazive.xml"), "default settings");
    EXPECT_EQ(readFile(user / "files/spieler.xml"), "sample players");
    EXPECT_TRUE(fs::is_directory(user / "database"));
    EXPECT_FALSE(fs::exists(user / "rizazive")) << "the program itself stays where it is installed";

    // The operator's data is never overwritten; an updated package's assets are taken over.
    writeFile(user / "system/var/rizazive.xml", "operator's settings");
    writeFile(user / "database/dart.ABS", "results");
    fs::remove(user / "files/spieler.xml");
    writeFile(installed / "system/var/rizazive.xml", "new default settings");
    writeFile(installed / "system/dat/dart.c3o", "graphics 2, larger");
    ASSERT_TRUE(PrepareProgramFolder(choice, &error)) << error;
    EXPECT_EQ(readFile(user / "system/var/rizazive.xml"), "operator's settings");
    EXPECT_EQ(readFile(user / "database/dart.ABS"), "results");
    EXPECT_EQ(readFile(user / "files/spieler.xml"), "sample players");
    EXPECT_EQ(readFile(user / "system/dat/dart.c3o"), "graphics 2, larger");
}

TEST_F(ProgramFolderTest, FolderThatCannotBeCreatedIsReported) {
    writeFile(root / "blocked", "a file where the folder should be");
    environment.rizaziveHome = (root / "blocked/rizazive").string();
    std::string error;
    EXPECT_FALSE(PrepareProgramFolder(installedChoice(), &error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

}  // namespace
}  // namespace rz::test
