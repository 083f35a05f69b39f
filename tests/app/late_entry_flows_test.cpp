// Late players, withdrawals and replacements from the tournament menu, with the player
// choice answered by a script; every confirmed change must already be in the state file.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "app/late_entry_flows.h"
#include "app_fixture.h"
#include "base/random.h"
#include "db/contact_store.h"
#include "engine/definition_file.h"
#include "engine/state_file.h"

namespace rz::test {
namespace {

// Records every opening of the player choice and answers from a script: the contact
// numbers to choose, or cancel.
class ScriptedChoice final : public PlayerChoiceDialog {
public:
    // One scripted reply: with ok false the dialog counts as cancelled, and the ids are handed
    // over only when ok is true.
    struct Answer {
        bool ok = true;
        std::vector<int> ids;
    };
    void answer(Answer a) { answers_.push_back(std::move(a)); }
    // Every opening is recorded before it is answered, so a test can check what was offered even
    // when the answer is a cancel. Once the script runs out, each further opening returns false,
    // which the flows take as a cancel.
    bool Choose(const PlayerChoice& choice, std::vector<int>& chosen) override {
        shown.push_back(choice);
        if (answers_.empty()) return false;
        Answer a = answers_.front();
        answers_.pop_front();
        // On a cancel `chosen` is left untouched.
        if (a.ok) chosen = a.ids;
        return a.ok;
    }
    // The offered contact numbers in the dialog's order, for comparing with an expected list.
    static std::vector<int> ids(const PlayerChoice& choice) {
        std::vector<int> out;
        for (const TExtInfo& e : choice.entries) out.push_back(e.id);
        return out;
    }
    std::vector<PlayerChoice> shown;

private:
    std::deque<Answer> answers_;
};

class LateEntries : public AppFixture {
protected:
    // Contacts: 1-6 men in the tournament "Abend" (with two byes), 7, 8 men and 9, 10 women
    // outside it.
    TGame& setUpTournament(int sex = 0, int byes = 2) {
        // A fixed clock keeps every time the engine stamps the same on each run.
        clock.time = 46000.5;
        Tdata::Options options;  // with the databases, which give the machine "Gerät 1"
        options.programFolder = folder.string();
        options.clock = &clock;
        data = std::make_unique<Tdata>(options);
        Tdata& d = *data;
        EXPECT_TRUE(d.StartupError().empty());
        // A fresh database numbers these contacts 1 to 10 in saving order, and the tests name
        // contacts by those numbers, hence the check on idIndex.
        for (int i = 1; i <= 10; ++i) {
            ContactRecord c;
            c.strNachname = "Name" + std::to_string(i);
            c.strVorname = "V";
            c.strGeschlecht = i >= 9 ? "w" : "m";
            EXPECT_TRUE(d.contacts->save(c, {}, 0, *d.statistics));
            EXPECT_EQ(c.idIndex, i);
        }
        TournamentDefinition def;
        def.name = "Abend";
        // The women's test passes 2 here, and only the women 9 and 10 are offered then.
        def.sex = sex;
        def.machines = {"Ger\xE4t 1"};
        for (int i = 1; i <= 6; ++i) def.players.emplace_back(i, "Name" + std::to_string(i) + " V");
        // With six players the default of 2 leaves two open byes, as the tests see; 0 leaves none.
        def.byes = byes;
        // The prize pool starts at six fees of 5,00. The tests trace it from there: two late
        // entries give 40, a withdrawal 25, a replacement keeps 30.
        def.entryFee = "5,00";
        def.prizePool = "30,00";
        const std::string file = (folder / "Abend.dart").string();
        EXPECT_TRUE(WriteTournamentDefinition(def, file));
        LoadTournament(*d.engine, file);
        d.engine->StartGames();
        d.engine->DistributeGames();
        d.engine->FShowGame = 0;
        // The reference stays valid for the test, since the engine inside `data` lives until
        // teardown.
        return *d.engine->FGames[0];
    }

