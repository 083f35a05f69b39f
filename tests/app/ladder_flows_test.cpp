// The ladders over a fresh database: built from the statistics table, picked by touch on the
// main screen, played on a machine row and kept in the database; and their daily upkeep.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/challenge_dialogs.h"
#include "app/input_dispatcher.h"
#include "app/ladder_flows.h"
#include "app_fixture.h"
#include "db/challenge_store.h"

namespace rz::test {
namespace {

class NoDialogs final : public FlowDialogs {
public:
    bool PromptPassword(const std::string&, std::string&) override { return false; }
    bool AskYesNo(const std::string&, const std::string&, const std::string&) override { return false; }
    void Message(const std::string&, const std::string&, const std::string&) override {}
};

// The challenge dialogs answered by a script: every question is counted and what was offered
// is kept.
class ScriptedChallenges final : public ChallengeDialogs {
public:
    ChallengeAnswer AskChallenge(const std::string& a, const std::string& b) override {
        ++asked;
        askedNames = {a, b};
        return answer;
    }
    bool ChooseRequester(const ChallengeRequestChoice& choice, int& chosen) override {
        ++listed;
        offered = choice;
        chosen = choose;
        return choose > 0;
    }
    bool AskPlayRecorded(const std::string&, const std::string&, const std::string&) override {
        ++recordedAsked;
        return playRecorded;
    }

    ChallengeAnswer answer = ChallengeAnswer::BothPresent;
    int choose = 0;  // 0: the list is left without a choice
    bool playRecorded = true;
    int asked = 0, listed = 0, recordedAsked = 0;
    std::pair<std::string, std::string> askedNames;
    ChallengeRequestChoice offered;
};

class Ladders : public AppFixture {
protected:
    static constexpr TDateTime kNow = 46000.5;  // 9 December 2025, noon

    // A Tdata on real databases with `men` and `women` contacts: the first `placed` of each
    // sex hold places 1.., the others none; ratings rise with the number.
    Tdata& venue(int men, int women, int placed) {
        clock.time = kNow;
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        data = std::make_unique<Tdata>(options);
        Tdata& d = *data;
        EXPECT_TRUE(d.StartupError().empty());
        auto add = [&](const char* sex, int count, std::vector<int>& ids) {
            for (int i = 0; i < count; ++i) {
                ContactRecord c;
                c.strNachname = std::string(sex) + std::to_string(i + 1);
                c.strVorname = "Vor";
                c.strGeschlecht = sex;
                ASSERT_TRUE(d.contacts->save(c, {}, 0, *d.statistics));
                ASSERT_TRUE(d.statistics->update(c.idIndex, [&](StatisticsRecord& r) {
                    r.intRang = i < placed ? i + 1 : 0;
                    r.dwWertung = i % 6;
                    r.datLastGame = kNow - 1;
                }));
                ids.push_back(c.idIndex);
            }
        };
        add("m", men, menIds);
        add("w", women, womenIds);
        d.settings.TopMale = {true, 1, 2};    // 15 places, sinking after 14 days
        d.settings.TopFemale = {true, 0, 0};  // 10 places, never sinking
        fillTestLists(d.surface);
        recorder.setSurface(&d.surface);
        d.surface.setBackend(&recorder);
        return d;
    }
    std::vector<int> order(int list) {
        std::vector<int> ids;
        for (const auto& c : data->engine->FBest.ListOf(list)) ids.push_back(c->Player.UserID);
        return ids;
    }
    // Shows the men's or women's ladder as the side buttons do, cells at rest, with a camera
    // at distance 300 and the pan at (0, 100): a tree point (x, y) is the screen point (x, y + 100).
    void showLadder(InputDispatcher& input, int kind) {
        Tdata& d = *data;
        d.view.LayoutTabBar(d.settings.Buttons);
        d.view.FillSideButtons();
        d.engine->FShowGame = kBestOfView;
        d.view.transitionActive = false;
        d.view.transitionLevel = 1;
        for (auto& b : d.view.sideButtons)
            if (b.kind == kind) {
                b.x = 0;
                input.PointerDown(10, b.y + 10);
            }
        ASSERT_TRUE(d.view.ladderMode);
        d.view.cameraDistance = 300;
        d.view.panX = d.view.targetX = 0;
        d.view.panY = d.view.targetY = 100;
        for (int i = 0; i < 200; ++i) d.engine->FBest.DrawBest();
    }
    void pressCell(InputDispatcher& input, int position) {
        const TTopPlayerItem& c = *data->engine->FBest.ViewedList()[static_cast<std::size_t>(position - 1)];
        input.PointerDown(static_cast<int>(c.X) + 95, static_cast<int>(c.Y) + 35 + 100);
        input.PointerUp();
    }
    // One line of the sqlite3 tool's answer.
    std::string sqlite(const std::string& query) {
        const std::string command =
            "sqlite3 '" + (folder / "database/dart.ABS").string() + "' \"" + query + "\"";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        char line[256];
        while (pipe && std::fgets(line, sizeof line, pipe)) out += line;
        if (pipe) ::pclose(pipe);
        return out;
    }

