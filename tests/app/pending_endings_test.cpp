// Endings that wait on disk for the statistics database: a run ended a second time (after a
// stop before the state file took its first end) waits in the place of its first ending, so
// the ending that stands is the one booked, also across a restart.

#include "app/pending_endings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../engine/engine_fixture.h"
#include "base/currency.h"
#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kStamp = 0xD4;

class WaitingEndings : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("rizazive-endings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "var");
        ASSERT_TRUE(dbs.openDartDatabase((folder / "dart.ABS").string(), 46000.5)) << dbs.lastError();
        ASSERT_TRUE(dbs.openUserDatabase((folder / "contacts.abs").string())) << dbs.lastError();
        for (int i = 0; i < 8; ++i) {
            ContactRecord c;
            c.strNachname = "Spieler" + std::to_string(i);
            c.strGeschlecht = "m";
            ASSERT_TRUE(contacts.save(c, {}, 0, statistics)) << dbs.lastError();
            ids.push_back(c.idIndex);
        }
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string var() const { return (folder / "var").string() + "/"; }

    // The run played to its end once more in an engine of its own, the lower contact number
    // winning each match; with `otherFinal` the final goes the other way.
    TGame& play(bool otherFinal) {
        runs.push_back(std::make_unique<EngineFixture>());
        TGame& t = runs.back()->start({.name = "Abend", .entries = 8, .firstId = ids.front()});
        t.FRunStamp = kStamp;
        t.FEntryFee = Currency::fromDouble(5.0).value;
        t.FPrizePool = Currency::fromDouble(40.0).value;
        TAutomatItem2& m = runs.back()->engine->Automaten()[0];
        if (!m.FActiveGame) m.AdvanceGame();
        while (t.FRunning && m.FActiveGame) {
            PGameItem g = m.FActiveGame;
            const int lower = g->Player1->ID < g->Player2->ID ? 1 : 2;
            EXPECT_TRUE(m.SetWinner(g->Final && otherFinal ? 3 - lower : lower));
            if (t.FRunning) m.AdvanceGame();
        }
        EXPECT_FALSE(t.FRunning);
        return t;
    }

    // Per contact: games, wins, losses, points, won (in 1/10,000).
    using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    std::map<int, Row> rows() {
        std::map<int, Row> out;
        for (int id : ids) {
            std::optional<StatisticsRecord> r;
            EXPECT_TRUE(statistics.find(id, r));
            if (r) out[id] = {r->dwGames, r->dwWins, r->dwLoose, r->dwScore, Currency::fromDouble(r->cGewinn).value};
        }
        return out;
    }
    static std::map<int, Row> implied(const TGame& t) {
        const std::array<Currency, 5> prizes = splitPrizePool(Currency{t.FPrizePool}, t.FPrizeShare);
        std::map<int, Row> out;
        for (std::size_t place = 0; place < t.FPlayers.size(); ++place) {
            const TPlayerItem& p = *t.FPlayers[place];
            out[p.ID] = {1, p.Wins, p.Losses, p.Points, place < prizes.size() ? prizes[place].value : 0};
        }
        return out;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder / "var")) out.push_back(e.path().filename().string());
        return out;
    }

    fs::path folder;
    Databases dbs;
    StatisticsStore statistics{dbs};
    ContactStore contacts{dbs};
    std::vector<int> ids;
    std::vector<std::unique_ptr<EngineFixture>> runs;
};

// The first end waits (the database was locked), the program stops before the state file took
// it, and the final is entered the other way after the restart: only the second end waits, on
// disk too, and it is what is booked, whether in the same run of the program or after a
// restart.
class RunEndedAgain : public WaitingEndings, public ::testing::WithParamInterface<bool> {};

TEST_P(RunEndedAgain, WaitsInThePlaceOfItsFirstEndingAndIsTheOneBooked) {
    const bool restart = GetParam();
    PendingEndings waiting(var());
    std::string error;
    ASSERT_TRUE(waiting.Add(play(true), error)) << error;
    const TGame& second = play(false);
    ASSERT_TRUE(waiting.Add(second, error)) << error;
    EXPECT_EQ(waiting.Count(), 1u);
    EXPECT_EQ(files(), std::vector<std::string>{"rizazive.00000000000000d4.ending"});

    PendingEndings reloaded(var());
    std::vector<std::string> keptAs;
    if (restart) reloaded.Load(keptAs);
    PendingEndings& booking = restart ? reloaded : waiting;
    EXPECT_EQ(booking.Count(), 1u);
    EXPECT_EQ(booking.BookAll(statistics, true, 46000.6).names, std::vector<std::string>{"Abend"});
    EXPECT_EQ(rows(), implied(second));
    EXPECT_TRUE(files().empty());
}

INSTANTIATE_TEST_SUITE_P(WhileRunningOrAfterARestart, RunEndedAgain, ::testing::Bool());

}  // namespace
}  // namespace rz::test