    // The tournament as a restart would find it in the state file.
    std::unique_ptr<TRizaZive> restored() {
        // A second engine on the same clock and seed, given the same machine before loading, so it
        // reads only what was written to the state file. Exactly one tournament must come back.
        auto engine = std::make_unique<TRizaZive>(&clock, &random);
        engine->AddAutomat("Ger\xE4t 1");
        EXPECT_TRUE(LoadState(*engine, data->folders.stateFile()));
        EXPECT_EQ(engine->GameCount(), 1);
        return engine;
    }
    // Puts a first-round match of two participants on the machine and decides it for `side`;
    // returns the match.
    PGameItem decideRealMatch(int side) {
        // Calls a match onto the machine first if none is active.
        TAutomatItem2& m = data->engine->Automaten()[0];
        if (!m.FActiveGame) m.AdvanceGame();
        TGame& t = *data->engine->FGames[0];
        for (auto& g : t.FRounds[0]->Games)
            if (g->State != gsFinished && g->Player1->ID > 0 && g->Player2->ID > 0) {
                // The machine may be showing another match; selecting this one makes SetWinner
                // decide it.
                if (m.FActiveGame != g.get()) m.SelectGame(g.get());
                EXPECT_EQ(m.FActiveGame, g.get());
                EXPECT_TRUE(m.SetWinner(side));
                // Advancing after the winner moves the machine on to its next match.
                m.AdvanceGame();
                return g.get();
            }
        ADD_FAILURE() << "no match of two participants";
        return nullptr;
    }
    // The file exists only once something has been saved; the cancel test expects it still absent.
    bool stateWritten() const { return std::filesystem::exists(data->folders.stateFile()); }

    // A fixed seed makes the draw and the distribution repeat on every run.
    SeededRandom random{7};
    ScriptedChoice choice;
};

TEST_F(LateEntries, NoFreePlaceOpensNothingAndReportsIt) {
    TGame& t = setUpTournament(0, 0);
    LateEntryFlows flows(*data, choice);
    EXPECT_EQ(t.CountOpenByes(), 0);
    EXPECT_FALSE(flows.RunMenuEntry(1));
    // There is only tournament 0, so index 5 is refused without opening the dialog.
    EXPECT_FALSE(flows.FillByes(5)) << "no such tournament";
    EXPECT_TRUE(choice.shown.empty());
}

TEST_F(LateEntries, LatePlayersFillTheByesPayTheirFeeAndAreInTheStateFile) {
    TGame& t = setUpTournament();
    LateEntryFlows flows(*data, choice);
    const int open = t.CountOpenByes();
    ASSERT_EQ(open, 2);
    // A contact without a statistics row gets one, so the game end can book him.
    ASSERT_TRUE(data->statistics->remove(8));
    // Chosen in the order 8, 7, while the dialog offers 7 first; both enter either way.
    choice.answer({true, {8, 7}});
    EXPECT_TRUE(flows.RunMenuEntry(1));
    ASSERT_EQ(choice.shown.size(), 1u);
    const PlayerChoice& shown = choice.shown[0];
    EXPECT_EQ(shown.freePlaces, 2);
    EXPECT_EQ(shown.info, data->lan.formatted(1, {"Abend"}));
    EXPECT_EQ(ScriptedChoice::ids(shown), (std::vector<int>{7, 8, 9, 10})) << "contacts outside it, in table order";
    EXPECT_FALSE(shown.placement.has_value());
    std::optional<StatisticsRecord> row;
    ASSERT_TRUE(data->statistics->find(8, row));
    EXPECT_TRUE(row.has_value());

    EXPECT_TRUE(t.HasPlayer(7));
    EXPECT_TRUE(t.HasPlayer(8));
    EXPECT_EQ(t.CountOpenByes(), 0);
    // 30 plus two fees of 5 gives 40.
    EXPECT_EQ(t.FPrizePool, 40 * Currency::kScale);
    auto engine = restored();
    TGame& saved = *engine->FGames[0];
    EXPECT_TRUE(saved.HasPlayer(7));
    EXPECT_TRUE(saved.HasPlayer(8));
    EXPECT_EQ(saved.FPrizePool, 40 * Currency::kScale);
}

TEST_F(LateEntries, AWomensTournamentOffersOnlyWomenAndMoreChoicesThanPlacesFillOnlyThePlaces) {
    TGame& t = setUpTournament(2);
    LateEntryFlows flows(*data, choice);
    choice.answer({true, {9, 10, 7}});  // the dialog never allows this; the engine still holds
    EXPECT_TRUE(flows.FillByes(0));
    ASSERT_EQ(choice.shown.size(), 1u);
    // Three are chosen for two free places: 9 and 10 fill them, and 7, not even offered in a
    // women's tournament, stays out.
    EXPECT_EQ(ScriptedChoice::ids(choice.shown[0]), (std::vector<int>{9, 10}));
    EXPECT_TRUE(t.HasPlayer(9));
    EXPECT_TRUE(t.HasPlayer(10));
    EXPECT_FALSE(t.HasPlayer(7));
}

TEST_F(LateEntries, CancellingAnyDialogChangesNothing) {
    TGame& t = setUpTournament();
    const std::string before = SaveStateToBytes(*data->engine);
    LateEntryFlows flows(*data, choice);
    flows.RunMenuEntry(1);
    flows.RunMenuEntry(2);
    flows.RunMenuEntry(3);  // cancelled at the first dialog
    choice.answer({true, {3}});
    flows.RunMenuEntry(3);  // cancelled at the second
    choice.answer({true, {}});
    flows.RunMenuEntry(1);  // OK with nobody chosen
    flows.ShowAlone();
    // Seven openings: one each for menu entries 1, 2 and the first 3, two for the 3 answered once,
    // one for the empty choice and one from ShowAlone.
    EXPECT_EQ(choice.shown.size(), 7u);
    EXPECT_TRUE(choice.shown.back().entries.empty()) << "on its own the dialog offers nothing";
    EXPECT_EQ(SaveStateToBytes(*data->engine), before);
    EXPECT_FALSE(stateWritten());
    EXPECT_EQ(t.FPrizePool, 30 * Currency::kScale);
}

TEST_F(LateEntries, AWithdrawnParticipantBecomesAByeInTheStateFile) {
    TGame& t = setUpTournament();
    LateEntryFlows flows(*data, choice);
    // Player 1 is knocked out by player 2 first: no longer offered.
    PGameItem g = decideRealMatch(2);
    ASSERT_NE(g, nullptr);
    const int loser = g->Player1->ID, winner = g->Player2->ID;
    int leaving = 1;
    while (leaving == loser || leaving == winner) ++leaving;

    choice.answer({true, {leaving}});
    flows.RunMenuEntry(2);
    ASSERT_EQ(choice.shown.size(), 1u);
    const PlayerChoice& shown = choice.shown[0];
    EXPECT_EQ(shown.caption, data->lan.text(102));
    EXPECT_EQ(shown.okText, data->lan.text(101));
    EXPECT_EQ(shown.info, data->lan.formatted(100, {"Abend"}));
    // The withdrawal dialog shows -1 as its count of free places.
    EXPECT_EQ(shown.freePlaces, -1);
    const std::vector<int> offered = ScriptedChoice::ids(shown);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), loser), 0) << "knocked out";
    EXPECT_EQ(std::count(offered.begin(), offered.end(), winner), 1);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 7), 0) << "not in the tournament";

    EXPECT_FALSE(t.HasPlayer(leaving));
    // One fee of 5 comes off: 30 - 5 = 25.
    EXPECT_EQ(t.FPrizePool, 25 * Currency::kScale);
    auto engine = restored();
    EXPECT_FALSE(engine->FGames[0]->HasPlayer(leaving));
    EXPECT_EQ(engine->FGames[0]->FPrizePool, 25 * Currency::kScale);
}