    std::vector<int> menIds, womenIds;
    NoDialogs dialogs;
    ScriptedChallenges challenges;
};

TEST_F(Ladders, ABestOfGameOnAMachineRowMovesTheLadderAndIsBookedOnce) {
    Tdata& d = venue(30, 12, 5);
    auto owned = std::make_unique<LadderFlows>(d, challenges);
    LadderFlows& flows = *owned;
    // Two pyramids of the configured sizes: the placed players first, then the weakest.
    ASSERT_EQ(order(0).size(), 15u);
    ASSERT_EQ(order(1).size(), 10u);
    const std::vector<int> built = order(0);
    EXPECT_EQ(std::vector<int>(built.begin(), built.begin() + 5), std::vector<int>(menIds.begin(), menIds.begin() + 5));
    int lastRating = -1;
    for (std::size_t i = 5; i < 15; ++i) {
        const int rating = d.engine->FBest.FMaleList[i]->Player.Rating;
        EXPECT_GE(rating, lastRating) << "unplaced by rating, weakest first";
        lastRating = rating;
    }
    EXPECT_EQ(sqlite("SELECT count(*) FROM tblUser WHERE intRang > 0 AND strGeschlecht = 'm'"), "15\n");
    EXPECT_EQ(sqlite("SELECT count(*) FROM tblUser WHERE intRang > 0 AND strGeschlecht = 'w'"), "10\n");

    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    const std::vector<int> before = order(0);
    // Place 7 challenges place 4 by touch; both are at the venue, the game is on.
    pressCell(input, 7);
    EXPECT_TRUE(flows.HasPendingBestOf());
    ASSERT_NE(d.pendingBestOf, nullptr);
    EXPECT_TRUE(d.pendingBestOf->hasChallenger);
    EXPECT_FALSE(d.pendingBestOf->hasChallenged);
    pressCell(input, 4);
    ASSERT_TRUE(flows.ChallengeAllowed());
    ASSERT_NE(d.pendingBestOf, nullptr);
    EXPECT_EQ(d.pendingBestOf->challengerId, before[6]);
    EXPECT_EQ(d.pendingBestOf->challengedId, before[3]);
    EXPECT_EQ(d.engine->FBest.FMaleList[6]->Player.LastGameText, "09. Dez 2025");
    frames(1);
    EXPECT_FALSE(recorder.findText(d.engine->FBest.FMaleList[6]->Player.Name).empty()) << "the cells are drawn";

    // The challenger wins on the machine row (left half).
    input.PointerDown(100, 10);
    std::vector<int> expected = before;
    expected.erase(expected.begin() + 6);
    expected.insert(expected.begin() + 3, before[6]);
    EXPECT_EQ(order(0), expected);
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(d.pendingBestOf, nullptr);
    EXPECT_TRUE(d.notices.empty());
    owned.reset();  // before the data it is connected to
    data.reset();
    for (int place = 1; place <= 15; ++place)
        EXPECT_EQ(sqlite("SELECT idxUserID FROM tblUser WHERE strGeschlecht = 'm' AND intRang = " + std::to_string(place)) ,
                  std::to_string(expected[static_cast<std::size_t>(place - 1)]) + "\n")
            << place;
    EXPECT_EQ(sqlite("SELECT dwWins, dwLoose, dwScore FROM tblUser WHERE idxUserID = " + std::to_string(before[6])), "1|0|1\n");
    EXPECT_EQ(sqlite("SELECT dwWins, dwLoose, dwScore FROM tblUser WHERE idxUserID = " + std::to_string(before[3])), "0|1|0\n");
    EXPECT_EQ(sqlite("SELECT sum(dwWins), sum(dwLoose) FROM tblUser"), "1|1\n");
}

TEST_F(Ladders, ALosingChallengerLeavesTheLadderAsItWas) {
    Tdata& d = venue(12, 0, 12);
    LadderFlows flows(d, challenges);
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    const std::vector<int> before = order(0);
    pressCell(input, 9);
    pressCell(input, 6);
    input.PointerDown(500, 10);  // right half: the challenged player won
    EXPECT_EQ(order(0), before);
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(sqlite("SELECT dwWins, dwLoose FROM tblUser WHERE idxUserID = " + std::to_string(before[5])), "1|0\n");
    EXPECT_EQ(sqlite("SELECT dwWins, dwLoose FROM tblUser WHERE idxUserID = " + std::to_string(before[8])), "0|1\n");
}

// A guest (not on the list) beats the last player: the guest takes the place, the player
// pushed off is no longer placed in the database, and both are booked.
TEST_F(Ladders, AGuestBeatingTheLastPlayerTakesHisPlaceAndHeLosesIt) {
    Tdata& d = venue(12, 0, 10);
    d.settings.TopMale.Count = 0;  // 10 places: the last two men are not on the list
    LadderFlows flows(d, challenges);
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    const std::vector<int> before = order(0);
    const int guest = menIds[11], last = before[9];
    TTopPlayer player;
    player.UserID = guest;
    player.Name = "Gast";
    d.engine->FBest.SetGuestChallenger(player);
    pressCell(input, 10);
    ASSERT_TRUE(flows.ChallengeAllowed());
    input.PointerDown(100, 10);
    std::vector<int> expected = before;
    expected[9] = guest;
    EXPECT_EQ(order(0), expected);
    EXPECT_TRUE(d.notices.empty());
    EXPECT_EQ(sqlite("SELECT intRang, dwWins, dwLoose FROM tblUser WHERE idxUserID = " + std::to_string(guest)), "10|1|0\n");
    EXPECT_EQ(sqlite("SELECT intRang, dwWins, dwLoose FROM tblUser WHERE idxUserID = " + std::to_string(last)), "0|0|1\n");
    EXPECT_EQ(sqlite("SELECT count(*) FROM tblUser WHERE intRang = 10"), "1\n");
}

TEST_F(Ladders, SwitchingListsOrRebuildingEndsThePendingGame) {
    Tdata& d = venue(10, 10, 10);
    LadderFlows flows(d, challenges);
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    pressCell(input, 5);
    pressCell(input, 2);
    ASSERT_TRUE(flows.HasPendingBestOf());
    flows.SetBestViewMode(1);
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(d.pendingBestOf, nullptr);
    flows.SetBestViewMode(0);
    pressCell(input, 5);
    ASSERT_TRUE(flows.HasPendingBestOf());
    EXPECT_TRUE(flows.Build());  // as after the settings dialog
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(d.pendingBestOf, nullptr);
    EXPECT_FALSE(flows.BestOfResult(1)) << "nothing pending, nothing booked";
}

// An allowed pair is one game on one row: the first machine row shows it and takes its
// result. The ladder button gives it up before it is played, and a later machine-row touch
// books nothing.
TEST_F(Ladders, TheLadderButtonGivesUpAnAllowedPairWhichOnlyTheFirstRowShowsAndTakes) {
    Tdata& d = venue(10, 0, 10);
    d.engine->AddAutomat("Ger\xE4t 2");
    d.view.SetMachineRows(d.engine->Automaten().Count());
    LadderFlows flows(d, challenges);
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    const std::vector<int> before = order(0);
    pressCell(input, 7);
    pressCell(input, 4);
    ASSERT_TRUE(flows.ChallengeAllowed());
    frames(1);
    EXPECT_EQ(recorder.findText("vs").size(), 1u) << "one game, one row";

    input.PointerDown(100, 36 + 10);  // the second machine's row
    EXPECT_TRUE(flows.ChallengeAllowed()) << "a row that does not show the game takes no result";
    EXPECT_EQ(order(0), before);

    showLadder(input, 128);  // the ladder button again
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(d.pendingBestOf, nullptr);
    frames(1);
    EXPECT_TRUE(recorder.findText("vs").empty());
    input.PointerDown(100, 10);  // no pair: the guest list opens, and is left
    EXPECT_EQ(challenges.listed, 1);
    EXPECT_EQ(order(0), before);
    for (int id : {before[6], before[3]}) {
        std::optional<StatisticsRecord> r;
        ASSERT_TRUE(d.statistics->find(id, r));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->dwWins + r->dwLoose, 0) << "nobody played";
    }
}

TEST_F(Ladders, TheDailyUpkeepExpiresChallengesThenDemotesThenCounts) {
    Tdata& d = venue(10, 0, 10);
    d.settings.Top.DecAfter = 1;  // challenges expire after 14 days
    LadderFlows flows(d, challenges);
    ChallengeStore recorded(d.databases);
    const std::vector<int> ids = order(0);
    // Place 8 challenged place 5 fifteen days ago: expired. Place 10 challenged place 9
    // fourteen days ago: still open.
    ASSERT_TRUE(recorded.insert(ids[7], ids[4], kNow - 15));
    ASSERT_TRUE(recorded.insert(ids[9], ids[8], kNow - 14));
    // The leader has not played for 20 days.
    ASSERT_TRUE(d.statistics->update(ids[0], [](StatisticsRecord& r) { r.datLastGame = kNow - 20; }));
    flows.Build();
    EXPECT_EQ(d.engine->FBest.FMaleList[8]->Player.ChallengeCount, 1);

    d.settings.Executed.clear();
    d.ShowScreen();
    EXPECT_EQ(d.settings.Executed, formatIsoDate(kNow));
    std::vector<int> expected = {ids[1], ids[0], ids[2], ids[3], ids[7], ids[4], ids[5], ids[6], ids[8], ids[9]};
    EXPECT_EQ(order(0), expected);
    std::vector<ChallengeRecord> left;
    ASSERT_TRUE(recorded.all(left));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].intPlayer1ID, ids[9]);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::optional<StatisticsRecord> row;
        ASSERT_TRUE(d.statistics->find(expected[i], row));
        EXPECT_EQ(row->intRang, static_cast<int>(i) + 1);
    }
    // Once a day only.
    d.ShowScreen();
    EXPECT_EQ(order(0), expected);
}

