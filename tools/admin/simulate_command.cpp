// Builds a tournament through a definition file and plays it as an operator would.

#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "admin.h"
#include "engine/definition_file.h"
#include "engine/game.h"
#include "engine/journal.h"
#include "engine/journal_replay.h"
#include "engine/rizazive.h"
#include "engine/simulation.h"
#include "engine/state_file.h"

namespace rz::admin {

namespace {

// from_chars must consume the whole text, so trailing characters, leading spaces or a '+' are
// rejected, as are values outside long long or outside low to high. Example: --entries 3 gives
// "--entries needs a whole number from 5 to 4096, not '3'".
long long number(const std::string& option, const std::string& text, long long low, long long high) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not '" + text + "'");
    return value;
}

}  // namespace

int simulateCommand(const Args& args) {
    // The defaults; a given option replaces its value, and every key here is an accepted option.
    std::map<std::string, std::string> options = {{"--entries", "16"}, {"--byes", "0"},    {"--system", "single"},
                                                  {"--forwarding", "fixed"}, {"--compact", "1"}, {"--machines", "1"},
                                                  {"--seed", "1"},          {"--results", "-1"}, {"--state", ""},
                                                  {"--journal", ""}};
    // Options are read in pairs; a repeated option keeps its last value.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (!options.count(args[i])) throw UsageError("unknown option '" + args[i] + "'");
        if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
        options[args[i]] = args[i + 1];
    }
    const int entries = static_cast<int>(number("--entries", options["--entries"], 5, 4096));
    const int byes = static_cast<int>(number("--byes", options["--byes"], 0, 4096));
    const int machines = static_cast<int>(number("--machines", options["--machines"], 1, 64));
    // The lower bound of 0 keeps the cast to uint64 from wrapping.
    const auto seed = static_cast<std::uint64_t>(number("--seed", options["--seed"], 0, INT64_MAX));
    // -1 is both the default and the lowest accepted value.
    const int results = static_cast<int>(number("--results", options["--results"], -1, 1 << 30));
    const int compact = static_cast<int>(number("--compact", options["--compact"], 0, 1));
    const std::string system = options["--system"], forwarding = options["--forwarding"];
    if (system != "single" && system != "double") throw UsageError("--system is single or double");
    if (forwarding != "fixed" && forwarding != "random") throw UsageError("--forwarding is fixed or random");
    const std::string statePath = options["--state"];
    const std::string journalFolder = options["--journal"];

    SeededRandom random(seed);
    TRizaZive engine(nullptr, &random);
    TournamentDefinition def;
    def.name = "Simulation";
    // double maps to mode 1 and single to 0; random forwarding maps to gameSort 1; spacing takes
    // the 0 or 1 of --compact.
    def.mode = system == "double" ? 1 : 0;
    def.spacing = compact;
    def.gameSort = forwarding == "random" ? 1 : 0;
    def.byes = byes;
    // Machines are numbered from 1 and added to the engine in the same order as def.machines.
    for (int i = 1; i <= machines; ++i) {
        def.machines.push_back("Ger\xE4t " + std::to_string(i));
        engine.AddAutomat(def.machines.back());
    }
    // Players get numbers 1 to entries and a name carrying the same number.
    for (int i = 1; i <= entries; ++i) def.players.emplace_back(i, "Spieler " + std::to_string(i));

    // The tournament takes the same path as one the properties dialog creates: a definition
    // file, loaded, built and distributed.
    const auto defPath =
        std::filesystem::temp_directory_path() / ("rizazive-simulate-" + std::to_string(::getpid()) + ".dart");
    // The temporary name carries the process id, so runs at the same time use different files; it
    // is loaded only if written and removed either way.
    const bool written = WriteTournamentDefinition(def, defPath.string());
    if (written) LoadTournament(engine, defPath.string());
    std::error_code ec;
    // The error_code overload makes a failed removal silent instead of throwing.
    std::filesystem::remove(defPath, ec);
    // Loading must leave exactly one tournament; any other count is reported with the same message
    // as a failed write.
    if (!written || engine.GameCount() != 1) throw UsageError("cannot write a temporary definition file");
    engine.StartGames();
    engine.DistributeGames();

    OperatorHooks hooks;
    if (!statePath.empty()) {
        // Set only with --state; the lambda captures engine and statePath by reference, and both
        // outlive sim.
        hooks.saveState = [&] {
            if (!SaveState(engine, statePath)) throw UsageError("cannot write '" + statePath + "'");
        };
    }
    // The journal the program writes: the start with its draw, then every result.
    std::unique_ptr<Journal> journal;
    // Holds the match handed to beforeResult until afterResult runs; std::exchange clears it so
    // each result is written once.
    PGameItem entering = nullptr;
    std::function<void()> afterResult;
    if (!journalFolder.empty()) {
        journal = std::make_unique<Journal>(journalFolder);
        // The machine is ResultMachine when set, otherwise MachineName; a missing winner or loser
        // gives an empty name, and without a match only time, tournament, action and detail are
        // set.
        auto append = [&](const TGame& t, PGameItem g, const char* action, std::string detail) {
            JournalEntry e;
            e.time = engine.clock().now();
            e.tournament = t.FName;
            if (g) {
                e.match = g->Number;
                e.machine = g->ResultMachine.empty() ? g->MachineName : g->ResultMachine;
                e.winner = g->Winner ? g->Winner->Name : std::string();
                e.loser = g->Loser ? g->Loser->Name : std::string();
            }
            e.action = action;
            e.detail = std::move(detail);
            if (!journal->Append(e)) throw UsageError("cannot write the journal: " + journal->error());
        };
        // The first line is the start of tournament 0 with its draw, written before any result.
        append(*engine.Game(0), nullptr, "start", JournalDraw(*engine.Game(0)));
        hooks.beforeResult = [&](PGameItem g) { entering = g; };
        // append is copied because it is local to this block while afterResult outlives it; a
        // reference would dangle once the block ends.
        afterResult = [&, append] {
            const PGameItem g = std::exchange(entering, nullptr);
            // Nothing is written for a null match or one not finished.
            if (!g || g->State != gsFinished) return;
            append(*g->Tournament, g, "result", {});
            // When the result leaves the tournament not running, a "game end" line follows the
            // result line.
            if (!g->Tournament->FRunning) append(*g->Tournament, g, "game end", {});
        };
    }
    OperatorSimulation sim(engine, random, hooks, afterResult);
    const bool ended = sim.PlayToEnd(results);
    if (!ended) throw std::runtime_error("the simulated tournament stopped with nothing left to play");
    printJson(engineJson(engine));
    return 0;
}

}  // namespace rz::admin
