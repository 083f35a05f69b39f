// check FOLDER: every file of a program folder the program reads, one line each.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "admin.h"
#include "engine/rizazive.h"
#include "file_checks.h"
#include "lang/builtin_language.h"
#include "lang/program_language.h"
#include "lang/zv_lan.h"
#include "settings/game_data.h"

namespace rz::admin {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFine = "ok";
constexpr const char* kNotYet = "not present (fine)";

bool present(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

}  // namespace

int checkCommand(const Args& args) {
    if (args.size() != 1) throw UsageError("usage: rizazive-admin check FOLDER");
    const fs::path folder = args[0];
    std::error_code ec;
    if (!fs::is_directory(folder / "system", ec)) throw UsageError("'" + args[0] + "' is no program folder (no system/)");

    int problems = 0;
    auto report = [&](const char* file, const std::string& problem) {
        std::printf("%s: %s\n", file, problem.empty() ? kFine : problem.c_str());
        if (!problem.empty() && problem != kNotYet) ++problems;
    };
    auto at = [&](const char* file) { return (folder / file).string(); };

    // A fresh folder has no state file and no settings yet: the program writes both.
    auto optional = [&](const char* file, auto check) { report(file, present(folder / file) ? check(at(file)) : kNotYet); };
    optional("system/var/rizazive.state", [](const std::string& path) {
        TRizaZive engine;
        return stateFileProblem(path, engine);
    });
    optional("system/var/rizazive.xml", [](const std::string& path) {
        TGameData data;
        return settingsProblem(path, data);
    });
    // A language file must also hold every text the program carries, as the program checks at
    // its start (it would name the file and use its own texts).
    const char* const languageFiles[] = {"system/lan/rizazive.de", "system/lan/rizazive.en"};
    for (int language = 0; language < 2; ++language) {
        const char* file = languageFiles[language];
        TzvLan lan;
        std::string problem = languageFileProblem(at(file), lan);
        if (problem.empty()) {
            const std::optional<IniFile> onDisk = IniFile::loadLanguageFile(at(file));
            const LanguageFileCheck check =
                CheckLanguageFile(onDisk ? &*onDisk : nullptr, IniFile::parseLanguageFile(BuiltInLanguageFile(language)));
            if (!check.whole()) {
                problem = "lacks " + std::to_string(check.missing.size()) + " text(s) the program uses (first: " +
                          check.missing.front() + ")";
            }
        }
        report(file, problem);
    }
    report("system/shared/rizazive.c3c", containerProblem(at("system/shared/rizazive.c3c")));
    report("system/dat/dart.c3o", graphicsPackageProblem(at("system/dat/dart.c3o")));

    // The program creates both databases at its first start; one without the other means
    // a file was lost.
    const struct {
        const char* file;
        const char* table;
    } databases[] = {{"database/dart.ABS", "tblDevice"}, {"database/contacts.abs", "tblUser"}};
    const bool anyDatabase = present(folder / databases[0].file) || present(folder / databases[1].file);
    for (const auto& d : databases) {
        if (!anyDatabase) report(d.file, kNotYet);
        else if (!present(folder / d.file)) report(d.file, "missing (the other database is there)");
        else report(d.file, databaseProblem(at(d.file), d.table));
    }

    if (problems == 0) return 0;
    std::cerr << "rizazive-admin: " << problems << " file(s) of '" << args[0] << "' have problems\n";
    return 2;
}

}  // namespace rz::admin
