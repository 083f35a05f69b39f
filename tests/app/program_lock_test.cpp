/*
 * Checks that a ProgramLock on a var folder admits one holder at a time: acquiring creates
 * rizazive.lock, a second acquire fails and reports the lock held elsewhere, and a new acquire
 * succeeds once the holder is destroyed.
 */
#include "app/program_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace rz::test {
namespace {

namespace fs = std::filesystem;

TEST(ProgramLock, OneProgramPerFolderUntilItEnds) {
    // The process id keeps parallel test runs from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("rizazive-lock-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const std::string var = (folder / "system/var/").string();
    auto first = std::make_unique<ProgramLock>();
    ASSERT_TRUE(first->Acquire(var)) << first->error();
    EXPECT_TRUE(fs::exists(var + "rizazive.lock"));
    ProgramLock second;
    EXPECT_FALSE(second.Acquire(var));
    EXPECT_TRUE(second.HeldElsewhere());
    first.reset();  // the first program ends
    ProgramLock third;
    EXPECT_TRUE(third.Acquire(var)) << third.error();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rz::test
