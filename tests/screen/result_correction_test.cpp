// The real main window: a wrong result entered by a touch on the machine row, corrected by a
// long press on its match box with the add-game password, then the tournament played to its
// end. The standings, the state file, the statistics and the journal are those of the right
// result, and the journal holds the wrong result and its correction.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <map>

#include "dialogs/correction_dialog.h"
#include "engine/definition_file.h"
#include "engine/journal.h"
#include "engine/state_file.h"
#include "host/text_prompt.h"
#include "program_fixture.h"

namespace rz::test {
namespace {

class ResultCorrectionOnScreen : public ProgramTest {
protected:
    // A touch on the main surface as the operator's finger gives it, held for `ms`.
    void touch(QPoint at, std::uint32_t ms = 0) {
        clock.advance(1000);
        QTest::mousePress(&main->surface(), Qt::LeftButton, {}, at);
        clock.advance(ms);
        QTest::mouseRelease(&main->surface(), Qt::LeftButton, {}, at);
    }
    // The point of the main surface where match `g`'s box shows, through the tree camera.
    QPoint boxPoint(PGameItem g) {
        const ViewState& v = main->data().view;
        const float scale = v.cameraDistance / 300.0f;
        return {static_cast<int>(std::lround((g->X + 95 + v.targetX - 400) * scale + 400)),
                static_cast<int>(std::lround((g->Y + 35 + v.targetY - 300) * scale + 300))};
    }
    // Answers the correction dialog with "swap winner" and the password prompt with `password`.
    void answerCorrection(const QString& password) {
        hand = std::make_unique<QTimer>();
        hand->setInterval(30);
        QObject::connect(hand.get(), &QTimer::timeout, [this, password] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<TfrmCorrection*>(modal)) {
                ++corrections;
                dialog->findChild<QPushButton*>("btnSwap")->click();
            } else if (auto* prompt = qobject_cast<TfrmTextPrompt*>(modal)) {
                prompt->findChild<QLineEdit*>("edText")->setText(password);
                prompt->findChild<QPushButton*>("btnOK")->click();
            } else if (auto* box = qobject_cast<QDialog*>(modal)) {
                box->done(1);
            }
        });
        hand->start();
    }

    std::unique_ptr<QTimer> hand;
    int corrections = 0;
};

TEST_F(ResultCorrectionOnScreen, AWrongTouchCorrectedByALongPressEndsAsTheRightResult) {
    clock.time = 46000.75;
    std::vector<int> ids;
    ASSERT_NO_FATAL_FAILURE(ids = SeedContacts(8));
    startProgram();
    Tdata& d = main->data();
    d.settings.pwAddGame = "1234";
    TournamentDefinition def;
    def.name = "Korrektur";
    def.machines = {"Ger\xE4t 1"};
    for (int id : ids) def.players.emplace_back(id, "Spieler" + std::to_string(id));
    def.entryFee = "5,00";
    def.prizePool = "40,00";
    const std::string file = (folder / "Korrektur.dart").string();
    ASSERT_TRUE(WriteTournamentDefinition(def, file));
    LoadTournament(*d.engine, file);
    d.engine->StartGames();
    d.engine->DistributeGames();
    TGame& t = *d.engine->FGames[0];
    d.engine->FShowGame = 0;
    d.view.transitionActive = false;
    d.view.transitionLevel = 1;
    TAutomatItem2& m = d.engine->Automaten()[0];
    if (!m.FActiveGame) touch({200, 15});

    // The right result: the lower contact number wins. The first match is touched wrongly.
    PGameItem first = m.FActiveGame;
    ASSERT_NE(first, nullptr);
    const bool lowerLeft = first->Player1->ID < first->Player2->ID;
    touch(lowerLeft ? QPoint(600, 15) : QPoint(200, 15));
    ASSERT_EQ(first->State, gsFinished);
    PPlayerItem wrongWinner = first->Winner;
    d.view.Home();
    for (int i = 0; i < 200; ++i) d.ComposeFrame();

    answerCorrection(QStringLiteral("1234"));
    touch(boxPoint(first), 700);
    hand->stop();
    EXPECT_EQ(corrections, 1) << "the long press opened the correction dialog";
    ASSERT_NE(first->Winner, wrongWinner) << "the correction swapped the result";
    {
        // The state file holds the corrected result at once.
        TRizaZive restored;
        ASSERT_TRUE(LoadState(restored, d.folders.stateFile()));
        PGameItem saved = restored.FGames[0]->FindGame(first->Number);
        ASSERT_NE(saved->Winner, nullptr);
        EXPECT_EQ(saved->Winner->ID, first->Winner->ID);
        PGameItem savedNext = restored.FGames[0]->FindGame(first->NextGame->Number);
        const auto holds = [&](PPlayerItem p) { return p && p->ID == first->Winner->ID; };
        EXPECT_TRUE(holds(savedNext->Player1) || holds(savedNext->Player2)) << "the new winner moved on";
    }

    // Played on to the end, every match as it should be.
    for (int i = 0; i < 40 && t.FRunning; ++i) {
        PGameItem g = m.FActiveGame;
        ASSERT_NE(g, nullptr);
        touch(g->Player1->ID < g->Player2->ID ? QPoint(200, 15) : QPoint(600, 15));
    }
    ASSERT_FALSE(t.FRunning);
    EXPECT_EQ(t.FWinner->ID, ids.front());
    const auto places = t.StandingsPlayers();
    EXPECT_EQ(places[0]->ID, ids[0]);

    // The statistics of the right result: each participant one game and his counts.
    for (auto& p : t.FPlayers) {
        std::optional<StatisticsRecord> row;
        ASSERT_TRUE(d.statistics->find(p->ID, row));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->dwGames, 1) << p->Name;
        EXPECT_EQ(row->dwWins, p->Wins) << p->Name;
        EXPECT_EQ(row->dwLoose, p->Losses) << p->Name;
        EXPECT_EQ(row->dwScore, p->Points) << p->Name;
    }
    // The wrong winner won nothing: he lost his first match.
    EXPECT_EQ(wrongWinner->Wins, 0);
    EXPECT_EQ(wrongWinner->Losses, 1);

    // The journal holds the wrong result, its correction and every result after it.
    std::vector<JournalEntry> lines;
    int damaged = 0;
    ASSERT_TRUE(ReadJournal(Journal::PathOf((folder / "system/var").string()), lines, damaged));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].action, "result");
    EXPECT_EQ(lines[0].match, first->Number);
    EXPECT_EQ(lines[0].winner, wrongWinner->Name);
    EXPECT_EQ(lines[1].action, "correction");
    EXPECT_EQ(lines[1].winner, first->Winner->Name);
    EXPECT_EQ(lines.back().action, "game end");
    EXPECT_EQ(damaged, 0);
}

}  // namespace
}  // namespace rz::test
