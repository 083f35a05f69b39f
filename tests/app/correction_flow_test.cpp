// The correction of a result from the main screen: a long press on a finished match, the
// dialog, the add-game password, the swapped result in the state file and the journal, and an
// ended tournament's statistics booked anew.

#include "app/correction_flow.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <tuple>

#include "app/ended_tournaments.h"
#include "app/input_dispatcher.h"
#include "app_fixture.h"
#include "foreign_lock.h"
#include "base/atomic_file.h"
#include "db/contact_store.h"
#include "engine/journal_replay.h"
#include "engine/state_file.h"

namespace rz::test {
namespace {

class ScriptedDialogs final : public FlowDialogs, public CorrectionDialogs {
public:
    bool PromptPassword(const std::string&, std::string& entered) override {
        ++passwordPrompts;
        if (passwords.empty()) return false;
        entered = passwords.front();
        passwords.pop_front();
        return true;
    }
    bool AskYesNo(const std::string&, const std::string&, const std::string&) override { return false; }
    void Message(const std::string&, const std::string& message, const std::string&) override {
        messages.push_back(message);
    }
    bool AskSwap(const CorrectionPrompt& prompt) override {
        asked.push_back(prompt);
        return swap;
    }

    std::deque<std::string> passwords;
    int passwordPrompts = 0;
    bool swap = true;
    std::vector<std::string> messages;
    std::vector<CorrectionPrompt> asked;
};

class Correction : public AppFixture {
protected:
    // The dispatcher with the correction wired as the main window wires it.
    void wire(Tdata& d) {
        d.settings.pwAddGame = "1234";
        journal = std::make_unique<Journal>((folder / "system/var").string());
        flow = std::make_unique<CorrectionFlow>(d, dialogs, dialogs, *journal);
        input = std::make_unique<InputDispatcher>(d, dialogs);
        input->hooks().correctResult = [this](PGameItem game) {
            flow->Run(game, [this] { return input->CheckPassword(2, CorrectionFlow::kTextPassword); });
        };
    }
    // The tournament "Cup" of `players` participants (and `byes` byes) started on machine 0,
    // which has taken its first match.
    TAutomatItem2& startCup(Tdata& d, int players = 8, int byes = 0) {
        TGame& t = d.engine->AppendGame();
        t.FName = "Cup";
        t.FMachines = {0};
        for (int i = 1; i <= players; ++i) t.AddPlayer(i, "Spieler " + std::to_string(i));
        for (int i = 0; i < byes; ++i) t.AddPlayer(0, d.engine->FtxtFreilos);
        d.engine->StartGames();
        d.engine->DistributeGames();
        TAutomatItem2& m = d.engine->Automaten()[0];
        if (!m.FActiveGame) m.AdvanceGame();
        return m;
    }
    void showTree(int index) {
        data->engine->FShowGame = index;
        data->view.transitionActive = false;
        data->view.panX = data->view.targetX = 0;
        data->view.panY = data->view.targetY = 32;
        for (int i = 0; i < 400; ++i) data->engine->AnimateTree();
    }
    // A press on the middle of a match box, held for `ms`.
    void press(PGameItem g, std::uint32_t ms) {
        input->PointerDown(static_cast<int>(g->X + data->view.targetX) + 95,
                           static_cast<int>(g->Y + data->view.targetY) + 35);
        clock.advance(ms);
        input->PointerUp();
    }
    std::vector<JournalEntry> journalLines() {
        std::vector<JournalEntry> lines;
        int damaged = 0;
        EXPECT_TRUE(ReadJournal(Journal::PathOf((folder / "system/var").string()), lines, damaged));
        return lines;
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<Journal> journal;
    std::unique_ptr<CorrectionFlow> flow;
    std::unique_ptr<InputDispatcher> input;
};

TEST_F(Correction, ALongPressWithThePasswordSwapsTheResultAndWritesStateAndJournal) {
    Tdata& d = make();
    wire(d);
    TAutomatItem2& m = startCup(d);
    PGameItem first = m.FActiveGame;
    PPlayerItem left = first->Player1, right = first->Player2;
    input->PointerDown(100, 10);  // a wrong touch: the left player wins
    ASSERT_EQ(first->Winner, left);
    showTree(0);

    press(first, 100);  // a short press on a finished match does nothing
    EXPECT_TRUE(dialogs.asked.empty());

    dialogs.passwords = {"0000"};
    press(first, 600);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].winnerSide, 1);
    EXPECT_EQ(dialogs.asked[0].player2, right->Name);
    EXPECT_EQ(first->Winner, left) << "a wrong password changes nothing";

