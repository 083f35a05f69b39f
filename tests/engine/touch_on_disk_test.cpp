// What a touch on a machine row leaves in the program's folder once it returns: the state file
// holds what memory holds, the byes the machines passed right after the result included, and
// the folder's journal replays to that state file. A program killed at any such moment comes
// back with what the screen showed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "engine/journal.h"
#include "engine/journal_replay.h"
#include "engine/operator_flow.h"
#include "engine/state_file.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

// The state as the reader gives it back (a running match reads as waiting).
std::string reread(const std::string& bytes, int machines) {
    TRizaZive engine;
    for (int i = 0; i < machines; ++i) engine.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
    EXPECT_TRUE(LoadStateFromBytes(engine, bytes));
    return SaveStateToBytes(engine);
}

int finishedMatches(const TGame& t) {
    int n = 0;
    for (const auto& round : t.FRounds)
        for (const auto& g : round->Games) n += g->State == gsFinished;
    return n;
}

struct ByeCase {
    const char* name;
    TournamentSetup setup;
};

void PrintTo(const ByeCase& c, std::ostream* os) { *os << c.name; }

class TouchOnDisk : public ::testing::TestWithParam<ByeCase> {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rizazive-touch-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// Every touch until the tournament has ended, the participant with the lower number winning:
// after each one the folder's state file equals memory and the journal replays to it.
TEST_P(TouchOnDisk, TheStateFileHoldsTheByesPassedAfterAResultAndTheJournalReplaysToIt) {
    const TournamentSetup& setup = GetParam().setup;
    const int machines = static_cast<int>(setup.machines.size());
    EngineFixture fx(machines);
    fx.clock.time = 46000.5;
    TGame& t = fx.start(setup);
    const std::string stateFile = (folder / "rizazive.state").string();
    Journal journal(folder.string());
    auto line = [&](PGameItem g, const char* action, std::string detail = {}) {
        JournalEntry e;
        e.time = fx.clock.now();
        e.tournament = t.FName;
        e.action = action;
        e.detail = std::move(detail);
        if (g) {
            e.match = g->Number;
            e.machine = g->ResultMachine;
            e.winner = g->Winner ? g->Winner->Name : "";
            e.loser = g->Loser ? g->Loser->Name : "";
        }
        ASSERT_TRUE(journal.Append(e)) << journal.error();
    };
    // The program writes the start line and the state file when the tournament starts.
    line(nullptr, "start", JournalDraw(t));
    ASSERT_TRUE(SaveState(*fx.engine, stateFile));

    PGameItem entering = nullptr;
    OperatorHooks hooks;
    hooks.beforeResult = [&](PGameItem g) { entering = g; };
    hooks.saveState = [&] { ASSERT_TRUE(SaveState(*fx.engine, stateFile)); };
    int byesAfterAResult = 0;
    for (int touch = 0; touch < 200 && t.FRunning; ++touch) {
        const int row = touch % machines;
        const PGameItem g = fx.engine->Automaten()[row].FActiveGame;
        const auto id = [](PPlayerItem p) { return p && p->ID > 0 ? p->ID : 1 << 30; };
        const int finishedBefore = finishedMatches(t);
        entering = nullptr;
        fx.clock.advance(60000);
        const RowTouch result = TouchMachineRow(*fx.engine, row, !g || id(g->Player1) < id(g->Player2) ? 1 : 2, hooks);
        // The lines the program journals once the touch has returned.
        if ((result == RowTouch::Recorded || result == RowTouch::Decided) && entering) {
            line(entering, "result");
            if (!t.FRunning) line(entering, "game end");
            if (finishedMatches(t) > finishedBefore + 1) ++byesAfterAResult;
        }
        SCOPED_TRACE("touch " + std::to_string(touch + 1) + " on row " + std::to_string(row + 1));
        std::string disk;
        ASSERT_TRUE(readWholeFile(stateFile, disk));
        ASSERT_TRUE(reread(disk, machines) == reread(SaveStateToBytes(*fx.engine), machines))
            << "the state file differs from memory after the touch";
        std::vector<JournalEntry> lines;
        int damaged = 0;
        ASSERT_TRUE(ReadJournal(Journal::PathOf(folder.string()), lines, damaged));
        ReplayReport report;
        std::string error;
        ASSERT_TRUE(ReplayJournal(lines, disk, machines, report, error)) << error;
        std::string differences;
        for (const auto& d : report.differences) differences += d + "\n";
        ASSERT_TRUE(report.differences.empty()) << differences;
    }
    EXPECT_FALSE(t.FRunning);
    EXPECT_GT(byesAfterAResult, 0) << "no result was followed by a bye the machine passed";
}

INSTANTIATE_TEST_SUITE_P(
    Draws, TouchOnDisk,
    ::testing::Values(ByeCase{"DoubleKnockoutOfThree", {.entries = 3, .byes = 1, .doubleKO = true}},
                      ByeCase{"SingleKnockoutOfThreeWithFiveByes", {.entries = 3, .byes = 5}},
                      ByeCase{"DoubleKnockoutOfSixOnTwoMachines",
                              {.entries = 6, .byes = 2, .doubleKO = true, .machines = {0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rz::test
