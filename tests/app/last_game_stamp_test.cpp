// The players' last game is stamped in the statistics database at every result. A database
// that another program holds locked cannot take the stamp: the operator is told once, in his
// language, and the results go on being entered.

#include <gtest/gtest.h>

#include <optional>

#include "app/input_dispatcher.h"
#include "app_fixture.h"
#include "db/contact_store.h"
#include "engine/definition_file.h"
#include "foreign_lock.h"

namespace rz::test {
namespace {

class Messages final : public FlowDialogs {
public:
    bool PromptPassword(const std::string&, std::string&) override { return false; }
    bool AskYesNo(const std::string&, const std::string&, const std::string&) override { return false; }
    void Message(const std::string&, const std::string& message, const std::string&) override {
        shown.push_back(message);
    }
    std::vector<std::string> shown;
};

class LastGameStamp : public AppFixture, public ::testing::WithParamInterface<int> {
protected:
    // The program's data module on the folder's databases, in language `GetParam()`, with
    // eight contacts in a tournament on machine 1; the machine row stamps as the main window
    // has it.
    void start() {
        clock.time = 46000.5;
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        options.languageIndex = GetParam();
        data = std::make_unique<Tdata>(options);
        ASSERT_TRUE(data->StartupError().empty()) << data->StartupError();
        Tdata& d = *data;
        TournamentDefinition def;
        def.name = "Abend";
        def.machines = {d.engine->Automaten()[0].FName};
        for (int i = 0; i < 8; ++i) {
            ContactRecord c;
            c.strNachname = "Spieler" + std::to_string(i);
            c.strGeschlecht = "m";
            ASSERT_TRUE(d.contacts->save(c, {}, 0, *d.statistics));
            def.players.emplace_back(c.idIndex, c.strNachname);
        }
        const std::string file = (folder / "Abend.dart").string();
        ASSERT_TRUE(WriteTournamentDefinition(def, file));
        LoadTournament(*d.engine, file);
        d.engine->StartGames();
        d.engine->DistributeGames();
        input = std::make_unique<InputDispatcher>(d, dialogs);
        input->hooks().stampLastGame = [&d](PGameItem g) { d.StampLastGame(g); };
        input->PointerDown(100, 10);  // the machine calls its first match
    }

    // The left player wins the match on machine 1; returns that match.
    PGameItem enterResult() {
        const PGameItem g = data->engine->Automaten()[0].FActiveGame;
        EXPECT_NE(g, nullptr);
        clock.advance(60000);
        clock.time += 0.01;
        input->PointerDown(100, 10);
        input->ShowNotices();
        return g;
    }

    TDateTime lastGame(PPlayerItem p) {
        std::optional<StatisticsRecord> row;
        EXPECT_TRUE(data->statistics->find(p->ID, row));
        return row ? row->datLastGame : -1;
    }

    void TearDown() override {
        input.reset();
        AppFixture::TearDown();
    }

    Messages dialogs;
    std::unique_ptr<InputDispatcher> input;
};

TEST_P(LastGameStamp, ALockedDatabaseIsToldOnceWhilePlayGoesOn) {
    start();
    const PGameItem free = enterResult();
    ASSERT_TRUE(free && free->State == gsFinished);
    EXPECT_DOUBLE_EQ(lastGame(free->Player1), clock.time) << "a free database takes the stamp";
    EXPECT_TRUE(dialogs.shown.empty());

    auto lock = std::make_unique<ForeignLock>((folder / "database/dart.ABS").string());
    ASSERT_TRUE(lock->locked());
    const std::string told = data->lan.formatted(
        250, {data->folders.databaseFolder() + "dart.ABS", data->lan.text(216)});
    for (int i = 0; i < 2; ++i) {
        const PGameItem g = enterResult();
        EXPECT_EQ(g->State, gsFinished) << "the result is entered";
        EXPECT_NE(data->engine->Automaten()[0].FActiveGame, g) << "the machine goes on to its next match";
        EXPECT_LT(lastGame(g->Player1), clock.time) << "no stamp";
    }
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{told}) << "told once, not at every result";

    // Stamped again once the lock is gone; a later lock is told again.
    lock->release();
    const PGameItem stamped = enterResult();
    EXPECT_DOUBLE_EQ(lastGame(stamped->Player1), clock.time);
    lock = std::make_unique<ForeignLock>((folder / "database/dart.ABS").string());
    enterResult();
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{told, told}));
}

INSTANTIATE_TEST_SUITE_P(Languages, LastGameStamp, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? std::string("de") : std::string("en"); });

}  // namespace
}  // namespace rz::test
