// A whole evening at a venue with two machines: three tournaments set up in the properties
// dialog, sharing some players, the first ended before the third is started, the program
// crashed and started again half-way, finals entered while their third-place matches are
// still on the other machine. At the end the statistics database holds exactly what the results
// imply (read back with the sqlite3 tool), no contact was ever on two machines at once, and
// the state file loads.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "app/main_window.h"
#include "base/currency.h"
#include "db/device_store.h"
#include "dialogs/properties_widgets.h"
#include "dialogs/properties_dialog.h"
#include "operator_hand.h"
#include "program_fixture.h"
#include "engine/state_file.h"

namespace rz::test {
namespace {

namespace fs = std::filesystem;

struct TournamentPlan {
    const char* name;
    bool doubleKO;
    std::vector<int> contacts;  // positions in the imported contact list, 0 based
    const char* fee;
};

class WholeEvening : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        sample = fs::path(RIZAZIVE_BUILD_DIR) / "files/spieler.xml";
        clock.time = 46000.75;
        // The venue has two machines.
        Databases dbs;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), clock.time));
        DeviceRecord second;
        second.strName = "Ger\xE4t 2";
        second.dwBgColor = 0x0000A0;
        second.dwTextColor = 0xFFFFFF;
        ASSERT_TRUE(DeviceStore(dbs).insert(second, clock.time));
    }

    void startEveningProgram() {
        startProgram();
        ASSERT_EQ(main->data().engine->Automaten().Count(), 2);
    }

    // The new-tournament flow, its dialog filled in as an operator would.
    void startTournament(const TournamentPlan& s, bool import) {
        AnswerPropertiesDialog(
            [this, &s, import](TfrmProperties& dialog) {
                if (import) dialog.ImportContacts(sample.string());
                dialog.findChild<QLineEdit*>("edName")->setText(s.name);
                dialog.findChild<QComboBox*>("cbSystem")->setCurrentIndex(s.doubleKO ? 1 : 0);
                dialog.findChild<QLineEdit*>("edNenngeld")->setText(s.fee);
                auto* machines = dialog.findChild<QListWidget*>("ovAutomaten");
                for (int i = 0; i < machines->count(); ++i) machines->item(i)->setCheckState(Qt::Checked);
                auto* contacts = dialog.findChild<QListWidget*>("ovDatabase");
                if (contactOrder.empty()) {
                    for (int i = 0; i < contacts->count(); ++i)
                        contactOrder.push_back(PropertiesPlayerList::entryId(contacts->item(i)));
                    std::sort(contactOrder.begin(), contactOrder.end());
                }
                for (int position : s.contacts) {
                    const int id = contactOrder[static_cast<std::size_t>(position)];
                    for (int i = 0; i < contacts->count(); ++i) {
                        if (PropertiesPlayerList::entryId(contacts->item(i)) != id) continue;
                        contacts->clearSelection();
                        contacts->item(i)->setSelected(true);
                        contacts->setCurrentRow(i);
                        dialog.findChild<QPushButton*>("btnAdd")->click();
                        break;
                    }
                }
                dialog.findChild<QPushButton*>("btnStart")->click();
            },
            [this] { main->input().NewTournamentFlow(); });
    }

    // Contact numbers on the machines' active matches; a contact twice is a failure.
    void checkNobodyOnTwoMachines() {
        std::set<int> playing;
        TRizaZive& engine = *main->data().engine;
        for (int i = 0; i < engine.Automaten().Count(); ++i) {
            const PGameItem g = engine.Automaten()[i].FActiveGame;
            if (!g || g->State != gsRunning) continue;
            for (PPlayerItem p : {g->Player1, g->Player2})
                if (p && p->ID > 0 && !playing.insert(p->ID).second) ++doubleBookings;
        }
    }

    // One touch on a machine row, left or right half, where no match box lies over it.
    void touchRow(int row, int side) {
        Tdata& d = main->data();
        const int y = row * 36 + 10;
        for (int x = side == 1 ? 5 : 405; x < (side == 1 ? 400 : 795); x += 5) {
            const int tx = x - static_cast<int>(d.view.targetX), ty = y - static_cast<int>(d.view.targetY);
            if (row == 0 || !d.engine->GameAt(tx, ty)) {
                main->input().PointerDown(x, y);
                main->input().ShowNotices();
                return;
            }
        }
    }

    bool running(const std::string& name) {
        for (auto& t : main->data().engine->FGames)
            if (t->FName == name) return t->FRunning;
        return false;
    }

    // Touches until `until` says stop or the touches run out; sides and rows vary. A
    // third-place match waits while its tournament's final is queued on the other machine:
    // that machine is touched instead until the final is entered, and the tournament must go
    // on until the third-place result.
    template <typename Until>
    void play(int touches, Until until) {
        TRizaZive& engine = *main->data().engine;
        for (int i = 0; i < touches && !until(); ++i) {
            clock.advance(45000);
            int row = i % 2;
            const PGameItem here = engine.Automaten()[row].FActiveGame;
            PGameItem final = nullptr;
            if (here && here->State == gsRunning && here->Caption == kCaptionThirdPlace)
                for (auto& g : here->Tournament->FRounds.back()->Games)
                    if (g->Final && g->State != gsFinished && engine.MachineOfGame(g.get()) == 1 - row) final = g.get();
            if (final) row = 1 - row;
            // A final entered while its third-place match is still to be decided.
            PGameItem touched = engine.Automaten()[row].FActiveGame;
            if (touched && !(touched->Final && touched->State == gsRunning && thirdPlaceOpen(*touched->Tournament)))
                touched = nullptr;
            touchRow(row, (i / 2 + i / 7) % 2 == 0 ? 1 : 2);
            if (touched && touched->State == gsFinished) {
                ++finalsBeforeThirdPlace;
                EXPECT_TRUE(touched->Tournament->FRunning)
                    << touched->Tournament->FName << " ended with its third-place match still to be played";
            }
            checkNobodyOnTwoMachines();
            if (i % 10 == 0) main->surface().renderFrame();
        }
    }

    static bool thirdPlaceOpen(const TGame& t) {
        for (auto& g : t.FRounds.back()->Games)
            if (g->Caption == kCaptionThirdPlace && g->State != gsFinished) return true;
        return false;
    }

    void crashAndStartAgain() {
        crash();
        startEveningProgram();
    }

    // Each running tournament's first loser by contact number (0: nobody has lost yet).
    std::map<std::string, int> firstLosers() {
        std::map<std::string, int> out;
        for (auto& t : main->data().engine->FGames)
            if (t->FRunning) out[t->FName] = t->FFirstLoser ? t->FFirstLoser->ID : 0;
        return out;
    }

    fs::path sample;
    std::vector<int> contactOrder;
    int doubleBookings = 0;
    int finalsBeforeThirdPlace = 0;
};

