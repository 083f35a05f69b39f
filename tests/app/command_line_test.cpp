/*
 * Checks that CommandLine::Parse takes its switches in any letter case, ignores unknown arguments,
 * and accepts four spellings of help. Also checks that the help text names every switch and the
 * folder line passed in, and that the version line starts with "rizazive " and contains a dot.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace rz::test {
namespace {

TEST(CommandLine, SwitchesInAnyCaseAndUnknownOnesIgnored) {
    const CommandLine c = CommandLine::Parse({"-window", "-Sync", "-HPC", "-rtc", "-maxfps", "--unknown", "file"});
    EXPECT_TRUE(c.window && c.sync && c.highPriority && c.realtimePriority && c.maxFps);
    EXPECT_FALSE(c.help || c.version);
    EXPECT_FALSE(CommandLine::Parse({}).window);
    for (const char* help : {"--help", "-h", "-?", "--HELP"}) EXPECT_TRUE(CommandLine::Parse({help}).help) << help;
    EXPECT_TRUE(CommandLine::Parse({"-WINDOW", "--version"}).version);
}

TEST(CommandLine, HelpNamesEverySwitchAndTheFolder) {
    const std::string help = HelpText("Program folder: /home/venue/.local/share/rizazive/\n");
    for (const char* s : {"-WINDOW", "-SYNC", "-HPC", "-RTC", "-MAXFPS", "--help", "--version", "/home/venue/"})
        EXPECT_NE(help.find(s), std::string::npos) << s;
    EXPECT_EQ(VersionLine().rfind("rizazive ", 0), 0u);
    EXPECT_NE(VersionLine().find('.'), std::string::npos) << VersionLine();
}

}  // namespace
}  // namespace rz::test
