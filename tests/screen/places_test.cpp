// The real main window and the places at the end of a single knockout: the final and the
// third-place match on two machines with the final entered first, the first loser (the last
// place) across a crash, and a final entered again the other way after a crash. What the
// screen shows, the journal, the state file and the statistics database (read with the
// sqlite3 tool) agree with the results entered.

#include <gtest/gtest.h>

#include <QTest>

#include <cstdio>
#include <filesystem>
#include <map>

#include "base/currency.h"
#include "db/device_store.h"
#include "engine/definition_file.h"
#include "engine/journal.h"
#include "engine/state_file.h"
#include "program_fixture.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

class PlacesOnScreen : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        clock.time = 46000.75;
        ids = SeedContacts(8);
    }

    // Starts the program on the folder's databases, which hold `machines` machines.
    void start(int machines) {
        {
            Databases dbs;
            ASSERT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), clock.time));
            std::vector<DeviceRecord> rows;
            ASSERT_TRUE(DeviceStore(dbs).readMachines(rows));
            for (int i = static_cast<int>(rows.size()) + 1; i <= machines; ++i) {
                DeviceRecord machine;
                machine.strName = "Ger\xE4t " + std::to_string(i);
                machine.dwBgColor = 0x0000A0;
                machine.dwTextColor = 0xFFFFFF;
                ASSERT_TRUE(DeviceStore(dbs).insert(machine, clock.time));
            }
        }
        startProgram();
        ASSERT_EQ(main->data().engine->Automaten().Count(), machines);
    }

    // A single knockout of the eight contacts on `machines` machines, 5,00 a head.
    TGame& startTournament(int machines) {
        Tdata& d = main->data();
        TournamentDefinition def;
        def.name = "Pokal";
        for (int i = 1; i <= machines; ++i) def.machines.push_back("Ger\xE4t " + std::to_string(i));
        for (int id : ids) def.players.emplace_back(id, "Spieler" + std::to_string(id));
        def.entryFee = "5,00";
        def.prizePool = "40,00";
        const std::string file = (folder / "Pokal.dart").string();
        EXPECT_TRUE(WriteTournamentDefinition(def, file));
        LoadTournament(*d.engine, file);
        d.engine->StartGames();
        d.engine->DistributeGames();
        d.engine->FShowGame = 0;
        return tournament();
    }

    TGame& tournament() { return *main->data().engine->FGames.at(0); }

    // A touch on machine row `row`, on the half of `side`, through the window as the finger
    // gives it (so the journal gets its lines), where no match box lies over the row.
    void touchRow(int row, int side) {
        clock.advance(45000);
        Tdata& d = main->data();
        const int y = row * 36 + 15;
        for (int x = side == 1 ? 20 : 420; x < (side == 1 ? 400 : 795); x += 5) {
            const int tx = x - static_cast<int>(d.view.targetX), ty = y - static_cast<int>(d.view.targetY);
            if (row == 0 || !d.engine->GameAt(tx, ty)) {
                QTest::mousePress(&main->surface(), Qt::LeftButton, {}, QPoint(x, y));
                QTest::mouseRelease(&main->surface(), Qt::LeftButton, {}, QPoint(x, y));
                return;
            }
        }
        ADD_FAILURE() << "no free point on row " << row;
    }

    // Touches machine `row` for the participant with the lower contact number (the only one
    // against a bye), or calls its next match when it is idle.
    void touchLowerWins(int row) {
        const PGameItem g = main->data().engine->Automaten()[row].FActiveGame;
        const auto id = [](PPlayerItem p) { return p && p->ID > 0 ? p->ID : 1 << 30; };
        touchRow(row, !g || id(g->Player1) < id(g->Player2) ? 1 : 2);
    }

    void crashAndStartAgain(int machines) {
        crash();
        start(machines);
    }

    std::vector<JournalEntry> journal() {
        std::vector<JournalEntry> lines;
        int damaged = 0;
        EXPECT_TRUE(ReadJournal(Journal::PathOf((folder / "system/var").string()), lines, damaged));
        EXPECT_EQ(damaged, 0);
        return lines;
    }

    std::vector<int> ids;
};

