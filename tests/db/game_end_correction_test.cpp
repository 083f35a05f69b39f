#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../engine/engine_fixture.h"
#include "base/currency.h"
#include "db/game_end.h"
#include "db_fixture.h"
#include "engine/result_correction.h"

namespace rz::testing {
namespace {

// Two fields of eight contacts with the same history before the evening: one tournament
// ends with the right final, the other with the final entered the wrong way round and
// corrected after its ending was booked.
class CorrectedEndingTest : public DbTest {
protected:
    int addField(const std::string& prefix) {
        int first = 0;
        for (int i = 0; i < 8; ++i) {
            const int id = addContact(prefix + std::to_string(i), "", "m");
            if (i == 0) first = id;
            EXPECT_EQ(id, first + i) << "the field's contact numbers follow each other";
            // A history of their own, and a rating class set by hand.
            EXPECT_TRUE(statistics.update(id, [i](StatisticsRecord& r) {
                r.dwGames = 4;
                r.dwWins = i;
                r.dwLoose = 3;
                r.dwScore = 10 * i;
                r.cGewinn = 12.5;
                r.cEingezahlt = 20;
                r.dwWertung = 4;
            }));
        }
        return first;
    }

    // Plays the field to its end, the lower contact number winning; with `wrongFinal` the
    // final goes the other way. Returns the ended tournament of `fx`.
    static TGame& play(test::EngineFixture& fx, int firstId, std::uint64_t stamp, bool wrongFinal) {
        TGame& t = fx.start({.entries = 8, .firstId = firstId});
        t.FRunStamp = stamp;
        t.FEntryFee = Currency::fromDouble(5.0).value;
        t.FPrizePool = Currency::fromDouble(40.0).value;
        TAutomatItem2& m = fx.engine->Automaten()[0];
        if (!m.FActiveGame) m.AdvanceGame();
        while (t.FRunning && m.FActiveGame) {
            PGameItem g = m.FActiveGame;
            const int lower = g->Player1->ID < g->Player2->ID ? 1 : 2;
            EXPECT_TRUE(m.SetWinner(g->Final && wrongFinal ? 3 - lower : lower));
            if (t.FRunning) m.AdvanceGame();
        }
        EXPECT_FALSE(t.FRunning);
        return t;
    }

    static auto fields(const StatisticsRecord& r) {
        return std::tuple(r.dwGames, r.dwWins, r.dwLoose, r.dwScore, r.cGewinn, r.cEingezahlt, r.dwWertung);
    }

    StatisticsRecord row(int id) {
        std::optional<StatisticsRecord> r;
        EXPECT_TRUE(statistics.find(id, r));
        return r.value_or(StatisticsRecord{});
    }
};

TEST_F(CorrectedEndingTest, ACorrectedFinalLeavesTheStatisticsOfTheRightResultBookedOnce) {
    const int right = addField("Right");
    const int wrong = addField("Wrong");
    test::EngineFixture rightFx, wrongFx;
    ASSERT_EQ(ApplyGameEnd(statistics, play(rightFx, right, 0xA1, false), true, kToday), Booking::Booked);
    TGame& t = play(wrongFx, wrong, 0xB2, true);
    ASSERT_EQ(ApplyGameEnd(statistics, t, true, kToday), Booking::Booked);
    ASSERT_NE(t.FWinner->ID, wrong) << "the wrong final was booked";

    const PGameItem final = t.FRounds.back()->Games.back().get();
    ASSERT_TRUE(final->Final);
    const Correction c = CorrectResult(t, final->Number);
    ASSERT_EQ(c.status, CorrectionStatus::Allowed);
    ASSERT_TRUE(c.endingChanged);
    ASSERT_EQ(RebookGameEnd(statistics, t, true, kToday), Rebooking::Rebooked) << dbs.lastError();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fields(row(wrong + i)), fields(row(right + i))) << "contact " << i;

    // A second correction (back to the wrong result and again to the right one) takes back
    // what the last booking added, not the first.
    ASSERT_EQ(CorrectResult(t, final->Number).status, CorrectionStatus::Allowed);
    ASSERT_EQ(RebookGameEnd(statistics, t, true, kToday), Rebooking::Rebooked);
    ASSERT_EQ(CorrectResult(t, final->Number).status, CorrectionStatus::Allowed);
    ASSERT_EQ(RebookGameEnd(statistics, t, true, kToday), Rebooking::Rebooked);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fields(row(wrong + i)), fields(row(right + i))) << "contact " << i;
}

