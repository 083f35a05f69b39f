#pragma once

#include <functional>
#include <string>

namespace rz {

// The folders every path is derived from. Each ends with '/'.
struct ProgramFolders {
    std::string program;  // the program folder
    std::string system;   // program + "system/"
    std::string var;      // program + "system/var/"
    std::string dat;      // program + "system/dat/"

    static ProgramFolders From(const std::string& programFolder);
    std::string languageFile(int languageIndex) const;
    std::string settingsFile() const { return var + "rizazive.xml"; }
    std::string stateFile() const { return var + "rizazive.state"; }
    std::string graphicsPackage() const { return dat + "dart.c3o"; }
    std::string resourceContainer() const { return system + "shared/rizazive.c3c"; }
    std::string databaseFolder() const { return program + "database/"; }
    std::string filesFolder() const { return program + "files/"; }
};

// Why a program folder was chosen.
enum class ProgramFolderReason {
    Portable,        // the executable's folder holds system/ and can be written
    InstalledCopy,   // the executable's folder holds system/ but cannot be written (an installed
                     // program): the per-user folder, seeded from the installed one
    NoSystemFolder,  // the executable's folder holds no system/: the per-user folder alone
};

// The variables the per-user folder is named by.
struct FolderEnvironment {
    std::string rizaziveHome;  // RIZAZIVE_HOME
    std::string xdgDataHome;   // XDG_DATA_HOME
    std::string home;          // HOME
    static FolderEnvironment Current();
    // RIZAZIVE_HOME, else $XDG_DATA_HOME/rizazive, else ~/.local/share/rizazive (with '/').
    std::string userFolder() const;
};

struct ProgramFolderChoice {
    std::string folder;     // the program folder the program works in (with '/')
    std::string installed;  // the installed folder it is seeded from (InstalledCopy only)
    ProgramFolderReason reason = ProgramFolderReason::NoSystemFolder;
};

// Whether the program can write below this folder (write permission on a writable file system).
bool FolderWritable(const std::string& folder);

// The program folder rule, without touching the disk beyond looking: the executable's folder when
// it holds "system/" and can be written (the portable layout scripts/run stages and
// `cmake --install` produces); when it holds "system/" but cannot be written (a read-only
// installation such as /opt/rizazive), the per-user folder seeded from it; otherwise the per-user
// folder. The per-user folder is RIZAZIVE_HOME, else $XDG_DATA_HOME/rizazive
// (~/.local/share/rizazive).
ProgramFolderChoice ChooseProgramFolder(const std::string& executablePath, const FolderEnvironment& environment,
                                        const std::function<bool(const std::string&)>& writable = FolderWritable);

// Creates the folder the program writes into (system/var/, database/, files/) and, for an
// installed program, copies from the installed folder whatever is missing: settings, the state
// folder, databases and files are copied once and then belong to the operator; the read-only
// assets (system/lan, system/dat, system/shared) are also copied again when the installed file
// differs in size or time (an updated package). False with the reason in *error when a folder
// cannot be created or a file cannot be copied.
bool PrepareProgramFolder(const ProgramFolderChoice& choice, std::string* error);

// The lines `--help` shows about the chosen folder: which it is and why.
std::string DescribeProgramFolder(const ProgramFolderChoice& choice);

// The running executable's path (/proc/self/exe, symbolic links resolved), else argv0.
std::string ExecutablePath(const char* argv0);

// The program folder of this process: ChooseProgramFolder with the current environment, then
// PrepareProgramFolder. Empty with the reason in *error when it cannot be prepared.
std::string FindProgramFolder(const std::string& executablePath, std::string* error);

}  // namespace rz