// The final on one machine, "Um Platz 3" on the other, the final's touch first: the tournament
// runs on with the final decided, the third-place touch is taken, and then the tournament ends
// once, with the third-place winner third and paid as third.
TEST_F(PlacesOnScreen, TheFinalEnteredBeforeTheThirdPlaceMatchWaitsForIt) {
    start(2);
    TGame& t = startTournament(2);
    TRizaZive& engine = *main->data().engine;
    auto active = [&](int row) { return engine.Automaten()[row].FActiveGame; };
    auto inLastRound = [&](int row) { return active(row) && active(row)->RoundIndex == 2; };
    for (int i = 0; i < 40 && !(inLastRound(0) && inLastRound(1)); ++i)
        if (!inLastRound(i % 2)) touchLowerWins(i % 2);
    ASSERT_TRUE(inLastRound(0) && inLastRound(1)) << "the final and the third-place match on the two machines";
    const int finalRow = active(0)->Final ? 0 : 1;
    const PGameItem final = active(finalRow);
    const PGameItem third = active(1 - finalRow);
    ASSERT_TRUE(final->Final);

    touchLowerWins(finalRow);
    ASSERT_EQ(final->State, gsFinished);
    EXPECT_TRUE(t.FRunning) << "the third-place match is still being played";
    ASSERT_NE(final->Winner, nullptr);
    EXPECT_EQ(final->Winner->ID, ids.front()) << "the final keeps its result";
    EXPECT_EQ(active(1 - finalRow), third);
    EXPECT_EQ(third->State, gsRunning);
    EXPECT_EQ(journal().back().action, "result");
    {
        TRizaZive onDisk;
        ASSERT_TRUE(LoadState(onDisk, main->data().folders.stateFile()));
        ASSERT_EQ(onDisk.GameCount(), 1) << "still running in the state file";
        const PGameItem saved = onDisk.FGames[0]->FindGame(final->Number);
        ASSERT_NE(saved->Winner, nullptr);
        EXPECT_EQ(saved->Winner->ID, ids.front());
    }

    // The loser of the third-place match is the one with the lower number this time.
    const PPlayerItem thirdWinner = third->Player1->ID > third->Player2->ID ? third->Player1 : third->Player2;
    const PPlayerItem fourth = thirdWinner == third->Player1 ? third->Player2 : third->Player1;
    touchRow(1 - finalRow, thirdWinner == third->Player1 ? 1 : 2);
    ASSERT_EQ(third->State, gsFinished) << "the third-place touch is taken";
    EXPECT_FALSE(t.FRunning);
    ASSERT_NE(t.FWinner, nullptr);
    EXPECT_EQ(t.FWinner->ID, ids.front());
    const auto places = t.StandingsPlayers();
    EXPECT_EQ(places[2], thirdWinner);
    EXPECT_EQ(places[3], fourth);
    EXPECT_EQ(t.FPlayers[2].get(), thirdWinner) << "the third prize goes to the third-place winner";
    EXPECT_EQ(t.FPlayers[3].get(), fourth);

    const std::vector<JournalEntry> lines = journal();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2].action, "result");
    EXPECT_EQ(lines[lines.size() - 2].match, third->Number);
    EXPECT_EQ(lines[lines.size() - 2].winner, thirdWinner->Name);
    EXPECT_EQ(lines.back().action, "game end");
    int ends = 0;
    for (const JournalEntry& e : lines) ends += e.action == "game end";
    EXPECT_EQ(ends, 1);

    const std::map<int, std::string> want = ImpliedStatisticsRows(t);
    const int thirdId = thirdWinner->ID;
    main.reset();
    const std::map<int, std::string> rows = StatisticsRows(folder);
    ASSERT_EQ(want.size(), 8u);
    for (const auto& [id, row] : want) EXPECT_EQ(rows.at(id), row) << "contact " << id;
    char third8[64];
    std::snprintf(third8, sizeof third8, " %lld\n", static_cast<long long>(8 * Currency::kScale));
    EXPECT_TRUE(rows.at(thirdId).ends_with(third8)) << "20 % of 40,00: " << rows.at(thirdId);
}