TEST_F(WholeEvening, ThreeTournamentsTwoMachinesARestartAndExactStatistics) {
    if (!fs::exists(sample)) GTEST_SKIP() << "the sample contacts are not staged";
    startEveningProgram();
    // Contacts 4..7 play in both of the first two tournaments, 0..3 in the first and third.
    const TournamentPlan first{"Erstes", false, {0, 1, 2, 3, 4, 5, 6, 7}, "5,00"};
    const TournamentPlan second{"Zweites", true, {4, 5, 6, 7, 8, 9, 10, 11}, "3,50"};
    const TournamentPlan third{"Drittes", false, {0, 1, 2, 3, 12, 13, 14, 15}, "2,00"};
    startTournament(first, true);
    ASSERT_EQ(main->data().engine->GameCount(), 1);
    startTournament(second, false);
    ASSERT_EQ(main->data().engine->GameCount(), 2);

    // Half-way through the first, after the first losses, the program crashes and is
    // started again: the first losers (the last places) come back with the tournaments.
    play(12, [] { return false; });
    ASSERT_TRUE(running("Erstes"));
    const std::map<std::string, int> losers = firstLosers();
    ASSERT_NE(losers.at("Erstes"), 0);
    ASSERT_NE(losers.at("Zweites"), 0);
    crashAndStartAgain();
    ASSERT_EQ(main->data().engine->GameCount(), 2);
    ASSERT_TRUE(running("Erstes"));
    ASSERT_TRUE(running("Zweites"));
    EXPECT_EQ(firstLosers(), losers);

    play(300, [&] { return !running("Erstes"); });
    ASSERT_FALSE(running("Erstes"));
    ASSERT_TRUE(running("Zweites")) << "the second should still run when the third starts";
    startTournament(third, false);
    ASSERT_EQ(main->data().engine->GameCount(), 3);
    play(600, [&] { return !running("Zweites") && !running("Drittes"); });
    ASSERT_FALSE(running("Zweites"));
    ASSERT_FALSE(running("Drittes"));
    EXPECT_EQ(doubleBookings, 0) << "a contact was on two machines at once";
    EXPECT_GE(finalsBeforeThirdPlace, 1) << "no final was entered while its third-place match was on the other machine";
    // The first losers from before the crash take the last place of their tournaments, unless
    // one came back to a standings place (ranks 1 to 4) through a double knockout's losers' side.
    for (auto& t : main->data().engine->FGames) {
        if (!losers.count(t->FName)) continue;
        ASSERT_NE(t->FFirstLoser, nullptr) << t->FName;
        EXPECT_EQ(t->FFirstLoser->ID, losers.at(t->FName)) << t->FName;
        const auto rank = std::find_if(t->FPlayers.begin(), t->FPlayers.end(),
                                       [&](const auto& p) { return p.get() == t->FFirstLoser; });
        EXPECT_TRUE(rank + 1 == t->FPlayers.end() || (t->FDoubleKO && rank - t->FPlayers.begin() < 4))
            << t->FName << ": the first loser is ranked " << (rank - t->FPlayers.begin() + 1);
    }

    // What the results imply, per contact: tournaments, wins, losses, points, fees, prizes.
    struct Totals {
        int games = 0, wins = 0, losses = 0, points = 0;
        Currency paid{}, won{};
    };
    std::map<int, Totals> expected;
    Tdata& d = main->data();
    for (auto& t : d.engine->FGames) {
        ASSERT_NE(t->FWinner, nullptr) << t->FName;
        if (!t->FDoubleKO) {
            // The prize positions are the places the final and the third-place match decided.
            PGameItem final = nullptr, thirdPlace = nullptr;
            for (auto& g : t->FRounds.back()->Games) (g->Final ? final : thirdPlace) = g.get();
            ASSERT_TRUE(final && thirdPlace && thirdPlace->Caption == kCaptionThirdPlace) << t->FName;
            ASSERT_EQ(thirdPlace->State, gsFinished) << t->FName << ": the third-place match was played";
            const std::vector<PPlayerItem> places{final->Winner, final->Loser, thirdPlace->Winner, thirdPlace->Loser};
            for (std::size_t i = 0; i < places.size(); ++i)
                EXPECT_EQ(t->FPlayers[i].get(), places[i]) << t->FName << ", prize position " << i + 1;
        }
        for (std::size_t place = 0; place < t->FPlayers.size(); ++place) {
            const TPlayerItem& p = *t->FPlayers[place];
            if (p.ID <= 0) continue;
            Totals& e = expected[p.ID];
            e.games += 1;
            e.wins += p.Wins;
            e.losses += p.Losses;
            e.points += p.Points;
            e.paid = e.paid + Currency{t->FEntryFee};
            if (place < t->FPrizeShare.size()) e.won = e.won + percentOf(Currency{t->FPrizePool}, t->FPrizeShare[place]);
        }
    }
    ASSERT_EQ(expected.size(), 16u);
    int entries = 0;
    for (const auto& [id, e] : expected) entries += e.games;
    EXPECT_EQ(entries, 24);
    main.reset();

    // The database as any SQLite client reads it.
    std::map<int, std::string> rows = StatisticsRows(folder);
    ASSERT_GE(rows.size(), 16u);
    for (const auto& [id, e] : expected) {
        char want[256];
        std::snprintf(want, sizeof want, "%d %d %d %d %d %lld %lld\n", id, e.games, e.wins, e.losses, e.points,
                      static_cast<long long>(e.paid.value), static_cast<long long>(e.won.value));
        EXPECT_EQ(rows[id], want) << "contact " << id;
    }

    // The state file the evening leaves behind loads.
    TRizaZive check;
    EXPECT_TRUE(LoadState(check, (folder / "system/var/rizazive.state").string()));
}

}  // namespace
}  // namespace rz::test