// The recorded challenges, read with the sqlite3 tool: "challenger|challenged|day" lines.
#define RECORDED "SELECT intPlayer1ID || '|' || intPlayer2ID || '|' || CAST(datDate AS INTEGER) FROM tblChallenge ORDER BY idIndex"

TEST_F(Ladders, ARequestToAnAbsentPlayerIsRecordedForTodayAndEndsThePair) {
    Tdata& d = venue(12, 0, 12);
    LadderFlows flows(d, challenges);
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    const std::vector<int> before = order(0);
    challenges.answer = ChallengeAnswer::SendRequest;
    pressCell(input, 7);
    pressCell(input, 4);
    EXPECT_EQ(challenges.asked, 1);
    EXPECT_EQ(challenges.askedNames.first, d.engine->FBest.FMaleList[6]->Player.Name);
    EXPECT_EQ(challenges.askedNames.second, d.engine->FBest.FMaleList[3]->Player.Name);
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(d.pendingBestOf, nullptr);
    for (const auto& c : d.engine->FBest.FMaleList) EXPECT_EQ(c->State, bsNormal);
    EXPECT_EQ(sqlite(RECORDED), std::to_string(before[6]) + "|" + std::to_string(before[3]) + "|46000\n");
    EXPECT_EQ(d.engine->FBest.FMaleList[3]->Player.ChallengeCount, 1) << "the badge";
    EXPECT_EQ(sqlite("SELECT intChallengeCount FROM tblUser WHERE idxUserID = " + std::to_string(before[3])), "1\n");
    // The machine row now offers a guest (nobody chosen) and books nothing.
    input.PointerDown(100, 10);
    EXPECT_EQ(challenges.listed, 1);
    EXPECT_EQ(order(0), before);
    EXPECT_EQ(sqlite("SELECT sum(dwWins) + sum(dwLoose) FROM tblUser"), "0\n");
    EXPECT_TRUE(d.notices.empty());
}

