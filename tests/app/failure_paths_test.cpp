// What an evening's failures do to the program: a database locked by another program when a
// tournament ends, a crash between the statistics and the state file, a damaged state file,
// a folder that cannot be written. Nothing is lost and nothing is booked twice.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/input_dispatcher.h"
#include "app_fixture.h"
#include "foreign_lock.h"
#include "base/atomic_file.h"
#include "db/contact_store.h"
#include "engine/definition_file.h"
#include "engine/state_file.h"

namespace rz::test {
namespace {

class ScriptedDialogs final : public FlowDialogs {
public:
    bool PromptPassword(const std::string&, std::string&) override { return false; }
    bool AskYesNo(const std::string&, const std::string& message, const std::string&) override {
        questions.push_back(message);
        return answer;
    }
    bool AskYesNoDefaultNo(const std::string& caption, const std::string& message,
                           const std::string& description) override {
        defaultNo.push_back(message);
        return AskYesNo(caption, message, description);
    }
    void Message(const std::string&, const std::string& message, const std::string&) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages, questions, defaultNo;
    bool answer = false;
};

class FailurePaths : public AppFixture {
protected:
    // The real program's data module on the folder's databases, with eight contacts and one
    // tournament of them on machine 1.
    Tdata& start() {
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        data = std::make_unique<Tdata>(options);
        EXPECT_TRUE(data->StartupError().empty()) << data->StartupError();
        fillTestLists(data->surface);
        recorder.setSurface(&data->surface);
        data->surface.setBackend(&recorder);
        input = std::make_unique<InputDispatcher>(*data, dialogs);
        return *data;
    }
    void restart() {
        input.reset();
        data.reset();
        start();
    }
    void newTournament() {
        Tdata& d = *data;
        TournamentDefinition def;
        def.name = "Abend";
        def.machines = {"Ger\xE4t 1"};
        for (int i = 0; i < 8; ++i) {
            ContactRecord c;
            c.strNachname = "Spieler" + std::to_string(i);
            c.strVorname = "Hans";
            c.strGeschlecht = "m";
            ASSERT_TRUE(d.contacts->save(c, {}, 0, *d.statistics));
            def.players.emplace_back(c.idIndex, c.strNachname + " Hans");
            ids.push_back(c.idIndex);
        }
        def.entryFee = "5,00";
        def.prizePool = "40,00";
        const std::string file = (folder / "Abend.dart").string();
        ASSERT_TRUE(WriteTournamentDefinition(def, file));
        LoadTournament(*d.engine, file);
        d.engine->StartGames();
        d.engine->DistributeGames();
        d.SaveState();
    }
    TGame* tournament() { return data->engine->GameCount() > 0 ? data->engine->Game(0) : nullptr; }
    // Left-player results on machine 1 until only the final is left to enter.
    void playToTheFinal() {
        for (int i = 0; i < 40; ++i) {
            const PGameItem g = data->engine->Automaten()[0].FActiveGame;
            if (g && g->Final && g->hasBothSides()) return;
            clock.advance(60000);
            input->PointerDown(100, 10);
        }
        FAIL() << "the final was never reached";
    }
    void enterTheFinal() {
        clock.advance(60000);
        input->PointerDown(100, 10);
        ASSERT_NE(tournament(), nullptr);
        ASSERT_FALSE(tournament()->FRunning);
    }
    // Games booked for each contact, in contact order.
    std::vector<int> gamesBooked() {
        std::vector<int> out;
        for (int id : ids) {
            std::optional<StatisticsRecord> row;
            EXPECT_TRUE(data->statistics->find(id, row));
            out.push_back(row ? static_cast<int>(row->dwGames) : -1);
        }
        return out;
    }
    std::string dartFile() const { return (folder / "database/dart.ABS").string(); }
    std::string stateFile() const { return (folder / "system/var/rizazive.state").string(); }
    std::vector<std::string> endingFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder / "system/var"))
            if (e.path().extension() == ".ending") out.push_back(e.path().string());
        return out;
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<InputDispatcher> input;
    std::vector<int> ids;
};

