// rizazive-admin: a command-line tool for venue staff and support that reads and checks the
// program's files and plays simulated tournaments, built from the program's own libraries.

#include <cstdio>
#include <exception>
#include <iostream>

#include "admin.h"

namespace {

// Printed to stdout for --help or -h, and to stderr when there are no arguments at all.
constexpr const char* kUsage =
    "usage: rizazive-admin COMMAND ...\n"
    "  state show FILE                  tournaments of a state file as JSON\n"
    "  definition show FILE             the tournament a .dart file defines, as JSON\n"
    "  settings show FILE               every setting of a settings document, as JSON\n"
    "  lang show FILE [N]               the text table (or text N) and the dialog sections\n"
    "  container list FILE              entries of a resource container\n"
    "  container extract FILE NAME OUT  write one entry to OUT\n"
    "  container pack OUT FILE...       pack files into a new container\n"
    "  stats show [--database FILE]     statistics rows with the players' names, as JSON (read-only)\n"
    "  check FOLDER                     check every file of a program folder, one line each\n"
    "  journal show [--date D] [FOLDER] the evening's journal (or that of day D) as JSON\n"
    "  journal replay FOLDER            the state file and the kept ended tournaments rebuilt from the\n"
    "                                   journal; one line per difference\n"
    "  simulate [--entries N] [--byes B] [--system single|double] [--forwarding fixed|random]\n"
    "           [--compact 0|1] [--machines K] [--seed S] [--results R] [--state FILE]\n"
    "           [--journal FOLDER]      (writes FOLDER/journal.csv as the program does)\n";

}  // namespace

// Exit status is whatever the command returns, 2 for a missing command or any exception (usage
// errors included), and 0 for help.
int main(int argc, char** argv) {
    using namespace rz::admin;
    // argv[0], the program's own name, is left out.
    Args args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    // Dropping the command name leaves each command's own subcommand at args[0], where requireShow
    // and the other commands look for it.
    args.erase(args.begin());
    try {
        if (command == "state") return stateCommand(args);
        if (command == "definition") return definitionCommand(args);
        if (command == "settings") return settingsCommand(args);
        if (command == "lang") return langCommand(args);
        if (command == "container") return containerCommand(args);
        if (command == "simulate") return simulateCommand(args);
        if (command == "stats") return statsCommand(args);
        if (command == "check") return checkCommand(args);
        if (command == "journal") return journalCommand(args);
        // Thrown into the same catch as the commands' errors, so it gets the common prefix and
        // status 2.
        throw UsageError("unknown command '" + command + "' (try --help)");
    } catch (const std::exception& e) {
        std::cerr << "rizazive-admin: " << e.what() << '\n';
        return 2;
    }
}