// What the ledger holds per contact for `stamp`, contact numbers counted from `firstId`.
std::vector<std::string> ledger(Databases& dbs, const std::string& stamp, int firstId) {
    std::vector<std::string> out;
    Statement select(dbs.db(),
                     "SELECT idxUserID, dwWins, dwLoose, dwScore, cGewinn, cEingezahlt, dwWertungBefore "
                     "FROM main.tblGameEndEntry WHERE strRunStamp = ?1 ORDER BY idIndex");
    select.bindText(1, stamp);
    while (select.step())
        out.push_back(std::to_string(select.intAt(0) - firstId) + " " + std::to_string(select.int64At(1)) + "/" +
                      std::to_string(select.int64At(2)) + "/" + std::to_string(select.int64At(3)) + " " +
                      std::to_string(Currency::fromDouble(select.doubleAt(4)).value) + " " +
                      std::to_string(Currency::fromDouble(select.doubleAt(5)).value) + " " +
                      std::to_string(select.intAt(6)));
    EXPECT_FALSE(select.failed()) << dbs.lastError();
    return out;
}

// The program stopped between booking a run's ending and saving the state file; after the
// restart the run is played to its end again, the final the other way or with other amounts.
// Each re-entered ending with another result replaces the booking before it; the same result
// again changes nothing.
TEST_F(CorrectedEndingTest, ARunEndedAgainWithAnotherResultIsBookedAsItsCorrection) {
    const int right = addField("Right");
    const int reentered = addField("Again");
    test::EngineFixture rightFx;
    ASSERT_EQ(ApplyGameEnd(statistics, play(rightFx, right, 0xA1, false), true, kToday), Booking::Booked);

    struct Ending {
        bool wrongFinal;
        double pool;
        Booking expected;
    };
    const Ending endings[] = {{true, 40.0, Booking::Booked},     // the first ending, the final the wrong way
                              {false, 40.0, Booking::Corrected},  // the other winner
                              {false, 33.33, Booking::Corrected}, // the same places, other prizes
                              {false, 40.0, Booking::Corrected},  // and back to the right amounts
                              {false, 40.0, Booking::AlreadyBooked}};
    std::vector<std::unique_ptr<test::EngineFixture>> runs;
    for (const Ending& e : endings) {
        runs.push_back(std::make_unique<test::EngineFixture>());
        TGame& t = play(*runs.back(), reentered, 0xB2, e.wrongFinal);
        t.FPrizePool = Currency::fromDouble(e.pool).value;
        EXPECT_EQ(ApplyGameEnd(statistics, t, true, kToday), e.expected)
            << "final " << (e.wrongFinal ? "wrong" : "right") << ", pool " << e.pool << ": " << dbs.lastError();
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fields(row(reentered + i)), fields(row(right + i))) << "contact " << i;
    EXPECT_EQ(ledger(dbs, RunStampText(0xB2), reentered), ledger(dbs, RunStampText(0xA1), right));
    Statement runsBooked(dbs.db(), "SELECT COUNT(*) FROM main.tblGameEnd WHERE strRunStamp = ?1");
    runsBooked.bindText(1, RunStampText(0xB2));
    ASSERT_TRUE(runsBooked.step());
    EXPECT_EQ(runsBooked.intAt(0), 1) << "the run is recorded once";
}

TEST_F(CorrectedEndingTest, AnEndingNotYetBookedIsBookedAndOneWithoutARecordIsLeftAlone) {
    const int first = addField("Field");
    test::EngineFixture fx;
    TGame& t = play(fx, first, 0xC3, false);
    ASSERT_EQ(RebookGameEnd(statistics, t, true, kToday), Rebooking::Booked);
    EXPECT_EQ(ApplyGameEnd(statistics, t, true, kToday), Booking::AlreadyBooked);
    EXPECT_EQ(row(first).dwGames, 5);

    // A run booked by a program that kept no per-contact record cannot be taken back.
    ASSERT_TRUE(dbs.db().exec("DELETE FROM main.tblGameEndEntry"));
    const auto before = fields(row(first));
    EXPECT_EQ(RebookGameEnd(statistics, t, true, kToday), Rebooking::NotRecorded);
    EXPECT_EQ(fields(row(first)), before);
    t.FRunStamp = 0;
    EXPECT_EQ(RebookGameEnd(statistics, t, true, kToday), Rebooking::NotRecorded);
}

}  // namespace
}  // namespace rz::testing
