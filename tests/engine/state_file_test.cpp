/*
 * Checks the binary state file that saves and restores running tournaments: first the typed tag
 * stream TzvFileStream on its own, then whole engines through SaveState, LoadState and their byte
 * variants. Saved engines are reloaded into fresh EngineFixture engines and compared in one of
 * three ways: by text descriptions, by the bytes of a second save, or field by field against a
 * golden file. A hand-built file of three tournaments, with one chosen damage in the middle one,
 * shows that a bad or cut-off block is dropped whole while the blocks around it still load and get
 * queued on the machines. Tags and values in the byte strings are little-endian.
 */
#include "engine/state_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/random.h"
#include "engine/simulation.h"
#include "engine/zv_file_stream.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

// Builds a path in the state subfolder of the directory named by the RIZAZIVE_TEST_DATA_DIR macro.
std::string dataFile(const std::string& name) { return std::string(RIZAZIVE_TEST_DATA_DIR) + "/state/" + name; }

// A failed read marks the test failed without aborting it, names the path, and hands back the
// string as readWholeFile left it.
std::string readFile(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile(path, bytes)) << path;
    return bytes;
}

// A scratch directory that exists for the object's lifetime and is removed with all its contents
// on destruction.
class TempDir {
public:
    TempDir() {
        // The process id plus a per-process counter keeps names apart when one test makes several
        // TempDirs, for example suffixes _0 then _1. A leftover directory of the same name is
        // removed first.
        path_ = fs::temp_directory_path() / ("rz_state_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
    // Shared by all instances; being inline static, it needs no definition outside the class.
    static inline int counter_ = 0;
};

// Tournament names in engine order, used to check which tournaments a load kept.
std::vector<std::string> names(const TRizaZive& engine) {
    std::vector<std::string> out;
    for (auto& t : engine.FGames) out.push_back(t->FName);
    return out;
}

// ---------------------------------------------------------------- the typed stream

TEST(ZvFileStream, WriteHelpersProduceTheDocumentedLittleEndianBytes) {
    // Each case writes through one helper into an empty stream and compares the stream's bytes
    // exactly.
    struct Case {
        const char* what;
        void (*write)(TzvFileStream&);
        std::string bytes;
    };
    // Tag and value bytes are little-endian. WriteTagWord with 0x12345 keeps 0x2345 and writes 04
    // E0 45 23. -2 as a four-byte integer is FE FF FF FF. A string is a length byte followed by
    // the text, and an empty string writes not even its tag.
    const Case cases[] = {
        {"tag", [](TzvFileStream& s) { s.WriteTag(0xF0FE); }, std::string("\xFE\xF0", 2)},
        {"string", [](TzvFileStream& s) { s.WriteTagString(0xD002, "Ab"); }, std::string("\x02\xD0\x02" "Ab", 5)},
        {"empty string writes nothing", [](TzvFileStream& s) { s.WriteTagString(0xD002, ""); }, std::string()},
        {"word keeps the low 16 bits", [](TzvFileStream& s) { s.WriteTagWord(0xE004, 0x12345); },
         std::string("\x04\xE0\x45\x23", 4)},
        {"integer", [](TzvFileStream& s) { s.WriteTagInteger(0xD006, -2); }, std::string("\x06\xD0\xFE\xFF\xFF\xFF", 6)},
        {"single bit for bit", [](TzvFileStream& s) { s.WriteTagSingle(0xE005, 1.0f); },
         std::string("\x05\xE0\x00\x00\x80\x3F", 6)},
        {"boolean", [](TzvFileStream& s) { s.WriteTagBoolean(0xF006, true); }, std::string("\x06\xF0\x01", 3)},
        {"int64", [](TzvFileStream& s) { s.WriteTagInt64(0xF007, 50000); },
         std::string("\x07\xF0\x50\xC3\x00\x00\x00\x00\x00\x00", 10)},
    };
    for (const Case& c : cases) {
        TzvFileStream s;
        c.write(s);
        EXPECT_EQ(s.Bytes(), c.bytes) << c.what;
    }
}

// A 304-byte string has only a one-byte length, so just the first 255 bytes go out. The word read
// after it shows that the length byte and the data agree, and that no cut-off tail is misread as
// the next tag.
TEST(ZvFileStream, LongStringIsCutAt255BytesAndTheNextValueStaysIntact) {
    TzvFileStream w;
    const std::string longText(300, 'x');
    w.WriteTagString(0xF001, longText + "tail");
    w.WriteTagWord(0xF012, 2);
    // The reader stream is built over the writer's bytes.
    TzvFileStream r(w.Bytes());
    EXPECT_EQ(r.ReadTag(), 0xF001);
    EXPECT_EQ(r.ReadString(), std::string(255, 'x'));
    EXPECT_EQ(r.ReadTag(), 0xF012);
    EXPECT_EQ(r.ReadWord(), 2);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.Failed());
}

// Each input is shorter than the value it must hold: one byte for a two-byte word, three for an
// integer, two for a single, seven for an int64, a length of 5 with only three bytes after it, and
// nothing for a boolean.
TEST(ZvFileStream, ReadsPastTheEndYieldZeroAndReportFailure) {
    struct Case {
        const char* what;
        std::string bytes;
        bool (*readIsZero)(TzvFileStream&);
    };
    const Case cases[] = {
        {"word", std::string("\x01", 1), [](TzvFileStream& s) { return s.ReadWord() == 0; }},
        {"integer", std::string("\x01\x02\x03", 3), [](TzvFileStream& s) { return s.ReadInteger() == 0; }},
        {"single", std::string("\x01\x02", 2), [](TzvFileStream& s) { return s.ReadSingle() == 0.0f; }},
        {"int64", std::string("\x01\x02\x03\x04\x05\x06\x07", 7), [](TzvFileStream& s) { return s.ReadInt64() == 0; }},
        {"string longer than the rest", std::string("\x05" "abc", 4), [](TzvFileStream& s) { return s.ReadString().empty(); }},
        {"boolean at the end", std::string(), [](TzvFileStream& s) { return !s.ReadBoolean(); }},
    };
    // After a short read the stream must return zero, mark itself failed and sit at its end, so a
    // run of reads can be checked once with Failed afterwards.
    for (const Case& c : cases) {
        TzvFileStream s(c.bytes);
        EXPECT_TRUE(c.readIsZero(s)) << c.what;
        EXPECT_TRUE(s.Failed()) << c.what;
        EXPECT_TRUE(s.AtEnd()) << c.what;
    }
}

// ---------------------------------------------------------------- the golden file

TEST(StateFile, GoldenFileIsReadFieldByField) {
    // Two machines; the golden tournament's machine list {1} refers to the second one.
    EngineFixture fx(2);
    ASSERT_TRUE(LoadState(*fx.engine, dataFile("golden_single.state")));
    ASSERT_EQ(fx.engine->GameCount(), 1);
    const TGame& t = *fx.engine->FGames[0];
    EXPECT_EQ(t.FName, "Golden Cup");
    EXPECT_EQ(t.FSex, 1);
    EXPECT_EQ(t.FCurrentRound, 1);
    EXPECT_TRUE(t.FRunning);
    EXPECT_EQ(t.FIndex, 0);
    EXPECT_FALSE(t.FDoubleKO);
    EXPECT_EQ(t.FEntryFee, 50000);
    EXPECT_EQ(t.FPrizePool, 1000000);
    EXPECT_EQ(t.FPrizeShare, (std::array<int, 5>{60, 40, 0, 0, 0}));
    EXPECT_EQ(t.FMachines, std::vector<int>{1});

    // The fourth entry has ID 0, the ID that bye entries carry in the bye test below.
    ASSERT_EQ(t.FPlayers.size(), 4u);
    EXPECT_EQ(t.FPlayers[0]->ID, 7);
    EXPECT_EQ(t.FPlayers[0]->Name, "Meier Hans");
    EXPECT_EQ(t.FPlayers[0]->Points, 5);
    EXPECT_EQ(t.FPlayers[0]->Wins, 1);
    // Names are single-byte text, so \xFC is compared as one byte, not as UTF-8.
    EXPECT_EQ(t.FPlayers[1]->Name, "M\xFCller Eva");
    EXPECT_EQ(t.FPlayers[1]->Losses, 1);
    EXPECT_EQ(t.FPlayers[3]->ID, 0);

    ASSERT_EQ(t.FRounds.size(), 2u);
    EXPECT_EQ(t.FRounds[0]->Number, 1);
    EXPECT_EQ(numbers(*t.FRounds[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(numbers(*t.FRounds[1]), (std::vector<int>{3}));

    const TGameItem& m1 = *t.FRounds[0]->Games[0];
    const TGameItem& m2 = *t.FRounds[0]->Games[1];
    const TGameItem& fin = *t.FRounds[1]->Games[0];
    // Sides are restored as pointers into the tournament's own entry list, so identity is checked,
    // not just equal names.
    EXPECT_EQ(m1.Player1, t.FPlayers[0].get());
    EXPECT_EQ(m1.Player2, t.FPlayers[1].get());
    EXPECT_EQ(m1.State, gsFinished);
    EXPECT_EQ(m1.Duration, 95000);
    EXPECT_EQ(m1.Winner, t.FPlayers[0].get()) << "the successor shows who won";
    EXPECT_EQ(m1.Loser, t.FPlayers[1].get());
    EXPECT_EQ(m1.NextGame, &fin);
    EXPECT_EQ(m2.State, gsWaiting) << "a running match comes back waiting";
    EXPECT_EQ(m2.Player2, t.FPlayers[3].get());
    EXPECT_FLOAT_EQ(m2.Y, 70.0f);
    EXPECT_FLOAT_EQ(m2.TargetY, 70.0f);
    EXPECT_EQ(m2.MachineName, "Ger\xE4t 2");
    EXPECT_TRUE(fin.Final);
    EXPECT_EQ(fin.Kind, gkFinal);
    EXPECT_EQ(fin.Caption, "FINALE");
    EXPECT_EQ(fin.Player1, t.FPlayers[0].get());
    EXPECT_EQ(fin.Player2, nullptr);
    EXPECT_EQ(fin.NextGame, nullptr);
    // The final has two feeders and one of them is done, which fits match 1 being decided while
    // match 2 is still open.
    EXPECT_EQ(fin.Feeders, 2);
    EXPECT_EQ(fin.FeedersDone, 1);

    // Queues are rebuilt and no machine plays yet.
    EXPECT_EQ(fx.engine->Automaten()[1].FQueue.size(), 3u);
    // Only the second machine is in the tournament's list, so the first gets no queue.
    EXPECT_EQ(fx.engine->Automaten()[0].FQueue.size(), 0u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(fx.engine->Automaten()[i].FActiveGame, nullptr);

    // Written back unchanged, byte for byte, but for the running match that waits now and the
    // winner's side the file keeps now for the decided match 1 (written last, before the
    // tournament's end): the marker "WINS" and side 1, each under the tag readers skip.
    std::string expected = readFile(dataFile("golden_single.state"));
    // Tag 0xE00A followed by the value 2, as the golden file stores the running match's state. The
    // test turns that value into 0, the state a save of the restored, now waiting match writes.
    const std::string running("\x0A\xE0\x02\x00", 4);
    const std::size_t at = expected.find(running);
    ASSERT_NE(at, std::string::npos);
    // Only the low byte of the little-endian value changes, so the file keeps its length.
    expected[at + 2] = '\0';
    // The file must end with 0xE0FE and then 0xF0FE, the closing tags of the last match and of the
    // tournament, so the inserted values land inside the last match block.
    ASSERT_TRUE(expected.ends_with(std::string("\xFE\xE0\xFE\xF0", 4)));
    expected.insert(expected.size() - 4, std::string("\xFF\xEFWINS\xFF\xEF\x01\x00\x00\x00", 12));
    // EXPECT_TRUE on == reports a mismatch without dumping the binary strings.
    EXPECT_TRUE(SaveStateToBytes(*fx.engine) == expected);
    EXPECT_EQ(t.FFirstLoser, nullptr) << "a file from before the first loser was kept has none";
}

// ---------------------------------------------------------------- round trip

// Everything the state file carries (and what follows from it), as comparable text.
std::vector<std::string> describeEngine(const TRizaZive& engine, bool runningIsWaiting) {
    // One line per tournament, machine, entry, round and match, then one per machine queue, all in
    // container order, so two engines compare line by line.
    std::vector<std::string> out;
    // An entry prints as ID:Name and an empty side as "-", so sides of two separate engines can be
    // compared.
    auto id = [](PPlayerItem p) { return p ? std::to_string(p->ID) + ":" + p->Name : std::string("-"); };
    for (auto& t : engine.FGames) {
        out.push_back("T " + t->FName + " " + std::to_string(t->FIndex) + " " + std::to_string(t->FCurrentRound) + " " +
                      std::to_string(t->FDoubleKO) + std::to_string(t->FSpacing) + std::to_string(t->FGameSort) + " " +
                      std::to_string(t->FSex) + " " + std::to_string(t->FEntryFee) + " " + std::to_string(t->FPrizePool));
        for (int m : t->FMachines) out.push_back("M " + std::to_string(m));
        for (auto& p : t->FPlayers)
            out.push_back("E " + id(p.get()) + " " + std::to_string(p->Points) + "/" + std::to_string(p->Wins) + "/" +
                          std::to_string(p->Losses));
        for (auto& round : t->FRounds) {
            out.push_back("R " + std::to_string(round->Number));
            for (auto& g : round->Games) {
                int state = g->State;
                // With runningIsWaiting set, the source's running matches print as waiting, the
                // state a restore gives them. The restored engine is described with false, so a
                // running match left there would show as a difference.
                if (runningIsWaiting && state == gsRunning) state = gsWaiting;
                out.push_back("G " + std::to_string(g->Number) + " " + id(g->Player1) + " " + id(g->Player2) + " s" +
                              std::to_string(state) + " r" + std::to_string(g->Round) + " n" +
                              std::to_string(numberOf(g->NextGame)) + " l" + std::to_string(numberOf(g->LoserGame)) +
                              " k" + std::to_string(g->Kind) + " " + g->Caption + "|" + g->PlaceText + "|" +
                              g->PlaceName + "|" + g->PlaceLabel + " v" + std::to_string(g->Visible) + " f" +
                              std::to_string(g->Final) + " m" + std::to_string(g->MachineSlot) + g->MachineName +
                              " d" + std::to_string(g->Duration) + " " + std::to_string(g->TargetX) + "," +
                              std::to_string(g->TargetY) + "," + std::to_string(g->TargetAlpha) + "," +
                              std::to_string(g->TargetDetail) + " q" + std::to_string(g->QueueKey) + " fd" +
                              std::to_string(g->Feeders) + "/" + std::to_string(g->FeedersDone));
            }
        }
    }
    // The const_cast allows Automaten() to be called on the const reference; the queues are only
    // read.
    auto& machines = const_cast<TRizaZive&>(engine).Automaten();
    for (int i = 0; i < machines.Count(); ++i) {
        std::string q = "Q" + std::to_string(i);
        // Queue entries print as tournament name and match number, so the order in which each
        // machine will play its matches is compared too.
        for (PGameItem g : machines[i].FQueue) q += " " + g->Tournament->FName + "#" + std::to_string(g->Number);
        out.push_back(q);
    }
    return out;
}

// Two tournaments sharing machines, played part-way by the operator simulation.
struct PlayedVenue {
    // The two tournaments share machine 1, and the simulation stops once 14 results are in, which
    // leaves matches on the machines.
    explicit PlayedVenue(std::uint64_t seed) : random(seed), fx(3, &random) {
        fx.start({.name = "Einzel", .entries = 9, .byes = 3, .machines = {0, 1}});
        fx.start({.name = "Doppel", .entries = 12, .byes = 4, .doubleKO = true, .gameSort = 1, .machines = {1, 2}});
        OperatorSimulation{*fx.engine, random}.PlayToEnd(14);
        // Standings texts are only set at the end; give one match some, to see they travel.
        TGameItem& g = *fx.engine->FGames[0]->FRounds[0]->Games[0];
        g.PlaceText = "1.";
        g.PlaceName = "Spieler 1";
        g.PlaceLabel = "1";
    }
    // Must stay declared before fx: members are built in declaration order, and fx is given
    // &random during its construction.
    SeededRandom random;
    EngineFixture fx;
};

TEST(StateFile, RoundTripRestoresTournamentsWithRunningMatchesWaiting) {
    // Three seeds give three differently played venues.
    for (std::uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayedVenue venue(seed);
        TRizaZive& source = *venue.fx.engine;
        // Counts the matches on machines, so the test really exercises the rule that running
        // matches come back waiting.
        int running = 0;
        for (auto& t : source.FGames)
            for (auto& round : t->FRounds)
                for (auto& g : round->Games) running += g->State == gsRunning;
        ASSERT_GT(running, 0) << "the fixture should leave matches on the machines";

        TempDir dir;
        const std::string file = dir.file(kStateFileName);
        // The file on disk must equal the in-memory serialization byte for byte.
        ASSERT_TRUE(SaveState(source, file));
        EXPECT_TRUE(readFile(file) == SaveStateToBytes(source));

        EngineFixture restored(3);
        ASSERT_TRUE(LoadState(*restored.engine, file));
        // Redistributing rebuilds the source's queues the way a load does, so the queue lines
        // compare equal. It runs after the save, so the saved bytes come from the untouched
        // engine.
        source.DistributeGames();  // the queues as a fresh distribution builds them
        const auto want = describeEngine(source, true);
        const auto got = describeEngine(*restored.engine, false);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
        // A load puts no match on any machine.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(restored.engine->Automaten()[i].FActiveGame, nullptr);

        // A restored engine saves what it restores; and the restored tournaments can be finished.
        const std::string again = SaveStateToBytes(*restored.engine);
        EngineFixture third(3);
        ASSERT_TRUE(LoadStateFromBytes(*third.engine, again));
        EXPECT_TRUE(SaveStateToBytes(*third.engine) == again);
        SeededRandom more(seed + 100);
        // Without a limit, PlayToEnd must finish every restored tournament, which shows the
        // rebuilt brackets and queues can be played.
        EXPECT_TRUE(OperatorSimulation(*restored.engine, more).PlayToEnd());
        for (auto& t : restored.engine->FGames) EXPECT_FALSE(t->FRunning) << t->FName;
    }
}

// Every entry count from 5 to 40, in both bracket types and both game sorts, only started, must
// come back with the same number of matches.
TEST(StateFile, EveryBracketShapeIsRestoredWhole) {
    for (bool doubleKO : {false, true})
        for (int entries = 5; entries <= 40; ++entries)
            for (int gameSort : {0, 1}) {
                SCOPED_TRACE(std::to_string(entries) + (doubleKO ? " double" : " single") + " sort " +
                             std::to_string(gameSort));
                // Seeded by the entry count, so each shape's draw repeats.
                SeededRandom random(static_cast<std::uint64_t>(entries));
                EngineFixture fx(2, &random);
                TGame& t = fx.start({.entries = entries, .doubleKO = doubleKO, .gameSort = gameSort, .machines = {0, 1}});
                EngineFixture restored(2);
                ASSERT_TRUE(LoadStateFromBytes(*restored.engine, SaveStateToBytes(*fx.engine)));
                ASSERT_EQ(restored.engine->GameCount(), 1);
                EXPECT_EQ(restored.engine->FGames[0]->GameCount(), t.GameCount());
            }
}

// The file keeps no winner per match; the restore reads it from where the players went. In a
// double knockout the winners' final's two players can meet again in the final, so who went on
// is no proof there: who went down to the losers' side is. Checked after every result.
TEST(StateFile, RestoredWinnersAreThoseEntered) {
    for (int entries : {4, 5, 6, 8, 11, 16})
        for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(std::to_string(entries) + " entries, seed " + std::to_string(seed));
            SeededRandom random(seed);
            EngineFixture fx(1, &random);
            TGame& t = fx.start({.entries = entries, .doubleKO = true, .machines = {0}});
            SeededRandom touches(seed + 50);
            OperatorSimulation play(*fx.engine, touches);
            // Plays one result at a time and saves, reloads and compares after each. The loop
            // stops when the tournament ends or the simulation cannot go on, so the state after
            // the tournament has ended is not compared.
            while (t.FRunning && play.PlayToEnd(play.results + 1) && t.FRunning) {
                EngineFixture restored(1);
                // A fresh one-machine engine, so nothing carries over from the played engine.
                ASSERT_TRUE(LoadStateFromBytes(*restored.engine, SaveStateToBytes(*fx.engine)));
                const TGame& back = *restored.engine->FGames[0];
                for (std::size_t r = 0; r < t.FRounds.size(); ++r)
                    for (std::size_t i = 0; i < t.FRounds[r]->Games.size(); ++i) {
                        const TGameItem& g = *t.FRounds[r]->Games[i];
                        const TGameItem& b = *back.FRounds[r]->Games[i];
                        // Compares only finished matches where both engines name a winner. This
                        // test checks that any winner the restore gives is the right one; the next
                        // test checks that a winner is given at all.
                        if (g.State != gsFinished || !b.Winner || !g.Winner) continue;
                        EXPECT_EQ(b.Winner->Name, g.Winner->Name) << "match " << g.Number << " after "
                                                              << play.results << " results";
                    }
            }
        }
}

// The file also keeps the tournament's first loser (the last place at the end) and each decided
// match's winner, which no successor shows for the final and the third-place match: played on
// two machines, the final may be decided while the third-place match is still open. Checked
// after every result.
TEST(StateFile, TheFirstLoserAndEveryWinnerComeBack) {
    for (bool doubleKO : {false, true})
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(std::string(doubleKO ? "double" : "single") + ", seed " + std::to_string(seed));
            SeededRandom random(seed);
            EngineFixture fx(2, &random);
            // 8, 9 or 10 entries, depending on the seed.
            TGame& t = fx.start({.entries = 8 + static_cast<int>(seed % 3), .doubleKO = doubleKO, .machines = {0, 1}});
            SeededRandom touches(seed + 50);
            OperatorSimulation play(*fx.engine, touches);
            while (t.FRunning && play.PlayToEnd(play.results + 1) && t.FRunning) {
                EngineFixture restored(2);
                ASSERT_TRUE(LoadStateFromBytes(*restored.engine, SaveStateToBytes(*fx.engine)));
                const TGame& back = *restored.engine->FGames[0];
                // The first loser must be present in both engines or in neither; if present, both
                // must name the same entry ID.
                ASSERT_EQ(back.FFirstLoser != nullptr, t.FFirstLoser != nullptr) << play.results << " results";
                if (t.FFirstLoser) EXPECT_EQ(back.FFirstLoser->ID, t.FFirstLoser->ID);
                for (std::size_t r = 0; r < t.FRounds.size(); ++r)
                    for (std::size_t i = 0; i < t.FRounds[r]->Games.size(); ++i) {
                        const TGameItem& g = *t.FRounds[r]->Games[i];
                        const TGameItem& b = *back.FRounds[r]->Games[i];
                        if (g.State != gsFinished || !g.Winner) continue;
                        // Every finished match must get its winner back here, including the final
                        // and the third-place match, which have no successor to show who won.
                        ASSERT_NE(b.Winner, nullptr) << "match " << g.Number << " after " << play.results << " results";
                        EXPECT_EQ(b.Winner->Name, g.Winner->Name) << "match " << g.Number;
                    }
            }
        }
}

// Saving must be deterministic: two saves of an unchanged engine give equal bytes.
TEST(StateFile, SavingTwiceGivesIdenticalBytes) {
    PlayedVenue venue(3);
    EXPECT_TRUE(SaveStateToBytes(*venue.fx.engine) == SaveStateToBytes(*venue.fx.engine));
}

// "Neu" is only added, "Fertig" is played to its end, and only "Laeuft" is still running at the
// save.
TEST(StateFile, OnlyRunningTournamentsAreWritten) {
    EngineFixture fx(2);
    fx.start({.name = "Fertig", .entries = 5, .machines = {0}});
    fx.start({.name = "Laeuft", .entries = 6, .machines = {1}, .firstId = 11});
    fx.add({.name = "Neu", .entries = 5, .machines = {0}, .firstId = 21});  // not built yet
    // End the first tournament only: touch its machine's row, always for a real side.
    for (int guard = 0; fx.engine->FGames[0]->FRunning && guard < 100; ++guard) {
        PGameItem g = fx.engine->Automaten()[0].FActiveGame;
        TouchMachineRow(*fx.engine, 0, g && g->Player1 && g->Player1->ID > 0 ? 1 : 2);
    }
    ASSERT_FALSE(fx.engine->FGames[0]->FRunning);

    EngineFixture restored(2);
    ASSERT_TRUE(LoadStateFromBytes(*restored.engine, SaveStateToBytes(*fx.engine)));
    EXPECT_EQ(names(*restored.engine), std::vector<std::string>{"Laeuft"});
    // The one kept tournament is renumbered to index 0, though it was the second in the saved
    // engine.
    EXPECT_EQ(restored.engine->FGames[0]->FIndex, 0);
}

// The engine already holds a started tournament; a failed load leaves it with no tournaments and
// an empty queue.
TEST(StateFile, MissingFileLeavesNoTournaments) {
    EngineFixture fx(1);
    fx.start({.entries = 5});
    TempDir dir;
    EXPECT_FALSE(LoadState(*fx.engine, dir.file("nothing.state")));
    EXPECT_EQ(fx.engine->GameCount(), 0);
    EXPECT_EQ(fx.engine->Automaten()[0].FQueue.size(), 0u);
}

// Long names get the same 255-byte cut as any string. Equal entry and match counts show the cut
// does not shift the fields that follow.
TEST(StateFile, LongNamesAreCutAt255BytesAndTheRestOfTheFileSurvives) {
    EngineFixture fx(1);
    TGame& t = fx.start({.name = std::string(300, 'T'), .entries = 6});
    // 256 'N's plus "ame": the cut keeps 255 'N's and drops the rest.
    t.FPlayers[2]->Name = std::string(256, 'N') + "ame";
    EngineFixture restored(1);
    ASSERT_TRUE(LoadStateFromBytes(*restored.engine, SaveStateToBytes(*fx.engine)));
    ASSERT_EQ(restored.engine->GameCount(), 1);
    const TGame& back = *restored.engine->FGames[0];
    EXPECT_EQ(back.FName, std::string(255, 'T'));
    EXPECT_EQ(back.FPlayers[2]->Name, std::string(255, 'N'));
    EXPECT_EQ(back.FPlayers.size(), t.FPlayers.size());
    EXPECT_EQ(back.GameCount(), t.GameCount());
}

// 5 entries with 3 byes fill 8 first-round slots.
TEST(StateFile, RestoredByesShareOneEntryAndALateParticipantTakesOneSlot) {
    EngineFixture fx(1);
    fx.start({.entries = 5, .byes = 3});  // 8 slots, three of them byes
    EngineFixture restored(1);
    ASSERT_TRUE(LoadStateFromBytes(*restored.engine, SaveStateToBytes(*fx.engine)));
    TGame& t = *restored.engine->FGames[0];
    std::set<PPlayerItem> byeEntries;
    int byeSlots = 0;
    // Collects the round-1 bye sides (ID 0) by pointer, to show that the three slots share one
    // entry object.
    for (auto& g : t.FRounds[0]->Games)
        for (PPlayerItem p : {g->Player1, g->Player2})
            if (p && p->ID == 0) {
                byeEntries.insert(p);
                ++byeSlots;
            }
    ASSERT_EQ(byeSlots, 3);
    EXPECT_EQ(byeEntries.size(), 1u);

    // FillByeSlot must put the new participant into exactly one open bye slot, even though every
    // bye points at one shared entry; the open count then drops by one.
    const int openBefore = t.CountOpenByes();
    t.FillByeSlot(99, "Neu Spieler");
    int slotsOf99 = 0;
    for (auto& round : t.FRounds)
        for (auto& g : round->Games)
            for (PPlayerItem p : {g->Player1, g->Player2}) slotsOf99 += p && p->ID == 99;
    EXPECT_EQ(slotsOf99, 1);
    EXPECT_EQ(t.CountOpenByes(), openBefore - 1);
}

// ---------------------------------------------------------------- damaged files

enum class Damage {
    // None leaves the tournament whole; each other value spoils one thing in the middle tournament
    // that writeTournament builds.
    None,
    RoundBeyondAnnounced,
    RoundZero,
    MatchInTwoRounds,
    SuccessorUnresolved,
    SideWithoutEntry,
    AbsurdRoundCount,
    SecondRoundCount,
    RepeatedNumber,
    MachineSlotOutside,
    NoMachines,
    MatchNotClosed,
    TournamentNotClosed,
    StateOutOfRange,
    ThreeFeeders,
};

// A small single-knockout tournament of four entries written value by value:
// matches 1 and 2 in round 1 feed the final 3 in round 2.
void writeTournament(TzvFileStream& s, const std::string& name, Damage damage) {
    // Each block opens with its tag and closes with a matching closing tag: 0xF000 and 0xF0FE for
    // the tournament, 0xD000 and 0xD0FE for each entry, 0xF004 and 0xE0FE for each match.
    s.WriteTag(0xF000);
    s.WriteTagString(0xF001, name);
    s.WriteTagWord(0xF002, 3);
    s.WriteTagWord(0xF003, 1);
    // A round count of 2 fits a four-entry knockout. AbsurdRoundCount writes 60000 instead, and
    // SecondRoundCount repeats the tag.
    s.WriteTagWord(0xF005, damage == Damage::AbsurdRoundCount ? 60000 : 2);
    if (damage == Damage::SecondRoundCount) s.WriteTagWord(0xF005, 2);
    // One machine, 0; NoMachines leaves the list out entirely.
    if (damage != Damage::NoMachines) s.WriteTagWord(0xF00E, 0);
    for (int id = 1; id <= 4; ++id) {
        s.WriteTag(0xD000);
        s.WriteTagWord(0xD001, id);
        s.WriteTagString(0xD002, "Spieler " + std::to_string(id));
        s.WriteTag(0xD0FE);
    }
    struct M {
        int number, round, p1, p2, next;
    };
    // The final comes first, with no sides and no successor; matches 2 and 1 name it as their
    // successor. A side of 0 is left out of the file.
    const M matches[] = {{3, 2, 0, 0, 0}, {2, 1, 3, 4, 3}, {1, 1, 1, 2, 3}};
    for (const M& m : matches) {
        s.WriteTag(0xF004);
        s.WriteTagBoolean(0xE000, true);
        // SideWithoutEntry points match 1's first side at ID 77, which no entry has.
        if (m.p1) s.WriteTagWord(0xE001, damage == Damage::SideWithoutEntry && m.number == 1 ? 77 : m.p1);
        if (m.p2) s.WriteTagWord(0xE002, m.p2);
        // MachineSlotOutside gives match 2 slot 1, though only one machine is listed.
        s.WriteTagWord(0xE003, damage == Damage::MachineSlotOutside && m.number == 2 ? 1 : 0);
        // RepeatedNumber gives match 1 the number 2, which match 2 already uses.
        s.WriteTagWord(0xE004, damage == Damage::RepeatedNumber && m.number == 1 ? 2 : m.number);
        int round = m.round;
        if (m.number == 2 && damage == Damage::RoundBeyondAnnounced) round = 3;
        if (m.number == 2 && damage == Damage::RoundZero) round = 0;
        // The round tag; MatchInTwoRounds writes it a second time for match 2, with round 2.
        s.WriteTagWord(0xE009, round);
        if (m.number == 2 && damage == Damage::MatchInTwoRounds) s.WriteTagWord(0xE009, 2);
        // Every match is written with state 0, except that StateOutOfRange writes 7 for match 1.
        s.WriteTagWord(0xE00A, damage == Damage::StateOutOfRange && m.number == 1 ? 7 : 0);
        // SuccessorUnresolved points match 2 at number 9, which no match has.
        if (m.next) s.WriteTagWord(0xE00B, damage == Damage::SuccessorUnresolved && m.number == 2 ? 9 : m.next);
        // ThreeFeeders claims 3 feeders for match 1, a first-round match.
        if (damage == Damage::ThreeFeeders && m.number == 1) s.WriteTagWord(0xE00C, 3);
        s.WriteTagBoolean(0xE00E, m.number == 3);
        // MatchNotClosed leaves out match 1's closing tag, so the next match tag or the
        // tournament's closing tag comes inside an open match.
        if (!(damage == Damage::MatchNotClosed && m.number == 1)) s.WriteTag(0xE0FE);
    }
    if (damage != Damage::TournamentNotClosed) s.WriteTag(0xF0FE);
}

// The damage goes only into the second tournament, so a test can see the first kept, the second
// dropped and the third still read after it.
std::string venueFile(Damage middle) {
    TzvFileStream s;
    s.WriteTagString(0xFFFF, kStateHeader);
    writeTournament(s, "Erster", Damage::None);
    writeTournament(s, "Zweiter", middle);
    writeTournament(s, "Dritter", Damage::None);
    return s.Bytes();
}

// Every match sits in exactly one round of its tournament, which is the one it names.
void expectConsistent(const TRizaZive& engine) {
    // Also checks that each match points back at its own tournament and that none is left running.
    for (auto& t : engine.FGames) {
        std::set<const TGameItem*> seen;
        for (std::size_t r = 0; r < t->FRounds.size(); ++r)
            for (auto& g : t->FRounds[r]->Games) {
                // insert returns false in .second when the match was already seen in an earlier
                // round.
                EXPECT_TRUE(seen.insert(g.get()).second) << t->FName << " match " << g->Number << " in two rounds";
                EXPECT_EQ(g->Round, t->FRounds[r]->Number);
                EXPECT_EQ(g->Tournament, t.get());
                EXPECT_NE(g->State, gsRunning);
            }
    }
}

TEST(StateFile, DamagedTournamentBlockIsDroppedWholeAndTheOthersStay) {
    struct Case {
        const char* what;
        Damage damage;
    };
    const Case cases[] = {
        {"round number beyond the announced rounds", Damage::RoundBeyondAnnounced},
        {"round number 0", Damage::RoundZero},
        {"one match given two rounds", Damage::MatchInTwoRounds},
        {"successor that does not resolve", Damage::SuccessorUnresolved},
        {"side pointing at no entry", Damage::SideWithoutEntry},
        {"absurd round count", Damage::AbsurdRoundCount},
        {"round count given twice", Damage::SecondRoundCount},
        {"two matches with one number", Damage::RepeatedNumber},
        {"machine slot outside the machines", Damage::MachineSlotOutside},
        {"no machines", Damage::NoMachines},
        {"match block not closed", Damage::MatchNotClosed},
        {"tournament block not closed", Damage::TournamentNotClosed},
        {"unknown match state", Damage::StateOutOfRange},
        {"a match fed by three", Damage::ThreeFeeders},
    };
    {
        EngineFixture fx(2);
        // Undamaged, all three tournaments load.
        ASSERT_TRUE(LoadStateFromBytes(*fx.engine, venueFile(Damage::None)));
        EXPECT_EQ(names(*fx.engine), (std::vector<std::string>{"Erster", "Zweiter", "Dritter"}));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture fx(2);
        // The load reports failure for any damage, yet the two good tournaments around it are
        // kept.
        EXPECT_FALSE(LoadStateFromBytes(*fx.engine, venueFile(c.damage)));
        EXPECT_EQ(names(*fx.engine), (std::vector<std::string>{"Erster", "Dritter"}));
        // Indices are renumbered to 0 and 1 once the damaged tournament is dropped.
        for (int i = 0; i < fx.engine->GameCount(); ++i) EXPECT_EQ(fx.engine->FGames[static_cast<std::size_t>(i)]->FIndex, i);
        expectConsistent(*fx.engine);
        // Both kept tournaments use machine 0 with three matches each, six queued in all.
        EXPECT_EQ(fx.engine->Automaten()[0].FQueue.size(), 6u) << "the kept tournaments are queued";
    }
}

TEST(StateFile, FileCutOffAnywhereKeepsOnlyCompleteTournaments) {
    const std::string whole = venueFile(Damage::None);
    EngineFixture reference(2);
    ASSERT_TRUE(LoadStateFromBytes(*reference.engine, whole));
    // Loads every prefix of the file, from empty to one byte short. The return value is ignored,
    // because only what was kept matters here.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        EngineFixture fx(2);
        LoadStateFromBytes(*fx.engine, std::string_view(whole).substr(0, cut));
        ASSERT_LE(fx.engine->GameCount(), 3);
        for (int i = 0; i < fx.engine->GameCount(); ++i) {
            const TGame& got = *fx.engine->FGames[static_cast<std::size_t>(i)];
            const TGame& full = *reference.engine->FGames[static_cast<std::size_t>(i)];
            EXPECT_EQ(got.FName, full.FName) << "cut at " << cut;
            // Each kept tournament must equal the one at its position in the uncut load, so a
            // tournament cut in the middle is dropped, never kept in part.
            EXPECT_EQ(got.GameCount(), full.GameCount()) << "half-restored tournament, cut at " << cut;
            EXPECT_EQ(got.FPlayers.size(), full.FPlayers.size()) << "cut at " << cut;
        }
    }
}

TEST(StateFile, UnexpectedTagBetweenBlocksEndsLoadingButQueuesTheTournamentsRead) {
    TzvFileStream s;
    s.WriteTagString(0xFFFF, kStateHeader);
    writeTournament(s, "Erster", Damage::None);
    // A word under the unknown tag 0x1234 between blocks stops the load. The first tournament is
    // kept and queued (three matches on machine 0); the second is never read.
    s.WriteTagWord(0x1234, 5);
    writeTournament(s, "Zweiter", Damage::None);
    EngineFixture fx(1);
    EXPECT_FALSE(LoadStateFromBytes(*fx.engine, s.Bytes()));
    EXPECT_EQ(names(*fx.engine), std::vector<std::string>{"Erster"});
    EXPECT_EQ(fx.engine->Automaten()[0].FQueue.size(), 3u);
}

TEST(StateFile, ToleratedOddities) {
    // Unknown tags inside blocks are passed over, EFFF in a match skips its four bytes,
    // and a later tournament of the same name or beyond the third is left out.
    TzvFileStream s;
    // A header text other than kStateHeader is still read.
    s.WriteTagString(0xFFFF, "another version");
    writeTournament(s, "Erster", Damage::None);
    std::string bytes = s.Bytes();
    // Put an EFFF value right after the first match's opening tag.
    const std::string open("\x04\xF0", 2);
    // Searches for the first 0xF004 after the first 0xD0FE, which is the first match tag once the
    // entries have begun, and inserts the bytes right after it.
    const std::size_t at = bytes.find(open, bytes.find(std::string("\xFE\xD0", 2)));
    ASSERT_NE(at, std::string::npos);
    // 0xEFFF with four data bytes, then the unknown tag 0x1234; the reader must skip the four
    // bytes as data and pass over the unknown tag.
    bytes.insert(at + 2, std::string("\xFF\xEF\xE0\xE0\xE0\xE0\x34\x12", 8));
    TzvFileStream more;
    writeTournament(more, "Erster", Damage::None);
    writeTournament(more, "Zweiter", Damage::None);
    writeTournament(more, "Dritter", Damage::None);
    writeTournament(more, "Vierter", Damage::None);
    // A second "Erster" and a fourth tournament follow, and both must be left out.
    bytes += more.Bytes();
    EngineFixture fx(1);
    // The load reports failure even though three tournaments are kept.
    EXPECT_FALSE(LoadStateFromBytes(*fx.engine, bytes));
    EXPECT_EQ(names(*fx.engine), (std::vector<std::string>{"Erster", "Zweiter", "Dritter"}));
    // The first tournament keeps all three of its matches despite the inserted values.
    EXPECT_EQ(fx.engine->FGames[0]->GameCount(), 3u);
}

}  // namespace
}  // namespace rz::test