TEST_F(LateEntries, AReplacementTakesThePlaceAndTheWinsOfTheReplacedPlayer) {
    TGame& t = setUpTournament();
    LateEntryFlows flows(*data, choice);
    PGameItem g = decideRealMatch(1);
    ASSERT_NE(g, nullptr);
    const int winner = g->Player1->ID;

    // Two answers for the two dialogs: first the decided match's winner is picked to be replaced,
    // then contact 9 as his replacement.
    choice.answer({true, {winner}});
    choice.answer({true, {9}});
    flows.RunMenuEntry(3);
    ASSERT_EQ(choice.shown.size(), 2u);
    const PlayerChoice& first = choice.shown[0];
    const PlayerChoice& second = choice.shown[1];
    EXPECT_EQ(first.caption, data->lan.text(103));
    EXPECT_EQ(first.info, data->lan.text(104));
    EXPECT_EQ(first.okText, data->lan.text(106));
    // The two dialogs open at different screen points: (50, 20) for the first, (150, 40) for the
    // second.
    EXPECT_EQ(first.placement, QPoint(50, 20));
    EXPECT_EQ(second.caption, data->lan.text(103));
    EXPECT_EQ(second.info, data->lan.formatted(105, {"Name" + std::to_string(winner) + " V"}));
    EXPECT_EQ(second.okText, data->lan.text(107));
    EXPECT_EQ(second.placement, QPoint(150, 40));
    EXPECT_EQ(ScriptedChoice::ids(second), (std::vector<int>{7, 8, 9, 10}));

    EXPECT_FALSE(t.HasPlayer(winner));
    auto engine = restored();
    TGame& saved = *engine->FGames[0];
    ASSERT_TRUE(saved.HasPlayer(9));
    // The replacement keeps the name of his own contact but takes over the replaced player's one
    // win and his points.
    for (auto& p : saved.FPlayers)
        if (p->ID == 9) {
            EXPECT_EQ(p->Name, "Name9 V");
            EXPECT_EQ(p->Wins, 1);
            EXPECT_EQ(p->Points, 5);
        }
    // One player left and one came in, so the pool stays at 30.
    EXPECT_EQ(saved.FPrizePool, 30 * Currency::kScale);
}

}  // namespace
}  // namespace rz::test