    dialogs.passwords = {"1234"};
    press(first, 600);
    EXPECT_EQ(first->Winner, right);
    EXPECT_TRUE(first->NextGame->Player1 == right || first->NextGame->Player2 == right);
    EXPECT_EQ(std::tuple(right->Points, right->Wins, left->Losses), std::tuple(5, 1, 1));

    // The state file holds the corrected result.
    TRizaZive restored;
    ASSERT_TRUE(LoadState(restored, d.folders.stateFile()));
    PGameItem again = restored.FGames[0]->FindGame(first->Number);
    ASSERT_NE(again->Winner, nullptr);
    EXPECT_EQ(again->Winner->ID, right->ID);
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].action, "correction");
    EXPECT_EQ(lines[0].winner, right->Name);
    EXPECT_EQ(lines[0].match, first->Number);

    // "Abbrechen" leaves it as it is, without asking for the password.
    dialogs.swap = false;
    const int prompts = dialogs.passwordPrompts;
    press(first, 600);
    EXPECT_EQ(first->Winner, right);
    EXPECT_EQ(dialogs.passwordPrompts, prompts);
}

TEST_F(Correction, AMatchWhosePlayersMovedOnNamesTheBlockerAndAByeHasNothingToSwap) {
    Tdata& d = make();
    wire(d);
    TAutomatItem2& m = startCup(d, 7, 1);
    TGame& t = *d.engine->FGames.back();
    PGameItem first = nullptr;  // a first-round match of two participants (the draw decides which)
    for (auto& g : t.FRounds[0]->Games)
        if (!first && g->Player1->ID != 0 && g->Player2->ID != 0) first = g.get();
    ASSERT_NE(first, nullptr);
    PGameItem next = first->NextGame;
    // Each match won by its real side, until the machine takes the next match of its winner.
    for (int i = 0; i < 20 && next->State == gsWaiting && m.FActiveGame; ++i)
        input->PointerDown(m.FActiveGame->Player1->ID != 0 ? 100 : 700, 10);
    ASSERT_NE(next->State, gsWaiting) << "the machine took the next round";
    showTree(0);
    press(first, 600);
    EXPECT_TRUE(dialogs.asked.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], d.lan.formatted(CorrectionFlow::kTextBlocked, {first->Number, next->Number, next->Number}));

    PGameItem bye = nullptr;
    for (auto& g : t.FRounds[0]->Games)
        if (g->Player1->ID == 0 || g->Player2->ID == 0) bye = g.get();
    ASSERT_NE(bye, nullptr);
    ASSERT_EQ(bye->State, gsFinished);
    if (bye->NextGame->State == gsWaiting) {
        press(bye, 600);
        EXPECT_EQ(dialogs.messages.back(), d.lan.text(CorrectionFlow::kTextBye));
    }
    EXPECT_EQ(dialogs.passwordPrompts, 0);
}

// A winner withdrawn after his match and his next place taken by a late participant: the long
// press says the match can no longer be corrected, and asks nothing.
TEST_F(Correction, AMatchWhoseWinnersPlaceALateParticipantTookIsRefusedInWords) {
    Tdata& d = make();
    wire(d);
    TAutomatItem2& m = startCup(d);
    TGame& t = *d.engine->FGames.back();
    const PGameItem first = m.FActiveGame;
    ASSERT_NE(first, nullptr);
    input->PointerDown(100, 10);  // the left side wins
    ASSERT_EQ(first->State, gsFinished);
    ASSERT_TRUE(t.RemovePlayer(first->Winner->ID));
    ASSERT_TRUE(t.FillByeSlot(50, "Nachz\xFCgler"));
    showTree(0);
    press(first, 600);
    EXPECT_TRUE(dialogs.asked.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], d.lan.formatted(CorrectionFlow::kTextSidesChanged, {first->Number}));
    EXPECT_EQ(dialogs.passwordPrompts, 0);
}

