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

// The file an installation writes below system/ (the Debian package does): a program folder that
// holds it is installed and never written, whoever starts the program, root included.
inline constexpr const char* kInstalledMarker = "system/installed";

// Why a program folder was chosen.
enum class ProgramFolderReason {
    Portable,        // the executable's folder holds system/, is not marked installed and can be written
    InstalledCopy,   // the executable's folder holds system/ and is marked installed or cannot be
                     // written (an installed program): the per-user folder, seeded from its defaults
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

// Why the program folder cannot be used: the folder (or file) and the system's reason.
struct FolderProblem {
    std::string path;
    std::string reason;          // the system's words ("Permission denied"); empty for insideInstalled
    bool insideInstalled = false;  // the per-user folder lies in the installed folder, never written
    std::string text() const;      // "PATH: REASON", for the log
};

struct ProgramFolderChoice {
    std::string folder;     // the program folder the program works in (with '/')
    std::string installed;  // the installed folder it is seeded from (InstalledCopy only)
    ProgramFolderReason reason = ProgramFolderReason::NoSystemFolder;
    bool marked = false;    // InstalledCopy: the installed folder holds the installed marker
};

// Whether the program can write below this folder (write permission on a writable file system).
bool FolderWritable(const std::string& folder);

// The program folder rule, without touching the disk beyond looking: the executable's folder when
// it holds "system/", is not marked installed and can be written (the portable layout scripts/run
// stages and `cmake --install` produces); when it holds "system/" and is marked installed (the
// package's /opt/rizazive, which root could write) or cannot be written, the per-user folder
// seeded from it; otherwise the per-user folder. The per-user folder is RIZAZIVE_HOME (a venue's
// kiosk account may name /var/lib/rizazive), else $XDG_DATA_HOME/rizazive (~/.local/share/rizazive).
ProgramFolderChoice ChooseProgramFolder(const std::string& executablePath, const FolderEnvironment& environment,
                                        const std::function<bool(const std::string&)>& writable = FolderWritable);

// Creates the folder the program writes into (system/var/, database/, files/), checks that each
// can be written, and makes the files that hold personal data or passwords (the contact database,
// the settings document, the state file) readable by their owner only. For an installed program
// it copies the program's own defaults and nothing else: the graphics, the language files and the
// resource container (system/dat, system/lan, system/shared, copied again when the installed file
// differs in size or time: an updated package) and the sample import (files/spieler.xml, once).
// Databases, settings, state and photos are never copied: they are each user's own. False with
// the folder and the reason in *problem when a folder cannot be created or written, a file cannot
// be copied, or the folder lies in the installed folder (RIZAZIVE_HOME naming it): nothing is
// then written anywhere else instead.
bool PrepareProgramFolder(const ProgramFolderChoice& choice, FolderProblem* problem);

// The lines `--help` shows about the chosen folder: which it is and why.
std::string DescribeProgramFolder(const ProgramFolderChoice& choice);

// The running executable's path (/proc/self/exe, symbolic links resolved), else argv0.
std::string ExecutablePath(const char* argv0);

// The program folder of this process: ChooseProgramFolder with the current environment, then
// PrepareProgramFolder. Empty with the reason in *problem when it cannot be prepared.
std::string FindProgramFolder(const std::string& executablePath, FolderProblem* problem);

}  // namespace rz
