/*
 * Reads and writes single values in one section of the INI file at path_, loading the file anew on
 * every call so that each read sees it as it is now. A write loads the file, changes one value
 * through IniFile and saves the whole file back.
 */
#include "host/user_store.h"

#include "base/ini_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rz {

UserStore::UserStore() : path_(defaultPath()) {}

UserStore::UserStore(std::string iniPath) : path_(std::move(iniPath)) {}

std::string UserStore::defaultPath() {
    std::string folder;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.config";
    else
        return {};
    return folder + "/rizazive/registry.ini";
}

int UserStore::readInteger(std::string_view name, int defaultValue) const {
    // A missing path, file or section gives 0, not defaultValue.
    if (path_.empty())
        return 0;
    const auto ini = IniFile::loadProfile(path_);
    if (!ini || !ini->hasSection(kSuiteKey))
        return 0;
    return ini->readInteger(kSuiteKey, name, defaultValue);
}

std::string UserStore::readString(std::string_view name) const {
    if (path_.empty())
        return {};
    const auto ini = IniFile::loadProfile(path_);
    return ini ? ini->readString(kSuiteKey, name) : std::string();
}

std::string UserStore::suiteFolder() const {
    std::string folder = readString("PATH");
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

namespace {

template <typename Write>
bool updateStore(const std::string& path, Write write) {
    if (path.empty())
        return false;
    // A missing or unreadable file starts as an empty IniFile, so the first write can create the
    // store.
    IniFile ini = IniFile::loadProfile(path).value_or(IniFile{});
    if (!write(ini))
        return false;
    std::error_code ec;
    // The folder may not exist yet. Its error code is not acted on; the result of save decides
    // success.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return ini.save(path);
}

}  // namespace

bool UserStore::writeInteger(std::string_view name, long long value) const {
    return updateStore(path_, [&](IniFile& ini) { return ini.writeInteger(kSuiteKey, name, value); });
}

bool UserStore::writeString(std::string_view name, std::string_view value) const {
    return updateStore(path_, [&](IniFile& ini) { return ini.writeString(kSuiteKey, name, value); });
}

}  // namespace rz
