// What the properties dialog shows as prize money is what the game end books: the dialog's
// amounts for a set of shares, checked against a whole tournament played to its end and
// booked into a fresh database.

#include <QLineEdit>

#include "base/random.h"
#include "db/game_end.h"
#include "engine/definition_file.h"
#include "engine/operator_flow.h"
#include "engine/rizazive.h"
#include "properties_fixture.h"

namespace rz::test {
namespace {

class PrizePayout : public PropertiesFixture {};

TEST_F(PrizePayout, TheGameEndPaysWhatTheDialogShowed) {
    // Each case pairs five typed shares with the amounts the dialog must show for a pool of 10 ×
    // 9,90 = 99,00. The amounts equal pool × share ÷ sum of shares: 50/30/10 (sum 90) gives 99 ×
    // 50 ÷ 90 = 55,00, 60/30/20 (sum 110) gives 99 × 60 ÷ 110 = 54,00, and all shares 0 give 0,00
    // everywhere.
    struct Case {
        std::array<const char*, 5> shares;
        std::array<const char*, 5> shown;  // the dialog's amounts, without the currency
    };
    const Case cases[] = {
        {{"50", "30", "20", "0", "0"}, {"49,50", "29,70", "19,80", "0,00", "0,00"}},
        {{"50", "30", "10", "0", "0"}, {"55,00", "33,00", "11,00", "0,00", "0,00"}},
        {{"60", "30", "20", "0", "0"}, {"54,00", "27,00", "18,00", "0,00", "0,00"}},
        {{"0", "0", "0", "0", "0"}, {"0,00", "0,00", "0,00", "0,00", "0,00"}},
        {{"100", "0", "0", "0", "0"}, {"99,00", "0,00", "0,00", "0,00", "0,00"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shares[0]) + "/" + c.shares[1] + "/" + c.shares[2]);
        std::vector<int> ids;
        // The round number keeps each case's ten names apart from the names added by the earlier
        // cases of this test.
        for (int i = 0; i < 10; ++i) ids.push_back(addContact("Name" + std::to_string(round) + "x" + std::to_string(i), "V", "m"));
        ++round;
        auto d = makeDialog();
        addParticipants(*d, ids);
        child<QLineEdit>(*d, "edNenngeld")->setText("9,90");
        for (int i = 0; i < 5; ++i)
            child<QLineEdit>(*d, ("edPlatz" + std::to_string(i + 1)).c_str())->setText(c.shares[static_cast<std::size_t>(i)]);
        std::array<std::string, 5> shown;
        for (int i = 0; i < 5; ++i) {
            QString text = label(*d, ("lPlatz" + std::to_string(i + 1)).c_str());
            // The label carries the euro sign after the amount. Removing it and trimming leaves
            // the plain text that formatCurrency is compared with below.
            text.remove(QChar(0x20AC));
            shown[static_cast<std::size_t>(i)] = text.trimmed().toStdString();
            EXPECT_EQ(shown[static_cast<std::size_t>(i)], c.shown[static_cast<std::size_t>(i)]) << "place " << i + 1;
        }

        // The tournament of this definition, played to its end and booked.
        const std::string file = path("payout.dart");
        ASSERT_TRUE(d->WriteDefinition(file));
        // A fixed seed makes the draw the same on every run.
        SeededRandom draw(7);
        TRizaZive engine(nullptr, &draw);
        engine.AddAutomat("Automat 1");
        LoadTournament(engine, file);
        engine.StartGames();
        engine.DistributeGames();
        ASSERT_EQ(engine.GameCount(), 1);
        TGame& t = *engine.Game(0);
        // Alternating touches on rows 1 and 2 play the game on until FRunning drops. The cap of
        // 200 touches keeps a game that never ends from hanging the test; the assertion below then
        // fails instead.
        for (int touch = 0; touch < 200 && t.FRunning; ++touch) TouchMachineRow(engine, 0, 1 + touch % 2);
        ASSERT_FALSE(t.FRunning);
        ASSERT_EQ(ApplyGameEnd(statistics_, t, false, 45000), Booking::Booked);
        for (std::size_t place = 0; place < 5; ++place) {
            // Place n is read from FPlayers[n − 1] once the game has ended. Its booked cGewinn
            // must format to the exact string the dialog showed for that place.
            const TPlayerItem& p = *t.FPlayers[place];
            std::optional<StatisticsRecord> row;
            ASSERT_TRUE(statistics_.find(p.ID, row));
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(formatCurrency(Currency::fromDouble(row->cGewinn)), shown[place]) << "place " << place + 1;
        }
    }
}

}  // namespace
}  // namespace rz::test