// A pair cancelled in the challenge dialog is no longer pending, and a pair without an
// allowed game enters no result from a machine row.
TEST_F(Ladders, OnlyAnAllowedPairWithBothCellsEntersAResult) {
    Tdata& d = venue(12, 0, 12);
    LadderFlows flows(d, challenges);
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    const std::vector<int> before = order(0);
    challenges.answer = ChallengeAnswer::Cancel;
    pressCell(input, 7);
    pressCell(input, 4);
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(d.engine->FBest.FChallenger, nullptr);
    EXPECT_EQ(d.engine->FBest.FChallenged, nullptr);
    EXPECT_FALSE(flows.BestOfResult(1));
    // A challenger alone: the machine row enters nothing.
    pressCell(input, 7);
    ASSERT_TRUE(flows.HasPendingBestOf());
    input.PointerDown(100, 10);
    EXPECT_EQ(order(0), before);
    EXPECT_EQ(sqlite("SELECT sum(dwWins) + sum(dwLoose) FROM tblUser"), "0\n");
    EXPECT_EQ(sqlite("SELECT count(*) FROM tblChallenge"), "0\n");
}

TEST_F(Ladders, AcceptingARecordedChallengeDeletesOnlyThatRowAndCountsComeFromTheTable) {
    Tdata& d = venue(12, 0, 12);
    ChallengeStore recorded(d.databases);
    ASSERT_TRUE(recorded.insert(menIds[6], menIds[3], kNow - 2));
    ASSERT_TRUE(recorded.insert(menIds[5], menIds[3], kNow - 1));
    // Stored counts that drifted: one below the table, one below zero.
    ASSERT_TRUE(d.statistics->update(menIds[3], [](StatisticsRecord& r) { r.intChallengeCount = 0; }));
    ASSERT_TRUE(d.statistics->update(menIds[0], [](StatisticsRecord& r) { r.intChallengeCount = -3; }));
    LadderFlows flows(d, challenges);
    EXPECT_EQ(sqlite("SELECT intChallengeCount FROM tblUser WHERE idxUserID = " + std::to_string(menIds[0])), "0\n");
    EXPECT_EQ(sqlite("SELECT intChallengeCount FROM tblUser WHERE idxUserID = " + std::to_string(menIds[3])), "2\n");
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    pressCell(input, 7);
    pressCell(input, 4);
    EXPECT_EQ(challenges.recordedAsked, 1);
    EXPECT_EQ(challenges.asked, 0) << "a recorded pair is not asked again";
    ASSERT_TRUE(flows.ChallengeAllowed());
    EXPECT_EQ(sqlite(RECORDED), std::to_string(menIds[5]) + "|" + std::to_string(menIds[3]) + "|45999\n");
    EXPECT_EQ(d.engine->FBest.FMaleList[3]->Player.ChallengeCount, 1);
    EXPECT_EQ(sqlite("SELECT intChallengeCount FROM tblUser WHERE idxUserID = " + std::to_string(menIds[3])), "1\n");
    input.PointerDown(500, 10);  // the challenged player keeps his place
    ASSERT_FALSE(flows.HasPendingBestOf());

    // Refused: the pair ends and the challenge stays.
    challenges.playRecorded = false;
    pressCell(input, 6);
    pressCell(input, 4);
    EXPECT_EQ(challenges.recordedAsked, 2);
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(sqlite("SELECT count(*) FROM tblChallenge"), "1\n");
    EXPECT_EQ(d.engine->FBest.FMaleList[3]->Player.ChallengeCount, 1);
}

