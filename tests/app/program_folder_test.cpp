/*
 * These tests check where the program keeps its data and how that folder is set up.
 * ChooseProgramFolder takes the executable's path, a FolderEnvironment and an optional writability
 * check, and gives a ProgramFolderChoice: portable, per-user copy of an installed program, or no
 * system folder. PrepareProgramFolder then takes that choice to create and seed the folder and
 * tighten file permissions, reporting failures in a FolderProblem. The fixture builds a fake
 * installed tree and a home folder under a temporary root named by process and test, so these
 * tests touch no real folders.
 */
#include "app/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rz::test {
namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders first, so tests can write deep paths in one call. The stream
// writes in binary mode and closes at the end of the statement.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads a whole file back byte for byte; a missing file gives an empty string.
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
    // The root name holds the process ID and test name, so parallel runs do not share folders.
    // Leftovers from an aborted run are removed first.
    void SetUp() override {
        root = fs::temp_directory_path() / ("rizazive-folder-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        installed = root / "opt/rizazive";
        writeFile(installed / "rizazive", "program");
        writeFile(installed / "system/lan/rizazive.de", "Sprache 1");
        writeFile(installed / "system/dat/dart.c3o", "graphics 1");
        writeFile(installed / "files/spieler.xml", "sample players");
        fs::create_directories(installed / "database");
        // HOME points inside the root, so the per-user folder, home/.local/share/rizazive/, stays
        // under the temporary tree.
        environment.home = (root / "home").string();
    }
    // Owner permissions are restored before removal, because the read-only test takes the write
    // bits away. The error_code forms keep a failing cleanup from throwing.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(installed, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // The check treats the installed folder as not writable and asks FolderWritable for any other
    // folder. This gives the read-only install case without changing permissions, so it also holds
    // when running as root.
    ProgramFolderChoice installedChoice() {
        return ChooseProgramFolder((installed / "rizazive").string(), environment,
                                   [&](const std::string& folder) { return !fs::equivalent(folder, installed) && FolderWritable(folder); });
    }
    fs::path root, installed;
    FolderEnvironment environment;
};

// The environment is changed step by step. XDG_DATA_HOME moves the per-user folder, and
// RIZAZIVE_HOME then wins even for an installed copy, whose description says it cannot be written,
// names the chosen folder, and is not marked.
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
    EXPECT_FALSE(installedChoice().marked);
    EXPECT_NE(DescribeProgramFolder(installedChoice()).find((root / "venue/").string()), std::string::npos);
}

// With kInstalledMarker present, a writable installed folder still counts as an installed copy.
// The choice is marked, and its description says so.
TEST_F(ProgramFolderTest, MarkedInstalledFolderIsNeverPortableEvenWhenWritable) {
    // Root can write /opt/rizazive: only the mark the package installs tells it apart.
    writeFile(installed / kInstalledMarker, "installed");
    const ProgramFolderChoice choice = ChooseProgramFolder((installed / "rizazive").string(), environment);
    EXPECT_EQ(choice.reason, ProgramFolderReason::InstalledCopy);
    EXPECT_TRUE(choice.marked);
    EXPECT_EQ(choice.folder, (root / "home/.local/share/rizazive/").string());
    EXPECT_EQ(choice.installed, installed.string() + "/");
    EXPECT_NE(DescribeProgramFolder(choice).find("is an installed program"), std::string::npos);
}

// Here write permission is really removed rather than simulated by the writability check.
TEST_F(ProgramFolderTest, ReallyReadOnlyFolderIsNotPortable) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    fs::permissions(installed, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(ChooseProgramFolder((installed / "rizazive").string(), environment).reason,
              ProgramFolderReason::InstalledCopy);
}