// The final entered the wrong way round and corrected after the ending was booked: every
// participant's statistics are those of the right final booked once.
// The data module on the folder's databases with eight contacts in one tournament, played
// up to its final (the lower contact number always wins); the final is then touched on the
// wrong side.
// Results journalled while the journal cannot be written wait in order; the operator hears
// once that they wait and once that they were written, before the next line.
TEST_F(Correction, JournalLinesThatCannotBeWrittenWaitAndAreWrittenInOrderWhenTheJournalCanBeWritten) {
    Tdata& d = make();
    const fs::path csv = folder / "system/var/journal.csv";
    fs::create_directories(csv / "in the way");
    wire(d);
    TAutomatItem2& m = startCup(d);
    std::vector<int> entered;
    auto result = [&] {
        const PGameItem g = m.FActiveGame;
        input->PointerDown(100, 10);
        entered.push_back(g->Number);
        return JournalLine(d, *journal, nullptr, g, "result");
    };
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(result());
    const std::string waits = d.lan.formatted(CorrectionFlow::kTextJournal, {csv.string(), std::strerror(EISDIR)});
    EXPECT_EQ(d.notices, std::vector<std::string>{waits});

    fs::remove_all(csv);
    EXPECT_TRUE(result());
    EXPECT_EQ(d.notices, (std::vector<std::string>{waits, d.lan.formatted(CorrectionFlow::kTextJournalWritten,
                                                                          {csv.string(), "3"})}));
    std::vector<int> journalled;
    for (const JournalEntry& line : journalLines()) journalled.push_back(line.match);
    EXPECT_EQ(journalled, entered);
    EXPECT_TRUE(result());
    EXPECT_EQ(d.notices.size(), 2u);
}

// The journal of a tournament played to its end replays equal to its kept file; with the
// lines of its first round missing it no longer does, though the state file (which lets go of
// an ended tournament) alone would not show it.
TEST_F(Correction, AJournalReplayComparesTheEndedTournamentsKeptBesideTheStateFile) {
    Tdata& d = make();
    wire(d);
    for (const bool doubleKO : {false, true}) {
        TGame& t = d.engine->AppendGame();
        t.FName = doubleKO ? "Double" : "Single";
        t.FDoubleKO = doubleKO;
        t.FMachines = {0};
        for (int i = 1; i <= 8; ++i) t.AddPlayer(i + (doubleKO ? 10 : 0), "Spieler " + std::to_string(i + (doubleKO ? 10 : 0)));
    }
    d.engine->StartGames();
    d.engine->DistributeGames();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(JournalLine(d, *journal, d.engine->Game(i), nullptr, "start"));
    TAutomatItem2& m = d.engine->Automaten()[0];
    if (!m.FActiveGame) m.AdvanceGame();
    for (int i = 0; i < 80 && (d.engine->Game(0)->FRunning || d.engine->Game(1)->FRunning); ++i) {
        const PGameItem g = m.FActiveGame;
        ASSERT_TRUE(g);
        const bool open = g->State != gsFinished;  // else the row moves on from an ended tournament
        input->PointerDown(g->Player1->ID % 3 == 0 ? 100 : 700, 10);
        if (!open) continue;
        ASSERT_EQ(g->State, gsFinished);
        ASSERT_TRUE(JournalLine(d, *journal, nullptr, g, "result"));
        if (!g->Tournament->FRunning) ASSERT_TRUE(JournalLine(d, *journal, nullptr, g, "game end"));
    }
    ASSERT_FALSE(d.engine->Game(0)->FRunning || d.engine->Game(1)->FRunning);
    std::string state;
    ASSERT_TRUE(readWholeFile(d.folders.stateFile(), state));
    std::vector<std::string> names, kept;
    for (const auto& e : fs::directory_iterator(folder / "system/var"))
        if (e.path().extension() == ".ended") names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) ASSERT_TRUE(readWholeFile(name, kept.emplace_back()));
    ASSERT_EQ(kept.size(), 2u);
    const std::vector<JournalEntry> whole = journalLines();
    std::vector<JournalEntry> firstRoundLost;  // of the double knockout
    for (const JournalEntry& line : whole)
        if (line.action != "result" || line.tournament != "Double" || d.engine->Game(1)->FindGame(line.match)->RoundIndex > 0)
            firstRoundLost.push_back(line);
    ASSERT_EQ(whole.size() - firstRoundLost.size(), 4u);

    // The double knockout carried in the state file while its own file waits to be written.
    const std::string carried = state + EndedTournaments::BlockOf(*d.engine->Game(1));
    const std::vector<std::string> keptSingle{EndedTournaments::BytesOf(*d.engine->Game(0))};

    struct Case {
        const char* name;
        const std::vector<JournalEntry>& lines;
        const std::string& state;
        const std::vector<std::string>* kept;
        bool equal;
    };
    for (const Case& c : {Case{"the whole journal", whole, state, &kept, true},
                          Case{"the first round lost", firstRoundLost, state, &kept, false},
                          Case{"the first round lost, the state file alone", firstRoundLost, state, nullptr, true},
                          Case{"the whole journal, one carried", whole, carried, &keptSingle, true},
                          Case{"the first round lost, one carried", firstRoundLost, carried, &keptSingle, false}}) {
        SCOPED_TRACE(c.name);
        ReplayReport report;
        std::string error;
        ASSERT_TRUE(ReplayJournal(c.lines, c.state, 1, report, error, c.kept)) << error;
        EXPECT_EQ(report.differences.empty(), c.equal) << ::testing::PrintToString(report.differences);
        EXPECT_EQ(report.tournaments, c.kept ? 2 : 0);
    }
}

