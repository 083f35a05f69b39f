// Assigning places from the settings dialog: OK writes every place of that sex at once and the
// ladders are rebuilt from them, so no later write-back of the old ladder undoes it; Abbrechen
// writes nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>

#include "app/challenge_dialogs.h"
#include "app/ladder_assignment.h"
#include "app/ladder_flows.h"
#include "app/settings_flow.h"
#include "../app/app_fixture.h"
#include "dialogs/assign_dialog.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/small_touch_list.h"
#include "host/scripted_dialog_host.h"

namespace rz::test {
namespace {

class NoChallenges final : public ChallengeDialogs {
public:
    ChallengeAnswer AskChallenge(const std::string&, const std::string&) override { return ChallengeAnswer::Cancel; }
    bool ChooseRequester(const ChallengeRequestChoice&, int&) override { return false; }
    bool AskPlayRecorded(const std::string&, const std::string&, const std::string&) override { return false; }
};

class LadderAssignment : public AppFixture {
protected:
    static constexpr TDateTime kNow = 46000.5;

    // Twelve men on places 1..12 (ratings rise with the number), five women on 1..5.
    Tdata& venue() {
        clock.time = kNow;
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        data = std::make_unique<Tdata>(options);
        Tdata& d = *data;
        auto add = [&](const char* sex, int count, std::vector<int>& ids) {
            for (int i = 0; i < count; ++i) {
                ContactRecord c;
                c.strNachname = std::string(sex) + std::to_string(i + 1);
                c.strVorname = "Vor";
                c.strGeschlecht = sex;
                ASSERT_TRUE(d.contacts->save(c, {}, 0, *d.statistics));
                ASSERT_TRUE(d.statistics->update(c.idIndex, [&](StatisticsRecord& r) {
                    r.intRang = i + 1;
                    r.dwWertung = i;
                    r.datLastGame = kNow - 1;
                }));
                ids.push_back(c.idIndex);
            }
        };
        add("m", 12, men);
        add("w", 5, women);
        d.settings.TopMale = {true, 0, 1};  // 10 places, sinking after 7 days
        d.settings.TopFemale = {true, 0, 0};
        return d;
    }
    // Runs the assignment for the men's ten places with the operator's hand `answer`.
    bool assign(LadderFlows& flows, const std::function<void(TfrmAssign&)>& answer) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmAssign*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        return AssignLadderPlaces(*data, "m", 10, [&] { return flows.Build(); });
    }
    int rank(int id) {
        std::optional<StatisticsRecord> row;
        EXPECT_TRUE(data->statistics->find(id, row));
        return row ? row->intRang : -1;
    }
    std::vector<int> ladder() {
        std::vector<int> ids;
        for (const auto& c : data->engine->FBest.FMaleList) ids.push_back(c->Player.UserID);
        return ids;
    }

    std::vector<int> men, women;
    NoChallenges challenges;
};

TEST_F(LadderAssignment, OkWritesThePlacesAndTheLaddersAreRebuiltAtOnce) {
    Tdata& d = venue();
    LadderFlows flows(d, challenges);
    // The leader goes to place 5; the holder of place 5 returns to the list.
    EXPECT_TRUE(assign(flows, [](TfrmAssign& dialog) {
        emit dialog.pyramid()->droppedFromPlace(1, 5);
        dialog.accept();
    }));
    EXPECT_EQ(rank(men[0]), 4) << "place 1 stayed empty, so the rebuilt ladder closes the gap";
    EXPECT_EQ(rank(men[10]), 0) << "a man beyond the list was not assigned";
    EXPECT_EQ(rank(women[0]), 1) << "the other sex is left alone";
    const std::vector<int> expected = {men[1], men[2], men[3], men[0], men[5], men[6], men[7], men[8], men[9], men[4]};
    EXPECT_EQ(ladder(), expected) << "the ladder in memory follows at once";
    // A write-back of the whole ladder (the daily upkeep) keeps the assignment.
    d.settings.Executed.clear();
    d.ShowScreen();
    EXPECT_EQ(rank(men[0]), 4);
    for (const std::string& notice : d.notices)
        EXPECT_EQ(notice.find(d.lan.formatted(148, {""}).substr(0, 20)), std::string::npos) << notice;
}

TEST_F(LadderAssignment, CancelWritesNothingAndAnEmptyPyramidUnplacesEveryManOnly) {
    Tdata& d = venue();
    LadderFlows flows(d, challenges);
    std::vector<int> before;
    for (int id : men) before.push_back(rank(id));
    EXPECT_TRUE(assign(flows, [](TfrmAssign& dialog) {
        emit dialog.pyramid()->droppedFromPlace(1, 5);
        dialog.reject();
    }));
    for (std::size_t i = 0; i < men.size(); ++i) EXPECT_EQ(rank(men[i]), before[i]);
    // Every place emptied: every man loses his place before the ladder is rebuilt.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmAssign*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int place = 1; place <= 10; ++place) emit dialog->available()->placeReturned(place);
        dialog->accept();
    });
    int unplaced = 0;
    EXPECT_TRUE(AssignLadderPlaces(d, "m", 10, [&] {
        for (int id : men) unplaced += rank(id) == 0 ? 1 : 0;
        return true;
    }));
    EXPECT_EQ(unplaced, 12);
    for (std::size_t i = 0; i < women.size(); ++i) EXPECT_EQ(rank(women[i]), static_cast<int>(i) + 1);
}

// The men's list enlarged from 10 to 15 places in the settings dialog and, before its OK, the
// two men beyond the old list put on places 12 and 11: after OK they hold them (a rebuild with
// the stored 10 places took them back the moment the assignment closed). Cancelled, the list
// keeps its 10 places and their rule: places beyond them go.
TEST_F(LadderAssignment, PlacesBeyondTheStoredSizeAssignedBeforeOkAreKept) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        if (!ok) {  // a fresh venue (the first round's flows are gone with its scope)
            TearDown();
            SetUp();
            men.clear();
            women.clear();
        }
        Tdata& d = venue();
        LadderFlows flows(d, challenges);
        ASSERT_TRUE(flows.Build());
        ASSERT_EQ(rank(men[10]), 0) << "beyond the ten places";
        ScriptedDialogHost host;
        SettingsFlow settings(d, host, [&] { return flows.Build(); });
        const bool stored = settings.Run([&](QDialog& dialog) {
            auto& s = static_cast<TfrmSettings&>(dialog);
            s.findChild<TouchPickList*>("cbtmUserCount")->pick(1);  // 15 places
            QTimer::singleShot(0, [&] {
                auto* assign = qobject_cast<TfrmAssign*>(QApplication::activeModalWidget());
                ASSERT_NE(assign, nullptr);
                // Not the order a rebuild fills free places in (the weakest first).
                emit assign->pyramid()->droppedFromList(men[11], 11);
                emit assign->pyramid()->droppedFromList(men[10], 12);
                assign->accept();
            });
            s.findChild<QPushButton*>("btntmAssign")->click();
            if (!ok) return kModalAbort;
            s.btnOKClick();
            return s.result() == QDialog::Accepted ? kModalOK : kModalAbort;
        });
        EXPECT_EQ(stored, ok);
        EXPECT_EQ(rank(men[11]), ok ? 11 : 0);
        EXPECT_EQ(rank(men[10]), ok ? 12 : 0);
        EXPECT_EQ(rank(men[9]), 10);
        EXPECT_EQ(ladder().size(), ok ? 12u : 10u);
        if (ok) EXPECT_EQ(ladder().back(), men[10]);
    }
}

}  // namespace
}  // namespace rz::test