TEST_F(Ladders, TheRequestListOffersEachChallengerOnceAndPairsWithTheChosen) {
    Tdata& d = venue(12, 0, 12);
    ChallengeStore recorded(d.databases);
    ASSERT_TRUE(recorded.insert(menIds[6], menIds[3], kNow));  // place 7 against 4, twice
    ASSERT_TRUE(recorded.insert(menIds[6], menIds[3], kNow));
    ASSERT_TRUE(recorded.insert(menIds[7], menIds[3], kNow));  // place 8 against 4: pruned
    ASSERT_TRUE(recorded.insert(menIds[5], menIds[3], kNow));  // place 6 against 4
    LadderFlows flows(d, challenges);
    EXPECT_EQ(sqlite("SELECT count(*) FROM tblChallenge WHERE intPlayer1ID = " + std::to_string(menIds[7])), "0\n");
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 128);
    challenges.choose = menIds[5];
    pressCell(input, 4);
    ASSERT_EQ(challenges.listed, 1);
    EXPECT_FALSE(challenges.offered.guest);
    std::vector<int> offered;
    for (const TExtInfo& e : challenges.offered.entries) offered.push_back(e.id);
    EXPECT_EQ(offered, (std::vector<int>{menIds[6], menIds[5]}));
    ASSERT_TRUE(flows.ChallengeAllowed());
    ASSERT_NE(d.pendingBestOf, nullptr);
    EXPECT_EQ(d.pendingBestOf->challengerId, menIds[5]);
    EXPECT_EQ(d.pendingBestOf->challengedId, menIds[3]);
    EXPECT_EQ(sqlite("SELECT count(*) FROM tblChallenge WHERE intPlayer1ID = " + std::to_string(menIds[6])), "2\n");
    EXPECT_EQ(d.engine->FBest.FMaleList[3]->Player.ChallengeCount, 2);
    // A picked player whom nobody challenged opens no list.
    input.PointerDown(100, 10);
    pressCell(input, 2);
    EXPECT_EQ(challenges.listed, 1);
}

