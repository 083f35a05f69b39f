// journal show: the evening's journal of a program folder as JSON.
// journal replay: what the state file and the kept ended tournaments should hold, rebuilt from
// the journal, compared with them.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "admin.h"
#include "base/atomic_file.h"
#include "engine/journal.h"
#include "engine/journal_replay.h"
#include "file_checks.h"
#include "engine/rizazive.h"
#include "engine/state_file.h"

namespace rz::admin {

namespace {

using nlohmann::json;

std::string varFolder(const std::string& programFolder) { return programFolder + "/system/var"; }

std::vector<JournalEntry> readJournal(const std::string& path, int& damaged) {
    std::vector<JournalEntry> entries;
    damaged = 0;
    if (!ReadJournal(path, entries, damaged)) throw UsageError("cannot read '" + path + "'");
    return entries;
}

// The bytes of the ended tournaments kept beside the state file ("rizazive.<ended at>.<stamp>.ended",
// also those kept for a later start), oldest first: the name starts with the time it ended.
std::vector<std::string> keptEnded(const std::string& var) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(var, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.starts_with("rizazive.") &&
            (name.ends_with(".ended") || name.ends_with(".ended.later")))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    for (const std::string& name : names) {
        std::string bytes;
        if (!readWholeFile(var + "/" + name, bytes, file_limit::kStateFile))
            throw UsageError("cannot read '" + var + "/" + name + "'");
        files.push_back(std::move(bytes));
    }
    return files;
}

int show(const Args& args) {
    std::string date;
    std::string folder = ".";
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--date") {
            if (++i >= args.size()) throw UsageError("--date needs a day (YYYY-MM-DD)");
            date = args[i];
            if (date.size() != 10) throw UsageError("--date needs a day (YYYY-MM-DD), not '" + date + "'");
        } else {
            folder = args[i];
        }
    }
    const std::string path = Journal::PathOf(varFolder(folder), date);
    int damaged = 0;
    json lines = json::array();
    for (const JournalEntry& e : readJournal(path, damaged))
        lines.push_back({{"time", FormatJournalTime(e.time)},
                         {"tournament", utf8(e.tournament)},
                         {"match", e.match > 0 ? json(e.match) : json(nullptr)},
                         {"machine", utf8(e.machine)},
                         {"winner", utf8(e.winner)},
                         {"loser", utf8(e.loser)},
                         {"action", e.action},
                         {"detail", e.detail.empty() ? json(nullptr) : json(utf8(e.detail))}});
    printJson({{"file", path}, {"lines", lines}, {"damaged", damaged}});
    return 0;
}

// Rebuilds, from the journal of the day and the tournaments' settings in the state file, what
// the state file and the kept ended tournaments should hold and prints one line per
// difference (then a summary line);
// status 0 when they are equal, 1 when they differ, 2 when the input cannot be used.
int replay(const Args& args) {
    if (args.size() < 2) throw UsageError("usage: rizazive-admin journal replay FOLDER");
    const std::string var = varFolder(args[1]);
    int damaged = 0;
    const std::vector<JournalEntry> entries = readJournal(Journal::PathOf(var), damaged);

    const std::string statePath = var + "/" + kStateFileName;
    TRizaZive engine;
    if (const std::string problem = stateFileProblem(statePath, engine); !problem.empty())
        throw UsageError("'" + statePath + "': " + problem);
    std::string bytes;
    if (!readWholeFile(statePath, bytes, file_limit::kStateFile)) throw UsageError("cannot read '" + statePath + "'");
    ReplayReport report;
    std::string error;
    const std::vector<std::string> ended = keptEnded(var);
    if (!ReplayJournal(entries, bytes, engine.Automaten().Count(), report, error, &ended))
        throw UsageError("'" + statePath + "': " + error);

    for (const std::string& note : report.notes) std::printf("note: %s\n", utf8(note).c_str());
    if (damaged > 0) std::printf("note: %d damaged journal line(s) skipped\n", damaged);
    for (const std::string& difference : report.differences) std::printf("%s\n", utf8(difference).c_str());
    std::printf("%d tournament(s) rebuilt from %d journal line(s): %s\n", report.tournaments, report.lines,
                report.differences.empty() ? "equal to the state file"
                                           : (std::to_string(report.differences.size()) + " difference(s)").c_str());
    return report.differences.empty() ? 0 : 1;
}

}  // namespace

int journalCommand(const Args& args) {
    if (!args.empty() && args[0] == "show") return show(args);
    if (!args.empty() && args[0] == "replay") return replay(args);
    throw UsageError("usage: rizazive-admin journal show [--date YYYY-MM-DD] [FOLDER] | journal replay FOLDER");
}

}  // namespace rz::admin
