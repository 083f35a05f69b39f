#include "app/program_folder.h"

#include <cstdlib>
#include <filesystem>

namespace rz {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

ProgramFolders ProgramFolders::From(const std::string& programFolder) {
    ProgramFolders f;
    f.program = withSlash(programFolder);
    f.system = f.program + "system/";
    f.var = f.system + "var/";
    f.dat = f.system + "dat/";
    return f;
}

std::string ProgramFolders::languageFile(int languageIndex) const {
    return system + (languageIndex == 0 ? "lan/rizazive.de" : "lan/rizazive.en");
}

std::string FindProgramFolder(const std::string& executablePath) {
    std::error_code ec;
    const fs::path exeFolder = fs::path(executablePath).parent_path();
    if (fs::is_directory(exeFolder / "system", ec)) return withSlash(exeFolder.string());
    if (const char* home = std::getenv("RIZAZIVE_HOME"); home && *home) return withSlash(home);
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = xdg;
    else if (const char* user = std::getenv("HOME"); user && *user)
        data = fs::path(user) / ".local/share";
    else
        data = fs::temp_directory_path();
    const fs::path folder = data / "rizazive";
    fs::create_directories(folder, ec);
    return withSlash(folder.string());
}

}  // namespace rz
