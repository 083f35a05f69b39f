#pragma once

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

// The program folder: the executable's folder when it holds "system/" (the portable layout
// that scripts/run stages), else the folder named by RIZAZIVE_HOME, else
// $XDG_DATA_HOME/rizazive (~/.local/share/rizazive), created when missing.
std::string FindProgramFolder(const std::string& executablePath);

}  // namespace rz
