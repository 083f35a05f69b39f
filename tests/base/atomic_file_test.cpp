#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace rz {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "rizazive-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile) {
    const std::string path = (dir_ / "state.zvs").string();
    ASSERT_TRUE(writeFileAtomically(path, "first version, rather long"));
    const std::string binary("\x80\0\xFF\r\n", 5);
    ASSERT_TRUE(writeFileAtomically(path, binary));

    std::string back;
    ASSERT_TRUE(readWholeFile(path, back));
    EXPECT_EQ(back, binary);
    EXPECT_EQ(entries(), std::vector<std::string>{"state.zvs"});

    ASSERT_TRUE(writeFileAtomically(path, ""));
    ASSERT_TRUE(readWholeFile(path, back));
    EXPECT_EQ(back, "");
}

TEST_F(AtomicFileTest, MissingFolderFailsCleanly) {
    const std::string path = (dir_ / "no-such-folder" / "settings.xml").string();
    EXPECT_FALSE(writeFileAtomically(path, "data"));
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
    EXPECT_TRUE(entries().empty());

    std::string back = "stale";
    EXPECT_FALSE(readWholeFile(path, back));
    EXPECT_EQ(back, "");
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
    // A folder standing where the file should be makes the final rename fail.
    const fs::path target = dir_ / "busy";
    fs::create_directory(target);
    fs::create_directory(target / "inside");
    EXPECT_FALSE(writeFileAtomically(target.string(), "data"));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(entries(), std::vector<std::string>{"busy"});
}

}  // namespace
}  // namespace rz
