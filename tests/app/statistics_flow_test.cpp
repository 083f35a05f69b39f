// A tournament of real contacts played through the machine rows ends with every participant's
// statistics updated exactly, and the names read back with the sqlite3 tool.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "app/input_dispatcher.h"
#include "app_fixture.h"
#include "db/contact_store.h"
#include "engine/definition_file.h"

namespace rz::test {
namespace {

class NoDialogs final : public FlowDialogs {
public:
    bool PromptPassword(const std::string&, std::string&) override { return false; }
    bool AskYesNo(const std::string&, const std::string&, const std::string&) override { return false; }
    void Message(const std::string&, const std::string&, const std::string&) override {}
};

class StatisticsFlow : public AppFixture {};

TEST_F(StatisticsFlow, ATournamentPlayedOnTheMachineRowsUpdatesEveryParticipant) {
    clock.time = 46000.5;  // 9 December 2025, noon
    Tdata::Options options;
    options.programFolder = folder.string();
    options.clock = &clock;
    data = std::make_unique<Tdata>(options);
    Tdata& d = *data;
    ASSERT_TRUE(d.StartupError().empty());

    // Eight contacts, one with an umlaut, all men.
    std::vector<int> ids;
    const char* names[8] = {"M\xFCller", "Meier", "Schmidt", "Wagner", "Becker", "Hoffmann", "Koch", "Richter"};
    for (const char* name : names) {
        ContactRecord c;
        c.strNachname = name;
        c.strVorname = "Hans";
        c.strGeschlecht = "m";
        ASSERT_TRUE(d.contacts->save(c, {}, 0, *d.statistics));
        ids.push_back(c.idIndex);
    }
    TournamentDefinition def;
    def.name = "Abend";
    def.machines = {"Ger\xE4t 1"};
    for (std::size_t i = 0; i < ids.size(); ++i) def.players.emplace_back(ids[i], std::string(names[i]) + " Hans");
    def.entryFee = "5,00";
    def.prizePool = "40,00";
    const std::string file = (folder / "Abend.dart").string();
    ASSERT_TRUE(WriteTournamentDefinition(def, file));
    LoadTournament(*d.engine, file);
    d.engine->StartGames();
    d.engine->DistributeGames();
    TGame& t = *d.engine->FGames[0];

    NoDialogs dialogs;
    InputDispatcher input(d, dialogs);
    input.hooks().stampLastGame = [&](PGameItem g) { d.StampLastGame(g); };
    for (int i = 0; i < 40 && t.FRunning; ++i) {
        clock.advance(60000);
        input.PointerDown(100, 10);  // the left player wins whatever runs on machine 1
    }
    ASSERT_FALSE(t.FRunning);

    // Every participant: one game, its wins, losses and points; the fee; places 1-3 get
    // 50/30/20 % of 40,00.
    std::map<int, const TPlayerItem*> entries;
    for (auto& p : t.FPlayers) entries[p->ID] = p.get();
    const double prize[3] = {20.0, 12.0, 8.0};
    for (std::size_t place = 0; place < t.FPlayers.size(); ++place) {
        const TPlayerItem& p = *t.FPlayers[place];
        std::optional<StatisticsRecord> row;
        ASSERT_TRUE(d.statistics->find(p.ID, row));
        ASSERT_TRUE(row.has_value()) << p.Name;
        EXPECT_EQ(row->dwGames, 1) << p.Name;
        EXPECT_EQ(row->dwWins, p.Wins) << p.Name;
        EXPECT_EQ(row->dwLoose, p.Losses) << p.Name;
        EXPECT_EQ(row->dwScore, p.Points) << p.Name;
        EXPECT_DOUBLE_EQ(row->cEingezahlt, 5.0) << p.Name;
        EXPECT_DOUBLE_EQ(row->cGewinn, place < 3 ? prize[place] : 0.0) << p.Name;
        EXPECT_DOUBLE_EQ(row->datLastGame, 46000.5) << p.Name;
    }

    // The men's ranking was rebuilt at the tournament's end, the winner on top, and it is drawn.
    ASSERT_FALSE(d.ranking.Items().empty());
    EXPECT_EQ(d.ranking.Items().front().UserID, t.FWinner->ID);
    fillTestLists(d.surface);
    recorder.setSurface(&d.surface);
    d.surface.setBackend(&recorder);
    d.engine->FShowGame = kBestOfView;
    d.view.ladderMode = false;
    frames(1);
    EXPECT_FALSE(recorder.findText(d.ranking.Items().front().Name).empty());

    // Any SQLite client reads the names as they were typed.
    data.reset();
    const std::string command = "sqlite3 '" + (folder / "database/contacts.abs").string() +
                                "' \"SELECT strNachname FROM tblUser WHERE strNachname LIKE 'M%ller'\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    ASSERT_TRUE(read) << "sqlite3 found no such name";
    EXPECT_EQ(std::string(line), "M\xC3\xBCller\n");
}

}  // namespace
}  // namespace rz::test
