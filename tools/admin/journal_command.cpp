// journal show: the evening's journal of a program folder as JSON.
// journal replay: the results the state file should hold, from the journal, compared with it.

#include <filesystem>
#include <map>
#include <utility>

#include "admin.h"
#include "engine/journal.h"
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
                         {"action", e.action}});
    printJson({{"file", path}, {"lines", lines}, {"damaged", damaged}});
    return 0;
}

// Every running tournament of the state file, its matches' winners as the journal's results
// and corrections of today's journal leave them (the last line of a match decides), against
// the winners the state file holds. A start or a deletion of a tournament forgets what the
// journal said of its earlier run. Status 1 when they differ anywhere.
int replay(const Args& args) {
    if (args.size() < 2) throw UsageError("usage: rizazive-admin journal replay FOLDER");
    const std::string var = varFolder(args[1]);
    int damaged = 0;
    const std::vector<JournalEntry> entries = readJournal(Journal::PathOf(var), damaged);

    std::map<std::pair<std::string, int>, std::string> expected;  // (tournament, match): winner
    for (const JournalEntry& e : entries) {
        if (e.action == "start" || e.action == "deletion") {
            std::erase_if(expected, [&](const auto& kv) { return kv.first.first == e.tournament; });
        } else if ((e.action == "result" || e.action == "correction") && e.match > 0) {
            expected[{e.tournament, e.match}] = e.winner;
        }
    }

    const std::string statePath = var + "/" + kStateFileName;
    TRizaZive engine;
    if (!LoadState(engine, statePath)) throw UsageError("cannot read all of '" + statePath + "'");
    json differences = json::array();
    int compared = 0;
    for (int i = 0; i < engine.GameCount(); ++i) {
        const TGame& t = *engine.Game(i);
        for (const auto& round : t.FRounds)
            for (const auto& g : round->Games) {
                const auto it = expected.find({t.FName, g->Number});
                const bool decided = g->State == gsFinished && g->Winner && g->Winner->ID > 0 && g->Loser &&
                                     g->Loser->ID > 0;
                if (it == expected.end() && !decided) continue;
                ++compared;
                const std::string state = decided ? g->Winner->Name : std::string();
                const std::string journal = it == expected.end() ? std::string() : it->second;
                if (state == journal) continue;
                differences.push_back({{"tournament", utf8(t.FName)},
                                       {"match", g->Number},
                                       {"journal", journal.empty() ? json(nullptr) : json(utf8(journal))},
                                       {"state", state.empty() ? json(nullptr) : json(utf8(state))}});
            }
    }
    printJson({{"tournaments", engine.GameCount()},
               {"matches", compared},
               {"damaged", damaged},
               {"differences", differences}});
    return differences.empty() ? 0 : 1;
}

}  // namespace

int journalCommand(const Args& args) {
    if (!args.empty() && args[0] == "show") return show(args);
    if (!args.empty() && args[0] == "replay") return replay(args);
    throw UsageError("usage: rizazive-admin journal show [--date YYYY-MM-DD] [FOLDER] | journal replay FOLDER");
}

}  // namespace rz::admin
