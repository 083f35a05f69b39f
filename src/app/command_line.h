#pragma once

#include <string>
#include <vector>

namespace rz {

// The command-line switches, compared without regard to case; unknown arguments are ignored.
struct CommandLine {
    bool window = false;  // "-WINDOW": an 800 x 600 window instead of full screen
    bool sync = false;    // "-SYNC": present with every vertical retrace
    bool highPriority = false;      // "-HPC"
    bool realtimePriority = false;  // "-RTC"
    bool maxFps = false;            // "-MAXFPS": 10,000 frames per second instead of 100
    bool help = false;              // "--help" (or "-h", "-?"): prints HelpText and ends
    bool version = false;           // "--version": prints VersionLine and ends

    static CommandLine Parse(const std::vector<std::string>& arguments);
    // Raises the process priority for "-HPC" / "-RTC" as far as the system permits; a priority
    // the account may not take is silently left as it is.
    void ApplyPriority() const;
};

// What `rizazive --help` prints: the switches and the program folder with why it was chosen
// (folderDescription, from DescribeProgramFolder).
std::string HelpText(const std::string& folderDescription);

// What `rizazive --version` prints: "rizazive " and the built version, e.g. "rizazive 0.1.0.0".
std::string VersionLine();

// The language index the operator chose (0 German, otherwise English): LANIDX of the per-user store.
int ReadLanguageIndex();

}  // namespace rz