// User data left in the installed tree must not be seeded into the user's folder. Seeding copies
// only the language, graphics and sample files, and creates system/var, database and files empty.
TEST_F(ProgramFolderTest, SeedingCopiesOnlyTheProgramsDefaultsAndKeepsAssetsInStep) {
    // Whatever a start as root once left in the installed folder is somebody's own data.
    writeFile(installed / "system/var/rizazive.state", "state");
    writeFile(installed / "database/dart.ABS", "statistics");
    writeFile(installed / "database/contacts.abs", "phone numbers and e-mail addresses");
    writeFile(installed / "files/photo.jpg", "a player's photo");
    const ProgramFolderChoice choice = installedChoice();
    const fs::path user = choice.folder;
    FolderProblem problem;
    ASSERT_TRUE(PrepareProgramFolder(choice, &problem)) << problem.text();
    EXPECT_EQ(readFile(user / "system/lan/rizazive.de"), "Sprache 1");
    EXPECT_EQ(readFile(user / "system/dat/dart.c3o"), "graphics 1");
    EXPECT_EQ(readFile(user / "files/spieler.xml"), "sample players");
    for (const char* own : {"system/var/rizazive.xml", "system/var/rizazive.state", "database/dart.ABS",
                            "database/contacts.abs", "files/photo.jpg", "rizazive"})
        EXPECT_FALSE(fs::exists(user / own)) << own << " was copied into the user's folder";
    for (const char* part : {"system/var", "database", "files"}) EXPECT_TRUE(fs::is_directory(user / part)) << part;

    // The operator's data is never overwritten; an updated package's assets are taken over, the
    // sample import only when it is missing.
    writeFile(user / "system/var/rizazive.xml", "operator's settings");
    writeFile(user / "files/spieler.xml", "operator's list");
    writeFile(installed / "files/spieler.xml", "new sample players");
    writeFile(installed / "system/dat/dart.c3o", "graphics 2, larger");
    ASSERT_TRUE(PrepareProgramFolder(choice, &problem)) << problem.text();
    EXPECT_EQ(readFile(user / "system/var/rizazive.xml"), "operator's settings");
    EXPECT_EQ(readFile(user / "files/spieler.xml"), "operator's list");
    EXPECT_EQ(readFile(user / "system/dat/dart.c3o"), "graphics 2, larger");
}

// Contacts, their write-ahead file, settings and state are set to owner read and write only. The
// statistics database keeps the permissions it had.
TEST_F(ProgramFolderTest, PersonalDataAndPasswordsAreReadableByTheirOwnerOnly) {
    // Files an older program left readable for everybody are closed at the start.
    const ProgramFolderChoice choice = installedChoice();
    const fs::path user = choice.folder;
    const auto everybody = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    for (const char* file : {"database/contacts.abs", "database/contacts.abs-wal", "system/var/rizazive.xml",
                             "system/var/rizazive.state", "database/dart.ABS"}) {
        writeFile(user / file, "data");
        fs::permissions(user / file, everybody);
    }
    FolderProblem problem;
    ASSERT_TRUE(PrepareProgramFolder(choice, &problem)) << problem.text();
    for (const char* file : {"database/contacts.abs", "database/contacts.abs-wal", "system/var/rizazive.xml",
                             "system/var/rizazive.state"})
        EXPECT_EQ(fs::status(user / file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
    EXPECT_EQ(fs::status(user / "database/dart.ABS").permissions(), everybody) << "the statistics stay as they are";
}

// Each case points RIZAZIVE_HOME at an unusable place: below a regular file, a read-only folder,
// or inside or at the installed folder. The problem must name that path. A reason is given only
// for places outside the installed folder.
TEST_F(ProgramFolderTest, FolderThatCannotBeUsedIsReportedAndNothingIsWrittenElsewhere) {
    writeFile(root / "blocked", "a file where the folder should be");
    fs::create_directories(root / "readonly");
    fs::permissions(root / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path home;
        fs::path reported;
        bool insideInstalled;
        bool asRootToo;
    } cases[] = {
        {root / "blocked/rizazive", root / "blocked/rizazive", false, true},
        {root / "readonly", root / "readonly", false, false},
        {installed / "data", installed / "data", true, true},
        {installed, installed, true, true},
    };
    for (const Case& c : cases) {
        if (!c.asRootToo && ::geteuid() == 0) continue;  // the superuser writes into read-only folders
        SCOPED_TRACE(c.home.string());
        environment.rizaziveHome = c.home.string();
        FolderProblem problem;
        EXPECT_FALSE(PrepareProgramFolder(installedChoice(), &problem));
        EXPECT_EQ(problem.path, c.reported.string());
        EXPECT_EQ(problem.insideInstalled, c.insideInstalled);
        EXPECT_EQ(problem.reason.empty(), c.insideInstalled) << problem.reason;
    }
    // After all cases, nothing may have been created in the installed tree or in the per-user
    // folder the variable replaced.
    EXPECT_FALSE(fs::exists(installed / "data"));
    EXPECT_FALSE(fs::exists(installed / "system/var")) << "nothing is written where it is installed";
    EXPECT_FALSE(fs::exists(root / "home")) << "nor in the per-user folder the variable replaced";
    // Write permission is given back so TearDown can remove this folder.
    fs::permissions(root / "readonly", fs::perms::owner_all);
}

}  // namespace
}  // namespace rz::test
