/*
 * Reads the command-line switches, sets the process priority they ask for through setpriority,
 * builds the help and version texts, and reads the chosen language from the per-user store.
 */
#include "app/command_line.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>

#include "dialogs/program_version.h"
#include "host/user_store.h"

namespace rz {

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine c;
    // Each argument is copied and uppercased so "-window" matches "-WINDOW"; going through
    // unsigned char keeps bytes above 127 valid for toupper. A repeated switch just sets its flag
    // again.
    for (std::string a : arguments) {
        std::transform(a.begin(), a.end(), a.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        if (a == "-WINDOW") c.window = true;
        if (a == "-SYNC") c.sync = true;
        if (a == "-HPC") c.highPriority = true;
        if (a == "-RTC") c.realtimePriority = true;
        if (a == "-MAXFPS") c.maxFps = true;
        if (a == "--HELP" || a == "-H" || a == "-?") c.help = true;
        if (a == "--VERSION") c.version = true;
    }
    return c;
}

// With both switches, "-RTC" wins: nice value -20 instead of -10, where a lower value means a
// higher priority.
void CommandLine::ApplyPriority() const {
    // The nearest scheduling priorities to the two priority classes; failure (no permission)
    // leaves the normal priority.
    if (realtimePriority)
        (void)setpriority(PRIO_PROCESS, 0, -20);
    else if (highPriority)
        (void)setpriority(PRIO_PROCESS, 0, -10);
}

std::string HelpText(const std::string& folderDescription) {
    // The folder description is put in as it is, with no line break added after it, between the
    // switch list and the closing line about the subfolders.
    return "Usage: rizazive [switches]\n"
           "Ruvu Vuveradava, the touch-screen dart-tournament manager. Starts full screen.\n"
           "\n"
           "  -WINDOW    an 800 x 600 window instead of full screen\n"
           "  -SYNC      present with every vertical retrace\n"
           "  -HPC       raise the process priority\n"
           "  -RTC       raise the process priority as far as the system permits\n"
           "  -MAXFPS    up to 10,000 frames per second instead of 100\n"
           "  --help     this text\n"
           "  --version  the program's version\n"
           "\n" +
           folderDescription +
           "  Settings and state: system/var/, databases: database/, import files: files/.\n";
}

std::string VersionLine() { return "rizazive " + VersionText(BuiltProgramVersion()); }

int ReadLanguageIndex() { return UserStore().languageIndex(); }

}  // namespace rz