TEST_F(FailurePaths, AnEndingEnteredAgainAfterACrashIsBookedOnce) {
    // A program killed after the statistics were booked but before the state file was
    // written comes back with the state file of before the final: the final waits again.
    clock.time = 46000.5;
    start();
    newTournament();
    playToTheFinal();
    std::string beforeTheFinal;
    ASSERT_TRUE(readWholeFile(stateFile(), beforeTheFinal));
    enterTheFinal();
    const std::vector<int> once(8, 1);
    EXPECT_EQ(gamesBooked(), once);

    ASSERT_TRUE(writeFileAtomically(stateFile(), beforeTheFinal));  // the crash
    restart();
    ASSERT_NE(tournament(), nullptr);
    ASSERT_TRUE(tournament()->FRunning);
    input->PointerDown(100, 10);  // the idle machine takes the final again
    enterTheFinal();
    EXPECT_EQ(gamesBooked(), once);
}

TEST_F(FailurePaths, StatisticsOfALockedDatabaseWaitOnDiskAndAreBookedWhenItIsFree) {
    clock.time = 46000.5;
    start();
    newTournament();
    playToTheFinal();
    auto lock = std::make_unique<ForeignLock>(dartFile());
    ASSERT_TRUE(lock->locked());
    enterTheFinal();
    input->ShowNotices();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], data->lan.formatted(215, {dartFile(), data->lan.text(216)}));
    // The ending waits on disk, and the state file no longer holds the tournament.
    EXPECT_EQ(endingFiles().size(), 1u);
    {
        std::string bytes;
        ASSERT_TRUE(readWholeFile(stateFile(), bytes));
        TRizaZive restored;
        EXPECT_TRUE(LoadStateFromBytes(restored, bytes));
        EXPECT_EQ(restored.GameCount(), 0);
    }
    // Frames go on while the database stays locked; retries do not book anything.
    for (int i = 0; i < 5; ++i) {
        clock.advance(Tdata::kRetryIntervalMs);
        frames(1);
    }
    // A restart while it is still locked finds the ending again.
    lock.reset();
    lock = std::make_unique<ForeignLock>(dartFile());
    // Opening needs no write lock: a program starts beside the other one.
    restart();
    EXPECT_EQ(data->pendingEndings.Count(), 1u);
    frames(1);
    EXPECT_EQ(gamesBooked(), std::vector<int>(8, 0));
    lock->release();
    clock.advance(Tdata::kRetryIntervalMs);
    frames(1);
    EXPECT_EQ(gamesBooked(), std::vector<int>(8, 1));
    EXPECT_TRUE(data->pendingEndings.Empty());
    EXPECT_TRUE(endingFiles().empty());
    // And it stays booked once.
    clock.advance(Tdata::kRetryIntervalMs);
    frames(1);
    restart();
    frames(1);
    EXPECT_EQ(gamesBooked(), std::vector<int>(8, 1));
}

// An ending that can be kept neither in the database nor in a file of its own waits in memory,
// and the operator hears that a restart before the database is free would lose it.
TEST_F(FailurePaths, AnEndingThatCannotBeWrittenToDiskIsToldToWaitInMemoryOnly) {
    clock.time = 46000.5;
    start();
    newTournament();
    playToTheFinal();
    ForeignLock lock(dartFile());
    ASSERT_TRUE(lock.locked());
    // The folder of the waiting files is gone, and a file stands in its place.
    fs::remove_all(folder / "system/var");
    std::ofstream(folder / "system/var") << "in the way";
    enterTheFinal();
    input->ShowNotices();
    const std::string told = data->lan.text(251).substr(0, data->lan.text(251).find('"'));
    bool inMemory = false;
    for (const std::string& m : dialogs.messages) inMemory = inMemory || m.rfind(told, 0) == 0;
    EXPECT_TRUE(inMemory) << "messages: " << dialogs.messages.size();
    EXPECT_EQ(data->pendingEndings.Count(), 1u);
    // Once the database is free it is booked all the same.
    lock.release();
    clock.advance(Tdata::kRetryIntervalMs);
    frames(1);
    EXPECT_EQ(gamesBooked(), std::vector<int>(8, 1));
}

