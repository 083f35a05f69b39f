#include "app/program_folder.h"

#include <unistd.h>

#include <cerrno>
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

// What an installed program seeds a user's folder with: its own defaults, nothing a user wrote.
// The assets are kept in step with an updated package; the sample import is copied once and
// then belongs to the operator.
struct Seeded {
    const char* part;
    bool keptInStep;
};
constexpr Seeded kSeeded[] = {
    {"system/lan", true}, {"system/dat", true}, {"system/shared", true}, {"files/spieler.xml", false}};

// The files that hold personal data (the contacts with their phone numbers and e-mail addresses,
// with SQLite's companions) or passwords (the settings document, the state file that carries
// them on): readable by their owner only, also when an older program wrote them.
constexpr const char* kPrivateFiles[] = {"database/contacts.abs",       "database/contacts.abs-wal",
                                         "database/contacts.abs-shm",   "system/var/rizazive.xml",
                                         "system/var/rizazive.state"};

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code e1, e2;
    if (fs::file_size(a, e1) != fs::file_size(b, e2) || e1 || e2) return false;
    return fs::last_write_time(a, e1) == fs::last_write_time(b, e2) && !e1 && !e2;
}

bool fail(FolderProblem* problem, const fs::path& path, const std::error_code& ec) {
    if (problem) *problem = {path.string(), ec.message(), false};
    return false;
}

// Whether `folder` is `installed` or lies below it (symbolic links resolved as far as they exist).
bool inside(const fs::path& folder, const fs::path& installed) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(folder, ec);
    const fs::path i = fs::weakly_canonical(installed, ec);
    auto fi = f.begin();
    for (auto ii = i.begin(); ii != i.end(); ++ii, ++fi) {
        if (ii->empty()) continue;  // the trailing '/'
        if (fi == f.end() || *fi != *ii) return false;
    }
    return true;
}

// One file of the installed folder into the user's folder: when it is missing there, or (kept in
// step) when it differs. The copy takes the installed file's time, so an unchanged asset is not
// copied again, and is writable by its owner (the installed files are read-only).
bool seedFile(const fs::path& from, const fs::path& target, bool keptInStep, FolderProblem* problem) {
    std::error_code ec;
    if (fs::exists(target, ec) && !(keptInStep && !sameFile(from, target))) return true;
    if (!fs::create_directories(target.parent_path(), ec) && ec) return fail(problem, target.parent_path(), ec);
    if (!fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec)) return fail(problem, target, ec);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    fs::last_write_time(target, fs::last_write_time(from, ec), ec);
    return true;
}

// Seeds installed/<part>, a file or a folder's every file, into folder/<part>.
bool seed(const fs::path& installed, const fs::path& folder, const Seeded& seeded, FolderProblem* problem) {
    std::error_code ec;
    const fs::path from = installed / seeded.part;
    if (fs::is_regular_file(from, ec)) return seedFile(from, folder / seeded.part, seeded.keptInStep, problem);
    if (!fs::is_directory(from, ec)) return true;
    for (fs::recursive_directory_iterator it(from, ec), end; it != end; it.increment(ec)) {
        if (ec) return fail(problem, from, ec);
        if (!it->is_regular_file(ec)) continue;
        const fs::path target = folder / seeded.part / fs::relative(it->path(), from);
        if (!seedFile(it->path(), target, seeded.keptInStep, problem)) return false;
    }
    if (ec) return fail(problem, from, ec);
    return true;
}

// The folder the program writes into: it must be there (it is made when missing) and writable,
// by permission and on a file system mounted for writing.
bool writableFolder(const fs::path& folder, FolderProblem* problem) {
    std::error_code ec;
    if (!fs::create_directories(folder, ec) && ec) return fail(problem, folder, ec);
    if (!fs::is_directory(folder, ec)) return fail(problem, folder, std::make_error_code(std::errc::not_a_directory));
    if (::access(folder.c_str(), W_OK) != 0)
        return fail(problem, folder, std::error_code(errno, std::generic_category()));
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
        // An installed program is never a portable folder, even for a user who could write it.
        choice.marked = fs::exists(exeFolder / kInstalledMarker, ec);
        // The program writes into system/var/, database/ and files/ of a portable folder.
        if (!choice.marked && writable(exeFolder.string()) && writable((exeFolder / "system").string())) {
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

bool PrepareProgramFolder(const ProgramFolderChoice& choice, FolderProblem* problem) {
    std::string name = choice.folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const fs::path folder = name;
    if (choice.reason == ProgramFolderReason::InstalledCopy && inside(folder, choice.installed)) {
        if (problem) *problem = {name, "", true};
        return false;
    }
    // The folder itself must be there and writable; what it lacks of its own folders is made.
    // A folder inside it that cannot be written is met by the save that fails, which says so.
    if (!writableFolder(folder, problem)) return false;
    std::error_code ec;
    for (const char* part : {"system/var", "database", "files"}) {
        if (!fs::create_directories(folder / part, ec) && ec) return fail(problem, folder / part, ec);
    }
    for (const char* file : kPrivateFiles) {
        if (fs::is_regular_file(folder / file, ec))
            fs::permissions(folder / file, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ec);
    }
    if (choice.reason != ProgramFolderReason::InstalledCopy) return true;
    for (const Seeded& seeded : kSeeded) {
        if (!seed(choice.installed, folder, seeded, problem)) return false;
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
                    (choice.marked ? " is an installed program (it holds " + std::string(kInstalledMarker) + ")"
                                   : " holds system/ but cannot be written (an installed program)") +
                    ";\n  it is never written; the program's own defaults (graphics, language files, the sample\n"
                    "  import) are copied from it at the start.\n";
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

std::string FolderProblem::text() const {
    return path + ": " + (insideInstalled ? "lies in the installed program folder, which is never written" : reason);
}

std::string FindProgramFolder(const std::string& executablePath, FolderProblem* problem) {
    const ProgramFolderChoice choice = ChooseProgramFolder(executablePath, FolderEnvironment::Current());
    if (!PrepareProgramFolder(choice, problem)) return {};
    return choice.folder;
}

}  // namespace rz
