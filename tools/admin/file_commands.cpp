// The show commands: state file, tournament definition, settings document, language file.

#include <filesystem>

#include "admin.h"
#include "file_checks.h"
#include "engine/definition_file.h"
#include "engine/rizazive.h"
#include "lang/zv_lan.h"
#include "settings/settings_file.h"
#include "settings/shortcut.h"

namespace rz::admin {

namespace {

using nlohmann::json;

// Returns a reference into args for position at, and what only names the argument in the error.
// Example: args {"show"} with at 1 throws "missing state file".
const std::string& fileArgument(const Args& args, std::size_t at, const char* what) {
    if (args.size() <= at) throw UsageError(std::string("missing ") + what);
    return args[at];
}

// Only a regular file passes. A directory, a missing path or a failed query (ec set, result false)
// all give the same "cannot read" error, and the error_code overload keeps the query itself from
// throwing.
void requireReadable(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw UsageError("cannot read '" + path + "'");
}

// The subcommand must be exactly "show"; nothing or anything else gives the usage line with the
// command's name filled in.
void requireShow(const Args& args, const char* command) {
    if (args.empty() || args[0] != "show") throw UsageError(std::string("usage: rizazive-admin ") + command + " show FILE");
}

}  // namespace

int stateCommand(const Args& args) {
    requireShow(args, "state");
    const std::string& path = fileArgument(args, 1, "state file");
    requireReadable(path);
    TRizaZive engine;
    // stateFileProblem loads what it can into engine and returns the problem text, which is empty
    // when the file has none.
    const std::string problem = stateFileProblem(path, engine);
    // What could be read of a damaged file is still shown; the status says it is not all.
    if (problem.empty() || engine.GameCount() > 0) printJson(engineJson(engine));
    // The throw comes after any printing, so a damaged file can print JSON and still end with a
    // message on stderr and status 2 from main.
    if (!problem.empty()) throw UsageError("'" + path + "': " + problem);
    return 0;
}

int definitionCommand(const Args& args) {
    requireShow(args, "definition");
    const std::string& path = fileArgument(args, 1, "definition file");
    requireReadable(path);
    // The file is checked first and only then read into def; a read that fails after a passing
    // check still reports "cannot read".
    if (const std::string problem = definitionProblem(path); !problem.empty())
        throw UsageError("'" + path + "': " + problem);
    TournamentDefinition def;
    if (!ReadTournamentDefinition(path, def)) throw UsageError("cannot read '" + path + "'");
    // Machines are looked up by name, so the engine gets exactly the machines the file names.
    TRizaZive engine;
    // IndexOfName below zero means the machine is not added yet, so a name the file lists twice
    // gives one machine.
    for (const std::string& name : def.machines)
        if (engine.Automaten().IndexOfName(name) < 0) engine.AddAutomat(name);
    // Loaded only after every named machine exists in the engine.
    LoadTournament(engine, path);
    printJson(engineJson(engine));
    return 0;
}

int settingsCommand(const Args& args) {
    requireShow(args, "settings");
    const std::string& path = fileArgument(args, 1, "settings document");
    requireReadable(path);
    TGameData d;
    // settingsProblem both checks the document and fills d; the JSON keys below keep the field
    // names, text fields pass through utf8, and shortcuts are turned into text first.
    if (const std::string problem = settingsProblem(path, d); !problem.empty())
        throw UsageError("'" + path + "': " + problem);
    // Both top lists are written as the same three-key object.
    auto list = [](const TTopListSettings& l) { return json{{"Enabled", l.Enabled}, {"Count", l.Count}, {"DecAfter", l.DecAfter}}; };
    printJson({{"AutoCalcReview", d.AutoCalcReview},
               {"BackgroundMode", d.BackgroundMode},
               {"bgColor1", d.bgColor1},
               {"bgColor2", d.bgColor2},
               {"ImageFile", utf8(d.ImageFile)},
               {"Zoom", d.Zoom},
               {"Buttons", d.Buttons},
               {"pwSettings", utf8(d.pwSettings)},
               {"pwAddGame", utf8(d.pwAddGame)},
               {"pwClose", utf8(d.pwClose)},
               {"hkNewGame", utf8(shortCutToText(d.hkNewGame))},
               {"hkHome", utf8(shortCutToText(d.hkHome))},
               {"hkSettings", utf8(shortCutToText(d.hkSettings))},
               {"hkClose", utf8(shortCutToText(d.hkClose))},
               {"vidUse", d.vidUse},
               {"vidDevice", utf8(d.vidDevice)},
               {"vidPin", utf8(d.vidPin)},
               {"vidFormat", utf8(d.vidFormat)},
               {"TopMale", list(d.TopMale)},
               {"TopFemale", list(d.TopFemale)},
               {"Top", {{"SendSMS", d.Top.SendSMS}, {"DecAfter", d.Top.DecAfter}}},
               {"Executed", utf8(d.Executed)},
               {"Screen",
                {{"Width", d.Screen.Width}, {"Height", d.Screen.Height}, {"Frequency", d.Screen.Frequency},
                 {"ShowHelp", d.Screen.ShowHelp}}}});
    return 0;
}

int langCommand(const Args& args) {
    requireShow(args, "lang");
    const std::string& path = fileArgument(args, 1, "language file");
    requireReadable(path);
    TzvLan lan;
    if (const std::string problem = languageFileProblem(path, lan); !problem.empty())
        throw UsageError("'" + path + "': " + problem);
    // With a third argument only that one text is printed; otherwise the whole table and the
    // dialog sections are.
    if (args.size() > 2) {
        int n = -1;
        try {
            // std::stoi skips leading whitespace and stops at the first non-digit, so "12abc"
            // gives 12; only text without a leading number, or one outside int range, reaches the
            // catch.
            n = std::stoi(args[2]);
        } catch (const std::exception&) {
            throw UsageError("text number expected, not '" + args[2] + "'");
        }
        printJson({{"number", n}, {"text", utf8(lan.text(n))}});
        return 0;
    }
    // Position i in the array holds text number i.
    json texts = json::array();
    // Texts are numbered in ranges: a number between them that the file lacks is null.
    for (int i = 0; i < static_cast<int>(lan.textCount()); ++i)
        texts.push_back(lan.hasText(i) ? json(utf8(lan.text(i))) : json(nullptr));
    json dialogs = json::object();
    for (const auto& section : lan.dialogSections().sections()) {
        json keys = json::object();
        for (const auto& entry : section.entries()) keys[utf8(entry.key)] = utf8(entry.value);
        dialogs[utf8(section.name())] = std::move(keys);
    }
    printJson({{"texts", std::move(texts)}, {"dialogs", std::move(dialogs)}});
    return 0;
}

}  // namespace rz::admin