// The guest flow offers the viewed sex's contacts who are not on the list, works the same on
// the women's list, and does nothing on an empty list. A guest's request is pruned at once:
// a player without a place reaches nobody.
TEST_F(Ladders, AGuestComesFromTheViewedSexOffTheListAndHisRequestIsPrunedAtOnce) {
    Tdata& d = venue(10, 12, 12);
    d.settings.TopFemale.Count = 0;  // 10 places: two women are off the list
    LadderFlows flows(d, challenges);
    InputDispatcher input(d, dialogs);
    flows.Connect(input.hooks());
    showLadder(input, 256);
    ASSERT_EQ(d.engine->FBest.FBestViewMode, bvmFemale);
    challenges.choose = womenIds[11];
    input.PointerDown(100, 10);
    ASSERT_EQ(challenges.listed, 1);
    EXPECT_TRUE(challenges.offered.guest);
    std::vector<int> offered;
    for (const TExtInfo& e : challenges.offered.entries) offered.push_back(e.id);
    EXPECT_EQ(offered, (std::vector<int>{womenIds[10], womenIds[11]}));
    TBestOf& best = d.engine->FBest;
    ASSERT_EQ(best.FChallenger, &best.FGuest);
    EXPECT_EQ(best.FGuest.Player.UserID, womenIds[11]);
    EXPECT_EQ(best.FFemaleList[9]->State, bsChallengeable);
    ASSERT_NE(d.pendingBestOf, nullptr);

    challenges.answer = ChallengeAnswer::SendRequest;
    pressCell(input, 8);
    EXPECT_EQ(challenges.asked, 1);
    EXPECT_FALSE(flows.HasPendingBestOf());
    EXPECT_EQ(sqlite("SELECT count(*) FROM tblChallenge"), "0\n");

    d.settings.TopFemale.Enabled = false;
    ASSERT_TRUE(flows.Build());
    input.PointerDown(100, 10);
    EXPECT_EQ(challenges.listed, 1) << "no list for an empty ladder";
    EXPECT_FALSE(flows.HasPendingBestOf());
}

TEST(LadderSettings, DaysOfTheSettingsLists) {
    const int inactivity[] = {0, 7, 14, 30, 60, 90, 0};
    for (int v = 0; v <= 6; ++v) EXPECT_EQ(InactivityDays(v), inactivity[v]) << v;
    EXPECT_EQ(InactivityDays(-1), 0);
    const int expiry[] = {7, 14, 30, 60, 90, 7};
    for (int v = 0; v <= 5; ++v) EXPECT_EQ(ChallengeExpiryDays(v), expiry[v]) << v;
    EXPECT_EQ(ChallengeExpiryDays(-1), -1);
}

}  // namespace
}  // namespace rz::test
