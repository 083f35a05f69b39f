/*
 * Exercises the tournament definition files: a fixed data file, a file written from a
 * TournamentDefinition, a minimal hand-written file and a missing one, each loaded into an engine
 * and checked field by field. Each test works in its own temporary directory, created before the
 * test and deleted after it. WriteTournamentDefinition and ReadTournamentDefinition are also
 * checked as a pair: the written bytes must match exactly, and reading them back must return the
 * same players, spacing and entry fee. Loading goes through LoadTournament on an EngineFixture
 * engine, which appends or replaces a TGame.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/atomic_file.h"
#include "engine/definition_file.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

class DefinitionFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the current test name both go into the directory name, so parallel
        // test processes and the separate tests in this file never share files.
        dir = fs::temp_directory_path() / ("rizazive-def-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // remove_all also runs after a failed assertion, so a failing test leaves nothing behind in
    // the temp directory.
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(DefinitionFile, AHandMadeFileIsReadFieldByField) {
    EngineFixture fx(2);
    LoadTournament(*fx.engine, std::string(RIZAZIVE_TEST_DATA_DIR) + "/definition/friday.dart");
    // Asserting the count first stops the test before FGames[0] would be read from an empty list.
    ASSERT_EQ(fx.engine->GameCount(), 1);
    TGame& t = *fx.engine->FGames[0];
    EXPECT_EQ(t.FName, "Freitagsturnier");
    EXPECT_TRUE(t.FDoubleKO);
    EXPECT_TRUE(t.FSpacing) << "without a Spacing key a double-knockout tree is compact";
    EXPECT_EQ(t.FGameSort, 1);
    EXPECT_FALSE(t.FRunning);
    EXPECT_TRUE(t.FRounds.empty());
    EXPECT_EQ(t.FMachines, (std::vector<int>{1, 0})) << "unknown machine names are skipped";
    ASSERT_EQ(t.FPlayers.size(), 5u);
    EXPECT_EQ(t.FPlayers[0]->ID, 17);
    EXPECT_EQ(t.FPlayers[0]->Name, "M\xfcller Hans");
    EXPECT_EQ(t.FPlayers[1]->ID, -1) << "a number that does not convert";
    EXPECT_EQ(t.FPlayers[4]->ID, 0);
    EXPECT_EQ(t.FPlayers[4]->Name, "Freilos");
    EXPECT_EQ(t.FEntryFee, 99000);
    EXPECT_EQ(t.FPrizePool, 995000);
    EXPECT_EQ(t.FPrizeShare, (std::array<int, 5>{60, 40, 0, 0, 0}));
}

TEST_F(DefinitionFile, WrittenKeysComeInTheProgramsOrderAndReadBack) {
    TournamentDefinition def;
    def.name = "Cup";
    def.mode = 1;
    def.spacing = 0;
    def.byes = 1;
    def.machines = {"Ger\xe4t 1"};
    def.players = {{3, "A B"}, {8, "C D"}};
    def.entryFee = "9,90";
    def.prizePool = "19,80";
    ASSERT_TRUE(WriteTournamentDefinition(def, path("Cup.dart")));
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path("Cup.dart"), bytes));
    // The expected bytes fix the section and key order, CRLF line ends and a blank line between
    // sections; Sex, GameSort, Currency and the prize shares 50/30/20/0/0 are written even though
    // the definition leaves them unset.
    EXPECT_EQ(bytes,
              "[Settings]\r\nName=Cup\r\nSex=0\r\nMode=1\r\nSpacing=0\r\nGameSort=0\r\nFreilose=1\r\n\r\n"
              "[Automaten]\r\n0=Ger\xe4t 1\r\n\r\n"
              "[Player]\r\n0=3\r\n1=8\r\n\r\n[Player_Data0]\r\nName=A B\r\n\r\n[Player_Data1]\r\nName=C D\r\n\r\n"
              "[Price]\r\nStart=9,90\r\nComplete=19,80\r\nCurrency=\x80\r\n1=50\r\n2=30\r\n3=20\r\n4=0\r\n5=0\r\n");
    TournamentDefinition back;
    ASSERT_TRUE(ReadTournamentDefinition(path("Cup.dart"), back));
    EXPECT_EQ(back.players, def.players);
    EXPECT_EQ(back.spacing, 0);
    EXPECT_EQ(back.entryFee, "9,90");
}

TEST_F(DefinitionFile, DefaultsFillWhatIsMissingAndByesAreAdded) {
    // No Mode or Spacing key and no player key 7; Start holds a word rather than a number, which
    // is expected to give an entry fee of 0.
    ASSERT_TRUE(writeFileAtomically(path("min.dart"),
                                    "[Settings]\r\nName=Min\r\nFreilose=2\r\n[Automaten]\r\n0=Ger\xe4t 1\r\n"
                                    "[Player]\r\n0=1\r\n1=2\r\n2=3\r\n3=4\r\n4=5\r\n5=6\r\n6=7\r\n8=9\r\n"
                                    "[Price]\r\nStart=zehn\r\n"));
    EngineFixture fx;
    LoadTournament(*fx.engine, path("min.dart"));
    TGame& t = *fx.engine->FGames[0];
    EXPECT_FALSE(t.FDoubleKO);
    EXPECT_FALSE(t.FSpacing);
    EXPECT_EQ(t.FPlayers.size(), 9u) << "7 participants (reading stops at the gap) and 2 byes";
    EXPECT_EQ(t.FPlayers[0]->Name, "");
    EXPECT_EQ(t.FEntryFee, 0);
    EXPECT_EQ(t.FPrizeShare, (std::array<int, 5>{50, 30, 20, 0, 0}));
    fx.engine->StartGames();
    EXPECT_EQ(t.FPlayers.size(), 10u) << "an odd count gets one more bye";
}

TEST_F(DefinitionFile, AMissingFileAddsNothingAndASameNameTournamentIsReplaced) {
    EngineFixture fx;
    LoadTournament(*fx.engine, path("none.dart"));
    EXPECT_EQ(fx.engine->GameCount(), 0);

    // Both tournaments are started first so that a machine can hold a match of the old "Cup"
    // before it is reloaded.
    TGame& old = fx.start({.name = "Cup", .entries = 8});
    fx.start({.name = "Other", .entries = 8});
    fx.engine->Automaten()[0].SelectGame(old.FindGame(2));
    ASSERT_EQ(fx.engine->Automaten()[0].FActiveGame->Tournament, &old);
    TournamentDefinition def;
    def.name = "Cup";
    def.machines = {"Ger\xe4t 1"};
    def.players = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}};
    ASSERT_TRUE(WriteTournamentDefinition(def, path("Cup.dart")));
    // Loading a definition whose name matches a loaded tournament removes the old one and appends
    // the new one at the end, so "Other" moves up to index 0.
    LoadTournament(*fx.engine, path("Cup.dart"));
    ASSERT_EQ(fx.engine->GameCount(), 2);
    EXPECT_EQ(fx.engine->FGames[0]->FName, "Other");
    EXPECT_EQ(fx.engine->FGames[0]->FIndex, 0);
    EXPECT_EQ(fx.engine->FGames[1]->FName, "Cup");
    EXPECT_EQ(fx.engine->Automaten()[0].FActiveGame, nullptr) << "no machine keeps a match of the replaced tournament";
    // Any match still queued on the machine must belong to the tournament that was not replaced.
    for (PGameItem g : fx.engine->Automaten()[0].FQueue) EXPECT_EQ(g->Tournament->FName, "Other");
}

}  // namespace
}  // namespace rz::test