class EndedCorrection : public Correction {
protected:
    void start() {
        Tdata::Options options;  // the machines of the statistics database: "Gerät 1"
        options.programFolder = folder.string();
        options.clock = &clock;
        data = std::make_unique<Tdata>(options);
        ASSERT_TRUE(data->StartupError().empty());
        ASSERT_TRUE(data->HasDatabases());
        wire(*data);
    }
    void playToTheFinal(bool doubleKO = false) {
        clock.time = 46000.5;
        start();
        Tdata& d = *data;
        for (int i = 0; i < 8; ++i) {
            ContactRecord c;
            c.strNachname = "Spieler" + std::to_string(i);
            c.strGeschlecht = "m";
            ASSERT_TRUE(d.contacts->save(c, {}, 0, *d.statistics));
            ids.push_back(c.idIndex);
        }
        TGame& t = d.engine->AppendGame();
        t.FName = "Abend";
        t.FDoubleKO = doubleKO;
        t.FMachines = {0};
        for (int id : ids) t.AddPlayer(id, "Spieler " + std::to_string(id));
        d.engine->StartGames();
        d.engine->DistributeGames();
        TAutomatItem2& m = d.engine->Automaten()[0];
        if (!m.FActiveGame) m.AdvanceGame();
        for (int i = 0; i < 40 && m.FActiveGame && !m.FActiveGame->Final; ++i) {
            PGameItem g = m.FActiveGame;
            input->PointerDown(g->Player1->ID < g->Player2->ID ? 100 : 700, 10);
        }
        ASSERT_TRUE(m.FActiveGame && m.FActiveGame->Final);
        final = m.FActiveGame;
    }
    void enterTheFinalWrong() {
        input->PointerDown(final->Player1->ID < final->Player2->ID ? 700 : 100, 10);
        ASSERT_FALSE(final->Tournament->FRunning);
    }
    bool correctTheFinal() {
        dialogs.passwords = {"1234"};
        return flow->Run(final, [this] { return input->CheckPassword(2, CorrectionFlow::kTextPassword); });
    }
    std::map<int, StatisticsRecord> rows() {
        std::map<int, StatisticsRecord> out;
        for (int id : ids) {
            std::optional<StatisticsRecord> row;
            EXPECT_TRUE(data->statistics->find(id, row));
            if (row) out[id] = *row;
        }
        return out;
    }
    // What each contact's row must hold: one game, the tournament's counts.
    void expectBookedOnce(const std::map<int, std::tuple<int, int, int>>& counts) {
        for (const auto& [id, row] : rows()) {
            EXPECT_EQ(row.dwGames, 1) << id;
            EXPECT_EQ(row.dwWins, std::get<0>(counts.at(id))) << id;
            EXPECT_EQ(row.dwLoose, std::get<1>(counts.at(id))) << id;
            EXPECT_EQ(row.dwScore, std::get<2>(counts.at(id))) << id;
        }
    }
    static std::map<int, std::tuple<int, int, int>> countsOf(const TGame& t) {
        std::map<int, std::tuple<int, int, int>> out;
        for (const auto& p : t.FPlayers) out[p->ID] = {p->Wins, p->Losses, p->Points};
        return out;
    }
    std::vector<std::string> endingFiles() const {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(folder / "system/var"))
            if (e.path().filename().string().ends_with(".ending")) files.push_back(e.path().filename().string());
        return files;
    }

    std::vector<int> ids;
    PGameItem final = nullptr;
};

TEST_F(EndedCorrection, AnEndedTournamentCorrectedAtItsFinalIsBookedAnew) {
    playToTheFinal();
    enterTheFinalWrong();
    const std::map<int, StatisticsRecord> wrong = rows();
    ASSERT_TRUE(correctTheFinal());
    Tdata& d = *data;
    const TGame& t = *final->Tournament;
    EXPECT_TRUE(d.notices.empty()) << d.notices.front();
    EXPECT_EQ(t.FWinner->ID, std::min(final->Player1->ID, final->Player2->ID));
    expectBookedOnce(countsOf(t));
    EXPECT_NE(wrong.at(t.FWinner->ID).dwScore, t.FWinner->Points) << "the booking did change";
}

// A correction whose booking meets a locked database waits on disk like a game end, also
// across a restart, and is booked once when the database is free. Locked already at the final,
// the corrected ending takes the place of the waiting one.
class LockedCorrection : public EndedCorrection, public ::testing::WithParamInterface<bool> {};

