/*
 * Checks two recovery helpers against a scratch folder. One moves an unreadable file aside under a
 * fresh numbered name, and the other clears leftover temporary files from interrupted saves. The
 * fixture creates a per-process folder under the system temporary directory and deletes it
 * afterwards, and names() lists whatever remains so each test can compare the folder's whole
 * contents.
 */
#include "base/damaged_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace rz {
namespace {

namespace fs = std::filesystem;

class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Any leftover folder from an earlier run with the same process id is removed first.
        dir_ = fs::temp_directory_path() / ("rizazive-damaged-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const { std::ofstream(path(name)) << bytes; }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.insert(e.path().filename().string());
        return out;
    }

    fs::path dir_;
};

TEST_F(DamagedFile, EveryDamagedCopyIsKeptUnderItsOwnNumber) {
    const std::string state = path("rizazive.state");
    for (const std::string& content : {"first", "second", "third"}) {
        write("rizazive.state", content);
        std::string kept;
        ASSERT_TRUE(moveDamagedAside(state, kept));
        EXPECT_FALSE(fs::exists(state));
    }
    // The first copy takes the plain .bad suffix and later ones add a counter starting at 1, so no
    // earlier copy is overwritten.
    EXPECT_EQ(names(), (std::set<std::string>{"rizazive.state.bad", "rizazive.state.bad1", "rizazive.state.bad2"}));
    std::string kept;
    EXPECT_FALSE(moveDamagedAside(path("missing"), kept));
    EXPECT_TRUE(kept.empty());
}

TEST_F(DamagedFile, OnlyTheLeftoversOfInterruptedSavesAreRemoved) {
    for (const char* name : {"rizazive.state.tmpA1b2C3", "rizazive.xml.tmp000000", "rizazive.state", "rizazive.xml",
                             "rizazive.state.bad", "notes.tmp", "x.tmpABCDEFG", "x.tmpAB-DEF", "rizazive.lock"})
        write(name, "x");
    fs::create_directories(dir_ / "folder.tmpABCDEF");
    // Only regular files named '.tmp' plus exactly six letters or digits count as leftovers. The
    // return value is the number removed, and it is 0 for a folder that does not exist.
    EXPECT_EQ(removeStaleTemporaryFiles(dir_.string()), 2);
    EXPECT_EQ(names(), (std::set<std::string>{"rizazive.state", "rizazive.xml", "rizazive.state.bad", "notes.tmp",
                                              "x.tmpABCDEFG", "x.tmpAB-DEF", "rizazive.lock", "folder.tmpABCDEF"}));
    EXPECT_EQ(removeStaleTemporaryFiles(path("no-such-folder")), 0);
}

}  // namespace
}  // namespace rz
