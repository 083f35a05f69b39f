#include "app/command_line.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>

#include "host/user_store.h"

namespace rz {

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine c;
    for (std::string a : arguments) {
        std::transform(a.begin(), a.end(), a.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        if (a == "-WINDOW") c.window = true;
        if (a == "-SYNC") c.sync = true;
        if (a == "-HPC") c.highPriority = true;
        if (a == "-RTC") c.realtimePriority = true;
        if (a == "-MAXFPS") c.maxFps = true;
    }
    return c;
}

void CommandLine::ApplyPriority() const {
    // The nearest scheduling priorities to the two priority classes; failure (no permission)
    // leaves the normal priority.
    if (realtimePriority)
        (void)setpriority(PRIO_PROCESS, 0, -20);
    else if (highPriority)
        (void)setpriority(PRIO_PROCESS, 0, -10);
}

int ReadLanguageIndex() { return UserStore().languageIndex(); }

}  // namespace rz