TEST_P(LockedCorrection, WaitsOnDiskAndIsBookedOnceWhenTheDatabaseIsFree) {
    const bool lockedAtTheFinal = GetParam();
    playToTheFinal();
    auto lock = std::make_unique<ForeignLock>((folder / "database/dart.ABS").string());
    if (!lockedAtTheFinal) lock->release();
    enterTheFinalWrong();
    lock.reset();
    lock = std::make_unique<ForeignLock>((folder / "database/dart.ABS").string());
    ASSERT_TRUE(lock->locked());
    const std::map<int, StatisticsRecord> before = rows();
    data->notices.clear();
    ASSERT_TRUE(correctTheFinal());
    ASSERT_EQ(data->notices.size(), 1u);
    EXPECT_EQ(data->notices[0], data->lan.formatted(215, {(folder / "database/dart.ABS").string(), data->lan.text(216)}))
        << "the file and its lock are named";
    char stamp[17];
    std::snprintf(stamp, sizeof stamp, "%016llx", static_cast<unsigned long long>(final->Tournament->FRunStamp));
    EXPECT_EQ(endingFiles(), std::vector<std::string>{"rizazive." + std::string(stamp) + ".corrected.ending"});
    const auto right = countsOf(*final->Tournament);

    // Retries while the database stays locked change nothing; a restart finds it again.
    for (int i = 0; i < 3; ++i) {
        clock.advance(Tdata::kRetryIntervalMs);
        data->RetryPendingEndings();
    }
    data.reset();
    start();
    EXPECT_EQ(data->pendingEndings.Count(), 1u);
    for (const auto& [id, row] : rows()) EXPECT_EQ(row.dwScore, before.at(id).dwScore) << id;

    lock->release();
    clock.advance(Tdata::kRetryIntervalMs);
    data->RetryPendingEndings();
    EXPECT_TRUE(data->pendingEndings.Empty());
    EXPECT_TRUE(endingFiles().empty());
    expectBookedOnce(right);
    // Booked once, however often the program comes back.
    clock.advance(Tdata::kRetryIntervalMs);
    data->RetryPendingEndings();
    data.reset();
    start();
    data->RetryPendingEndings();
    expectBookedOnce(right);
}

INSTANTIATE_TEST_SUITE_P(BookedOrWaiting, LockedCorrection, ::testing::Bool());

// An ended tournament is kept beside the state file and comes back after a restart with its
// standings as they were, still open to a correction, in a single and a double knockout.
class RestoredEnding : public EndedCorrection, public ::testing::WithParamInterface<bool> {
protected:
    // What the screen shows of a tournament: every match with its round, kind, card and
    // result, and the entries in their order with their counts.
    static std::string shown(const TGame& t) {
        std::string out = t.FName + (t.FRunning ? " running" : " ended") + " winner " +
                          std::to_string(t.FWinner ? t.FWinner->ID : -1) + "\n";
        for (const auto& p : t.FPlayers)
            out += std::to_string(p->ID) + ": " + std::to_string(p->Points) + " " + std::to_string(p->Wins) + "/" +
                   std::to_string(p->Losses) + "\n";
        for (const auto& round : t.FRounds)
            for (const auto& g : round->Games)
                out += "#" + std::to_string(g->Number) + " r" + std::to_string(g->Round) + " k" + std::to_string(g->Kind) +
                       " [" + g->PlaceText + "|" + g->PlaceName + "] " + std::to_string(g->TargetX) + "," +
                       std::to_string(g->TargetY) + "," + std::to_string(g->TargetAlpha) + " " +
                       std::to_string(g->Winner ? g->Winner->ID : -1) + ">" +
                       std::to_string(g->Loser ? g->Loser->ID : -1) + "\n";
        return out;
    }
    // The standings after a correction: the entries, every result and the cards of places 1
    // to 3. A correction in the running program leaves the rounds and kinds that the first
    // standings gave their cards (a double knockout's fourth place then has no card, and the
    // last card may sit elsewhere), which a restart takes from the bracket again.
    static std::string standings(const TGame& t) {
        std::string out = "winner " + std::to_string(t.FWinner ? t.FWinner->ID : -1) + "\n";
        for (const auto& p : t.FPlayers)
            out += std::to_string(p->ID) + ": " + std::to_string(p->Points) + " " + std::to_string(p->Wins) + "/" +
                   std::to_string(p->Losses) + "\n";
        for (const auto& round : t.FRounds)
            for (const auto& g : round->Games) {
                out += "#" + std::to_string(g->Number) + " " + std::to_string(g->Winner ? g->Winner->ID : -1) + ">" +
                       std::to_string(g->Loser ? g->Loser->ID : -1);
                if (!g->PlaceText.empty() && g->PlaceText != "4")
                    out += " [" + g->PlaceText + "|" + g->PlaceName + "] " + std::to_string(g->TargetX) + "," +
                           std::to_string(g->TargetY);
                out += "\n";
            }
        return out;
    }
    std::string stateBytes() const {
        std::string bytes;
        EXPECT_TRUE(readWholeFile((folder / "system/var/rizazive.state").string(), bytes));
        return bytes;
    }
    std::vector<std::string> endedFiles() const {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(folder / "system/var"))
            if (e.is_regular_file() && e.path().filename().string().ends_with(".ended"))
                files.push_back(e.path().string());
        return files;
    }
    PGameItem finalOf(TGame& t) {
        for (auto& round : t.FRounds)
            for (auto& g : round->Games)
                if (g->Final) return g.get();
        return nullptr;
    }
};

