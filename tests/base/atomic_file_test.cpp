/*
 * Tests writeFileAtomically and readWholeFile. A write replaces the whole content, whether binary
 * or empty, and leaves no temporary file beside it. The written file gets its mode from the umask,
 * and a failed write leaves the folder and any existing target as they were. A read returns false
 * with an empty string for a missing file, a folder, or a file over its size limit.
 */
#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
        // mkdtemp replaces XXXXXX in place, so dir_ names the unique folder it created.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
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
    // The bytes contain a NUL, so the length of 5 must be given; the const char* constructor would
    // stop at it.
    const std::string binary("\x80\0\xFF\r\n", 5);
    ASSERT_TRUE(writeFileAtomically(path, binary));

    std::string back;
    ASSERT_TRUE(readWholeFile(path, back));
    EXPECT_EQ(back, binary);
    // Only the target remains, so no temporary file is left behind.
    EXPECT_EQ(entries(), std::vector<std::string>{"state.zvs"});

    ASSERT_TRUE(writeFileAtomically(path, ""));
    ASSERT_TRUE(readWholeFile(path, back));
    EXPECT_EQ(back, "");
}

TEST_F(AtomicFileTest, WrittenFileHasTheModeTheUmaskGives) {
    const std::string path = (dir_ / "settings.xml").string();
    // The expected modes, 0600 under 077 and 0644 under 022, are what each mask leaves of
    // read-write access for everyone.
    const mode_t before = ::umask(077);
    const bool privateWritten = writeFileAtomically(path, "passwords");
    const auto privateMode = fs::status(path).permissions();
    ::umask(022);
    const bool sharedWritten = writeFileAtomically(path, "passwords");
    const auto sharedMode = fs::status(path).permissions();
    ::umask(before);
    // Results are asserted only after the umask is restored, because a failed ASSERT returns at
    // once and would leave the process mask changed.
    ASSERT_TRUE(privateWritten && sharedWritten);
    EXPECT_EQ(privateMode, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(sharedMode, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AtomicFileTest, MissingFolderFailsCleanly) {
    const std::string path = (dir_ / "no-such-folder" / "settings.xml").string();
    EXPECT_FALSE(writeFileAtomically(path, "data"));
    // The failed write must create neither the missing folder nor a temporary file.
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
    EXPECT_TRUE(entries().empty());

    std::string back = "stale";
    EXPECT_FALSE(readWholeFile(path, back));
    // A failed read clears the output rather than leaving the old value in it.
    EXPECT_EQ(back, "");
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
    // A folder standing where the file should be makes the final rename fail.
    const fs::path target = dir_ / "busy";
    fs::create_directory(target);
    fs::create_directory(target / "inside");
    EXPECT_FALSE(writeFileAtomically(target.string(), "data"));
    // The rename must not replace or empty the directory standing there, and no temporary file may
    // stay beside it.
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(entries(), std::vector<std::string>{"busy"});
}

// A file of the given size that takes no disk space: its bytes are a hole.
void makeSparseFile(const std::string& path, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
}

TEST_F(AtomicFileTest, ReadsUpToTheLimitAndRefusesOneByteMore) {
    const std::string path = (dir_ / "file").string();
    ASSERT_TRUE(writeFileAtomically(path, "0123456789"));
    std::string back;
    // The limit is inclusive: a ten-byte file reads with limit 10 and fails with limit 9, leaving
    // back empty.
    ASSERT_TRUE(readWholeFile(path, back, 10));
    EXPECT_EQ(back, "0123456789");
    back = "stale";
    EXPECT_FALSE(readWholeFile(path, back, 9));
    EXPECT_EQ(back, "");
    ASSERT_TRUE(writeFileAtomically(path, ""));
    // An empty file fits a limit of zero.
    EXPECT_TRUE(readWholeFile(path, back, 0));
    // A folder opens but is no file.
    EXPECT_FALSE(readWholeFile(dir_.string(), back, 1000));
}

TEST_F(AtomicFileTest, EachKindRefusesAFileOneByteOverItsLimit) {
    struct Kind {
        const char* name;
        std::size_t limit;
    };
    const Kind kinds[] = {{"state file", file_limit::kStateFile},
                          {"settings document", file_limit::kXmlDocument},
                          {"language file", file_limit::kLanguageFile},
                          {"definition file", file_limit::kDefinitionFile},
                          {"profile file", file_limit::kProfileFile},
                          {"resource container", file_limit::kResourceContainer},
                          {"graphics package", file_limit::kGraphicsPackage},
                          {"any file", file_limit::kAnyFile}};
    const std::string path = (dir_ / "big").string();
    for (const Kind& k : kinds) {
        // A sparse file makes a file of the limit plus one byte without writing that many bytes.
        makeSparseFile(path, k.limit + 1);
        std::string back;
        EXPECT_FALSE(readWholeFile(path, back, k.limit)) << k.name;
        EXPECT_TRUE(back.empty()) << k.name;
        // Exact-size reads are checked only for limits up to kStateFile, so no larger buffer is
        // filled.
        if (k.limit <= file_limit::kStateFile) {
            makeSparseFile(path, k.limit);
            EXPECT_TRUE(readWholeFile(path, back, k.limit)) << k.name;
            EXPECT_EQ(back.size(), k.limit) << k.name;
        }
    }
    // Without a limit of its own a read is bounded by the largest one.
    makeSparseFile(path, file_limit::kAnyFile + 1);
    std::string back;
    EXPECT_FALSE(readWholeFile(path, back));
}

}  // namespace
}  // namespace rz
