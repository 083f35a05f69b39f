#include "app/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace rz {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The read-only assets an installed program ships below system/: kept in step with the package.
bool isAsset(const fs::path& relative) {
    const auto first = relative.begin();
    if (first == relative.end() || *first != "system") return false;
    const auto second = std::next(first);
    return second != relative.end() && (*second == "lan" || *second == "dat" || *second == "shared");
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code e1, e2;
    if (fs::file_size(a, e1) != fs::file_size(b, e2) || e1 || e2) return false;
    return fs::last_write_time(a, e1) == fs::last_write_time(b, e2) && !e1 && !e2;
}

bool fail(std::string* error, const std::string& what, const fs::path& path, const std::error_code& ec) {
    if (error) *error = what + " " + path.string() + ": " + ec.message();
    return false;
}

// Copies every file of installed/<part> that is missing below folder/<part>; assets also when
// they differ. The copy takes the installed file's time, so an unchanged asset is not copied again.
bool seed(const fs::path& installed, const fs::path& folder, const std::string& part, std::string* error) {
    std::error_code ec;
    const fs::path from = installed / part;
    if (!fs::is_directory(from, ec)) return true;
    for (fs::recursive_directory_iterator it(from, ec), end; it != end; it.increment(ec)) {
        if (ec) return fail(error, "cannot read", from, ec);
        const fs::path relative = fs::path(part) / fs::relative(it->path(), from);
        const fs::path target = folder / relative;
        if (it->is_directory(ec)) {
            if (!fs::create_directories(target, ec) && ec) return fail(error, "cannot create", target, ec);
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        const bool present = fs::exists(target, ec);
        if (present && !(isAsset(relative) && !sameFile(it->path(), target))) continue;
        if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec))
            return fail(error, "cannot copy to", target, ec);
        // The installed files are read-only; the operator's copies must not be.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        fs::last_write_time(target, fs::last_write_time(it->path(), ec), ec);
    }
    if (ec) return fail(error, "cannot read", from, ec);
    return true;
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

FolderEnvironment FolderEnvironment::Current() {
    return {variable("RIZAZIVE_HOME"), variable("XDG_DATA_HOME"), variable("HOME")};
}

std::string FolderEnvironment::userFolder() const {
    if (!rizaziveHome.empty()) return withSlash(rizaziveHome);
    fs::path data;
    if (!xdgDataHome.empty())
        data = xdgDataHome;
    else if (!home.empty())
        data = fs::path(home) / ".local/share";
    else
        data = fs::temp_directory_path();
    return withSlash((data / "rizazive").string());
}

bool FolderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

ProgramFolderChoice ChooseProgramFolder(const std::string& executablePath, const FolderEnvironment& environment,
                                        const std::function<bool(const std::string&)>& writable) {
    std::error_code ec;
    const fs::path exeFolder = fs::path(executablePath).parent_path();
    ProgramFolderChoice choice;
    if (fs::is_directory(exeFolder / "system", ec)) {
        // The program writes into system/var/, database/ and files/ of a portable folder.
        if (writable(exeFolder.string()) && writable((exeFolder / "system").string())) {
            choice.folder = withSlash(exeFolder.string());
            choice.reason = ProgramFolderReason::Portable;
            return choice;
        }
        choice.installed = withSlash(exeFolder.string());
        choice.reason = ProgramFolderReason::InstalledCopy;
    }
    choice.folder = environment.userFolder();
    return choice;
}

bool PrepareProgramFolder(const ProgramFolderChoice& choice, std::string* error) {
    const fs::path folder = choice.folder;
    std::error_code ec;
    for (const char* part : {"system/var", "database", "files"}) {
        if (!fs::create_directories(folder / part, ec) && ec) return fail(error, "cannot create", folder / part, ec);
    }
    if (choice.reason != ProgramFolderReason::InstalledCopy) return true;
    for (const char* part : {"system", "database", "files"}) {
        if (!seed(choice.installed, folder, part, error)) return false;
    }
    return true;
}

std::string DescribeProgramFolder(const ProgramFolderChoice& choice) {
    std::string text = "Program folder: " + choice.folder + "\n";
    switch (choice.reason) {
        case ProgramFolderReason::Portable:
            text += "  the executable's folder: it holds system/ and can be written (a portable program folder).\n";
            break;
        case ProgramFolderReason::InstalledCopy:
            text += "  the per-user folder: the executable's folder " + choice.installed +
                    " holds system/ but cannot be written (an installed program);\n"
                    "  what is missing there is copied from it at the start.\n";
            break;
        case ProgramFolderReason::NoSystemFolder:
            text += "  the per-user folder: the executable's folder holds no system/.\n";
            break;
    }
    if (choice.reason != ProgramFolderReason::Portable)
        text += "  (RIZAZIVE_HOME names it, else $XDG_DATA_HOME/rizazive, else ~/.local/share/rizazive)\n";
    return text;
}

std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return argv0 ? fs::absolute(argv0, ec).string() : std::string();
}

std::string FindProgramFolder(const std::string& executablePath, std::string* error) {
    const ProgramFolderChoice choice = ChooseProgramFolder(executablePath, FolderEnvironment::Current());
    if (!PrepareProgramFolder(choice, error)) return {};
    return choice.folder;
}

}  // namespace rz