// The message about statistics that wait names the file and what is wrong with it: another
// program's lock, a full disk or a file that cannot be written (not all of them a lock).
TEST_F(FailurePaths, WaitingStatisticsSayWhatIsWrongWithTheDatabase) {
    struct Case {
        const char* name;
        int reason;  // the text that says it
    };
    for (const Case& c : {Case{"locked", 216}, Case{"full", 217}, Case{"read-only", 218}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "database");
        fs::remove_all(folder / "system/var");
        ids.clear();
        dialogs.messages.clear();
        clock.time = 46000.5;
        start();
        newTournament();
        playToTheFinal();
        std::unique_ptr<ForeignLock> lock;
        SqliteDb& db = data->databases.db();
        const std::string name = c.name;
        if (name == "locked") {
            lock = std::make_unique<ForeignLock>(dartFile());
            ASSERT_TRUE(lock->locked());
        } else if (name == "full") {
            // The file may not grow by a page, and the record of booked runs has no room left.
            ASSERT_TRUE(db.exec("PRAGMA main.max_page_count = 1")) << db.lastError();
            for (int n = 0; db.exec("INSERT INTO main.tblGameEnd (strRunStamp, strName, datBooked) VALUES "
                                    "(printf('F%015X', " + std::to_string(n) + "), 'Cup', 1.5)");
                 ++n) {
            }
        } else {
            ASSERT_TRUE(db.exec("PRAGMA query_only = ON")) << db.lastError();
        }
        enterTheFinal();
        input->ShowNotices();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], data->lan.formatted(215, {dartFile(), data->lan.text(c.reason)}));
        EXPECT_EQ(endingFiles().size(), 1u) << "the ending waits on disk";
        EXPECT_EQ(gamesBooked(), std::vector<int>(8, 0));
        input.reset();
        data.reset();
    }
}

TEST_F(FailurePaths, ADamagedStateFileIsKeptAsideAndTheReadableTournamentsRunOn) {
    clock.time = 46000.5;
    start();
    newTournament();
    input.reset();
    data.reset();
    std::string good;
    ASSERT_TRUE(readWholeFile(stateFile(), good));
    // The file cut in the middle of its tournament; then an emptied one.
    for (const std::string& damaged : {good.substr(0, good.size() / 2), std::string()}) {
        ASSERT_TRUE(writeFileAtomically(stateFile(), damaged));
        dialogs.messages.clear();
        start();
        input->ShowNotices();
        std::vector<std::string> bad;
        for (const auto& e : fs::directory_iterator(folder / "system/var"))
            if (e.path().filename().string().starts_with("rizazive.state.bad")) bad.push_back(e.path().string());
        std::sort(bad.begin(), bad.end());
        ASSERT_FALSE(bad.empty());
        const std::string kept = bad.back();
        std::string keptBytes;
        ASSERT_TRUE(readWholeFile(kept, keptBytes));
        EXPECT_EQ(keptBytes, damaged);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find(kept), std::string::npos) << dialogs.messages[0];
        // The state file now holds what could be read, and loads.
        std::string now;
        ASSERT_TRUE(readWholeFile(stateFile(), now));
        TRizaZive check;
        EXPECT_TRUE(LoadStateFromBytes(check, now));
        input.reset();
        data.reset();
    }
}

TEST_F(FailurePaths, AFolderThatCannotBeWrittenIsReportedAndClosingAsksFirst) {
    clock.time = 46000.5;
    // Something in the place of the folder "system/var": every save there fails.
    fs::create_directories(folder / "system");
    std::ofstream(folder / "system/var") << "not a folder";
    start();
    bool closed = false;
    input->hooks().close = [&] { closed = true; };
    newTournament();
    // Results on the machine row: the first failed save is one message naming the file and
    // the reason; the results stay in memory and later failures do not pile up dialogs.
    for (int i = 0; i < 4; ++i) {
        input->PointerDown(100, 10);
        input->ShowNotices();
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("rizazive.state"), std::string::npos) << dialogs.messages[0];
    EXPECT_TRUE(data->StateUnsaved());
    int results = 0;
    for (auto& round : tournament()->FRounds)
        for (auto& g : round->Games) results += g->State == gsFinished && g->Winner ? 1 : 0;
    EXPECT_GE(results, 1);
    // Closing asks before the results are thrown away, with No as the answer to Enter; No
    // keeps the program.
    input->CloseFlow();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{data->lan.text(124)});
    EXPECT_EQ(dialogs.defaultNo, dialogs.questions);
    EXPECT_FALSE(closed);
    dialogs.answer = true;
    input->CloseFlow();
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace rz::test