// The first loss, a crash, a restart: the first loser is still the tournament's first loser
// (in the state file too, as `rizazive-admin state show` reads it), and at the end he takes
// the last place and its card, not whoever lost first after the restart.
TEST_F(PlacesOnScreen, TheFirstLoserKeepsTheLastPlaceAcrossACrash) {
    start(1);
    startTournament(1);
    touchLowerWins(0);  // the machine takes its first match
    const PGameItem first = main->data().engine->Automaten()[0].FActiveGame;
    ASSERT_NE(first, nullptr);
    touchLowerWins(0);
    ASSERT_EQ(first->State, gsFinished);
    ASSERT_NE(first->Loser, nullptr);
    const int firstLoser = first->Loser->ID;
    const std::string name = first->Loser->Name;

    crashAndStartAgain(1);
    ASSERT_EQ(main->data().engine->GameCount(), 1);
    {
        TRizaZive onDisk;
        ASSERT_TRUE(LoadState(onDisk, main->data().folders.stateFile()));
        ASSERT_NE(onDisk.FGames[0]->FFirstLoser, nullptr) << "firstLoser is kept in the state file";
        EXPECT_EQ(onDisk.FGames[0]->FFirstLoser->ID, firstLoser);
    }
    TGame& t = tournament();
    ASSERT_NE(t.FFirstLoser, nullptr);
    EXPECT_EQ(t.FFirstLoser->ID, firstLoser);

    for (int i = 0; i < 40 && t.FRunning; ++i) touchLowerWins(0);
    ASSERT_FALSE(t.FRunning);
    EXPECT_EQ(t.FPlayers.back()->ID, firstLoser) << "the first loser is ranked last";
    int lastCards = 0;
    for (auto& round : t.FRounds)
        for (auto& g : round->Games)
            if (g->TargetDetail == 0 && g->PlaceText.empty() && !g->PlaceName.empty()) {
                ++lastCards;
                EXPECT_EQ(g->PlaceName, name) << "the last-place card";
            }
    EXPECT_EQ(lastCards, 1);
}

// The final booked, then a crash before the state file took the end: the restart has the final
// still open and it is entered with the other winner. The statistics are those of the second
// result, exactly (the first booking taken back), as the screen shows it.
TEST_F(PlacesOnScreen, AFinalEnteredAgainAfterACrashIsBookedWithItsNewWinner) {
    start(2);
    startTournament(2);
    TRizaZive* engine = main->data().engine.get();
    auto active = [&](int row) { return engine->Automaten()[row].FActiveGame; };
    auto inLastRound = [&](int row) { return active(row) && active(row)->RoundIndex == 2; };
    for (int i = 0; i < 40 && !(inLastRound(0) && inLastRound(1)); ++i)
        if (!inLastRound(i % 2)) touchLowerWins(i % 2);
    ASSERT_TRUE(inLastRound(0) && inLastRound(1)) << "the final and the third-place match on the two machines";
    const int finalRow = active(0)->Final ? 0 : 1;
    touchLowerWins(1 - finalRow);  // the third place is decided first: the final ends the tournament
    ASSERT_TRUE(tournament().FRunning);
    const std::string stateFile = main->data().folders.stateFile();
    const std::string beforeTheEnd = stateFile + ".before-the-end";
    fs::copy_file(stateFile, beforeTheEnd, fs::copy_options::overwrite_existing);

    touchLowerWins(finalRow);
    ASSERT_FALSE(tournament().FRunning);
    const int firstWinner = tournament().FWinner->ID;
    const std::map<int, std::string> firstBooking = ImpliedStatisticsRows(tournament());
    EXPECT_EQ(StatisticsRows(folder), firstBooking) << "the end is booked";

    // The stop came before the state file was written: it still holds the final open.
    crash();
    fs::rename(beforeTheEnd, stateFile);
    start(2);
    engine = main->data().engine.get();
    TGame& t = tournament();
    ASSERT_TRUE(t.FRunning);
    if (!active(finalRow)) touchLowerWins(finalRow);  // the machine calls the final again
    const PGameItem final = active(finalRow);
    ASSERT_TRUE(final && final->Final);
    touchRow(finalRow, final->Player1->ID == firstWinner ? 2 : 1);  // the other finalist wins
    ASSERT_FALSE(t.FRunning);
    ASSERT_NE(t.FWinner->ID, firstWinner);
    const std::map<int, std::string> want = ImpliedStatisticsRows(t);
    ASSERT_NE(want, firstBooking);
    main.reset();
    EXPECT_EQ(StatisticsRows(folder), want);
}

}  // namespace
}  // namespace rz::test