TEST_P(RestoredEnding, ComesBackWithItsStandingsAndIsCorrectedThere) {
    playToTheFinal(GetParam());
    enterTheFinalWrong();
    data->SaveState();
    const TGame& ended = *final->Tournament;
    const std::string before = shown(ended);
    const auto wrong = countsOf(ended);
    const int rightWinner = std::min(final->Player1->ID, final->Player2->ID);
    const int wrongWinner = ended.FWinner->ID;
    const std::string stateBefore = stateBytes();
    EXPECT_EQ(stateBefore, SaveStateToBytes(TRizaZive())) << "the state file keeps running tournaments only";
    ASSERT_EQ(endedFiles().size(), 1u);

    // The restart: the same tab and standings, the same points, nothing booked again.
    data.reset();
    start();
    ASSERT_EQ(data->engine->GameCount(), 1);
    TGame& t = *data->engine->Game(0);
    EXPECT_EQ(shown(t), before);
    expectBookedOnce(wrong);
    data->SaveState();
    EXPECT_EQ(stateBytes(), stateBefore);
    ASSERT_EQ(endedFiles().size(), 1u);

    // Corrected there: the statistics are those of the right final, booked once.
    final = finalOf(t);
    ASSERT_TRUE(final);
    ASSERT_TRUE(correctTheFinal());
    EXPECT_TRUE(data->notices.empty()) << data->notices.front();
    ASSERT_EQ(t.FWinner->ID, rightWinner);
    auto right = wrong;
    // The final's 5 points and the standings bonus (10 for the winner, 5 for the runner-up)
    // change hands with the result.
    right[rightWinner] = {std::get<0>(wrong.at(rightWinner)) + 1, std::get<1>(wrong.at(rightWinner)) - 1,
                          std::get<2>(wrong.at(rightWinner)) + 10};
    right[wrongWinner] = {std::get<0>(wrong.at(wrongWinner)) - 1, std::get<1>(wrong.at(wrongWinner)) + 1,
                          std::get<2>(wrong.at(wrongWinner)) - 10};
    EXPECT_EQ(countsOf(t), right);
    expectBookedOnce(right);
    const std::string corrected = standings(t);
    EXPECT_EQ(stateBytes(), stateBefore);

    // A restart after the correction shows the corrected standings.
    data.reset();
    start();
    ASSERT_EQ(data->engine->GameCount(), 1);
    EXPECT_EQ(standings(*data->engine->Game(0)), corrected);
    expectBookedOnce(right);

    // Deleting its tab removes its file.
    data->engine->DeleteGame(0);
    data->SaveState();
    EXPECT_TRUE(endedFiles().empty());
    data.reset();
    start();
    EXPECT_EQ(data->engine->GameCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(SingleAndDouble, RestoredEnding, ::testing::Bool());

// A running tournament from a state file written before run stamps gets a stamp of its own at
// the start, on disk at once: its ending entered again after a crash is booked once, and the
// ended tournament is kept under its own stamp (stampless ones would share one file).
TEST_F(RestoredEnding, AStateFileFromBeforeRunStampsGivesItsTournamentAStampOfItsOwn) {
    playToTheFinal();
    data->engine->Game(0)->FRunStamp = 0;
    data->SaveState();
    data.reset();
    start();
    const std::uint64_t stamp = data->engine->Game(0)->FRunStamp;
    EXPECT_NE(stamp, 0u);
    const std::string beforeTheFinal = stateBytes();
    data.reset();
    start();
    EXPECT_EQ(data->engine->Game(0)->FRunStamp, stamp) << "written at the first start";

    // The final entered, then the state file as a crash before its rewrite leaves it.
    const auto enterTheFinal = [&] {
        TAutomatItem2& m = data->engine->Automaten()[0];
        if (!m.FActiveGame) m.AdvanceGame();
        ASSERT_TRUE(m.FActiveGame && m.FActiveGame->Final);
        final = m.FActiveGame;
        enterTheFinalWrong();
    };
    enterTheFinal();
    const auto counts = countsOf(*final->Tournament);
    expectBookedOnce(counts);
    ASSERT_EQ(endedFiles().size(), 1u);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.ended", static_cast<unsigned long long>(stamp));
    EXPECT_TRUE(endedFiles().front().ends_with(suffix)) << endedFiles().front();
    data.reset();
    for (const std::string& f : endedFiles()) fs::remove(f);
    ASSERT_TRUE(writeFileAtomically((folder / "system/var/rizazive.state").string(), beforeTheFinal));
    start();
    enterTheFinal();
    expectBookedOnce(counts);
}

// No more than three tournaments at once: with three running ones the ended one waits on disk
// and comes back at the first start with a free tab.
TEST_F(RestoredEnding, WithoutAFreeTabItWaitsOnDiskForTheNextStart) {
    playToTheFinal();
    enterTheFinalWrong();
    const std::string before = shown(*final->Tournament);
    data->engine->DeleteGame(0);  // only from the screen: its file stays as if the tab were kept
    for (const char* name : {"A", "B", "C"}) {
        TGame& t = data->engine->AppendGame();
        t.FName = name;
        t.FMachines = {0};
        for (int id : ids) t.AddPlayer(id, "Spieler " + std::to_string(id));
    }
    data->engine->StartGames();
    data->engine->DistributeGames();
    ASSERT_TRUE(rz::SaveState(*data->engine, (folder / "system/var/rizazive.state").string()));
    ASSERT_EQ(endedFiles().size(), 1u);

    data.reset();
    start();
    EXPECT_EQ(data->engine->GameCount(), 3);
    data->SaveState();
    EXPECT_TRUE(endedFiles().empty());
    std::vector<std::string> later;
    for (const auto& e : fs::directory_iterator(folder / "system/var"))
        if (e.path().filename().string().ends_with(".ended.later")) later.push_back(e.path().string());
    EXPECT_EQ(later.size(), 1u) << "kept for a later start";

    data->engine->DeleteGame(2);
    data->SaveState();
    data.reset();
    start();
    ASSERT_EQ(data->engine->GameCount(), 3);
    EXPECT_EQ(shown(*data->engine->Game(2)), before);
    EXPECT_EQ(endedFiles().size(), 1u);
}

// A corrected ending whose kept file cannot be written again is told (it could no longer be
// corrected after a restart), and its statistics are booked anew all the same.
TEST_F(RestoredEnding, ACorrectionThatCannotRewriteItsFileIsTold) {
    playToTheFinal();
    enterTheFinalWrong();
    ASSERT_EQ(endedFiles().size(), 1u);
    // A folder of the same name (with something in it) takes the file's place: no rename onto it.
    const fs::path kept = endedFiles().front();
    fs::remove(kept);
    fs::create_directories(kept / "in the way");
    ASSERT_TRUE(correctTheFinal());
    const TGame& t = *final->Tournament;
    EXPECT_EQ(data->notices, std::vector<std::string>{data->lan.formatted(CorrectionFlow::kTextNotKept,
                                                                          {t.FName, std::strerror(EISDIR)})});
    expectBookedOnce(countsOf(t));
}

// Puts a folder (with something in it) where the file of the tournament ending now would be
// kept: no file can be renamed onto it.
fs::path blockTheEndedFile(const fs::path& folder, std::uint64_t stamp, TDateTime now) {
    DateTimeParts p;
    decodeDateTime(now, p);
    char name[64];
    std::snprintf(name, sizeof name, "rizazive.%04d%02d%02d%02d%02d%02d.%016llx.ended", p.year, p.month, p.day, p.hour,
                  p.minute, p.second, static_cast<unsigned long long>(stamp));
    const fs::path path = folder / "system/var" / name;
    fs::create_directories(path / "in the way");
    return path;
}

std::size_t told(const std::vector<std::string>& notices, const std::string& text) {
    return static_cast<std::size_t>(std::count(notices.begin(), notices.end(), text));
}

// An ended tournament whose file cannot be written waits: told once, tried at every save,
// written at the next save once the fault is lifted, and told again then.
TEST_F(RestoredEnding, AnEndedTournamentThatCannotBeKeptIsKeptAtTheNextSaveOnceItCan) {
    playToTheFinal();
    const fs::path blocked = blockTheEndedFile(folder, final->Tournament->FRunStamp, clock.time);
    enterTheFinalWrong();
    const TGame& t = *final->Tournament;
    const std::string before = shown(t);
    const std::string notKept = data->lan.formatted(169, {t.FName, std::strerror(EISDIR)});
    EXPECT_EQ(told(data->notices, notKept), 1u);
    EXPECT_EQ(data->EndedWaiting(), std::vector<std::uint64_t>{t.FRunStamp});
    data->SaveState();
    EXPECT_EQ(told(data->notices, notKept), 1u) << "told once while it waits";
    EXPECT_TRUE(endedFiles().empty());

    fs::remove_all(blocked);
    data->SaveState();
    ASSERT_EQ(endedFiles().size(), 1u);
    EXPECT_EQ(told(data->notices, data->lan.formatted(246, {t.FName})), 1u);
    EXPECT_TRUE(data->EndedWaiting().empty());
    EXPECT_EQ(stateBytes(), SaveStateToBytes(TRizaZive())) << "the state file lets go of it now";
    data->SaveState();
    EXPECT_EQ(told(data->notices, data->lan.formatted(246, {t.FName})), 1u);

    data.reset();
    start();
    ASSERT_EQ(data->engine->GameCount(), 1);
    EXPECT_EQ(shown(*data->engine->Game(0)), before);
}

// Until its file is written the state file carries the ended tournament: a crash loses
// nothing, a start with the fault still there brings the tab back and waits again, and the
// start after the fault is lifted keeps it; nothing is booked twice.
TEST_F(RestoredEnding, AnEndedTournamentThatCannotBeKeptSurvivesACrashAndIsKeptAtTheNextStart) {
    playToTheFinal();
    const std::uint64_t stamp = final->Tournament->FRunStamp;
    const fs::path blocked = blockTheEndedFile(folder, stamp, clock.time);
    enterTheFinalWrong();
    const std::string before = shown(*final->Tournament);
    const auto wrong = countsOf(*final->Tournament);
    const std::string name = final->Tournament->FName;

    data.reset();  // a crash: nothing more is saved
    clock.time = std::floor(clock.time) + 0.75;  // the same evening, later
    const fs::path blockedNow = blockTheEndedFile(folder, stamp, clock.time);
    start();
    ASSERT_EQ(data->engine->GameCount(), 1);
    EXPECT_EQ(shown(*data->engine->Game(0)), before);
    EXPECT_EQ(told(data->notices, data->lan.formatted(169, {name, std::strerror(EISDIR)})), 1u)
        << ::testing::PrintToString(data->notices);
    EXPECT_TRUE(endedFiles().empty());

    data.reset();
    fs::remove_all(blocked);
    fs::remove_all(blockedNow);
    start();
    ASSERT_EQ(data->engine->GameCount(), 1);
    EXPECT_EQ(shown(*data->engine->Game(0)), before);
    EXPECT_EQ(told(data->notices, data->lan.formatted(246, {name})), 1u);
    ASSERT_EQ(endedFiles().size(), 1u);
    EXPECT_EQ(stateBytes(), SaveStateToBytes(TRizaZive()));
    expectBookedOnce(wrong);
    data.reset();
    start();
    ASSERT_EQ(data->engine->GameCount(), 1);
    EXPECT_EQ(shown(*data->engine->Game(0)), before);
}

// A damaged file is moved aside and reported while the readable one comes back; the files of
// an earlier day are gone at the next day's start.
TEST_F(RestoredEnding, ADamagedFileIsKeptAsideAndEarlierDaysAreRemoved) {
    playToTheFinal();
    enterTheFinalWrong();
    ASSERT_EQ(endedFiles().size(), 1u);
    const std::string good = endedFiles().front();
    std::string bytes;
    ASSERT_TRUE(readWholeFile(good, bytes));
    // Another run of the same moment, cut off in the middle.
    std::string damaged = good;
    damaged.replace(damaged.size() - std::string(".ended").size() - 16, 16, "00000000000000aa");
    ASSERT_TRUE(writeFileAtomically(damaged, bytes.substr(0, bytes.size() / 2)));

    data.reset();
    start();
    EXPECT_EQ(data->engine->GameCount(), 1);
    EXPECT_EQ(data->notices, std::vector<std::string>{data->lan.formatted(121, {damaged + ".bad"})});
    EXPECT_TRUE(fs::exists(damaged + ".bad"));
    EXPECT_EQ(endedFiles(), std::vector<std::string>{good});

    data.reset();
    clock.time += 1;
    start();
    EXPECT_EQ(data->engine->GameCount(), 0);
    EXPECT_TRUE(endedFiles().empty());
}

}  // namespace
}  // namespace rz::test
