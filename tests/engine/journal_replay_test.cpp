#include "engine/journal_replay.h"

#include <gtest/gtest.h>

#include "base/random.h"
#include "engine/automat.h"
#include "engine/game.h"
#include "engine/operator_flow.h"
#include "engine/result_correction.h"
#include "engine/state_file.h"
#include "engine_fixture.h"

namespace rz::test {
namespace {

// An evening played through the operator's calls, writing the journal lines the program
// writes: the start with its draw, every result, a correction, a late entry and a withdrawal
// with the field after them.
class Evening {
public:
    explicit Evening(bool doubleKO, std::uint64_t seed) : random_(seed), fx_(2, &random_) {
        TournamentSetup setup;
        setup.entries = 9;
        setup.byes = 3;
        setup.doubleKO = doubleKO;
        setup.gameSort = 1;
        setup.machines = {0, 1};
        t_ = &fx_.start(setup);
        line(nullptr, "start", JournalDraw(*t_));
    }

    TRizaZive& engine() { return *fx_.engine; }

    // The program closed and started again on its state file.
    void restart() {
        const std::string bytes = SaveStateToBytes(engine());
        fx_.engine = std::make_unique<TRizaZive>(&fx_.clock, &random_);
        for (int i = 0; i < 2; ++i) engine().AddAutomat("Ger\xE4t " + std::to_string(i + 1));
        ASSERT_TRUE(LoadStateFromBytes(engine(), bytes));
        t_ = engine().Game(0);
        engine().WakeIdleMachines();
    }
    TGame& tournament() { return *t_; }
    std::vector<JournalEntry>& journal() { return journal_; }

    void line(PGameItem g, const char* action, std::string detail = {}) {
        JournalEntry e;
        e.tournament = t_->FName;
        e.action = action;
        e.detail = std::move(detail);
        if (g) {
            e.match = g->Number;
            e.winner = g->Winner ? g->Winner->Name : "";
            e.loser = g->Loser ? g->Loser->Name : "";
        }
        journal_.push_back(e);
    }

    // Touches the machine rows in turn until `results` results are entered (or the final is
    // next), the side taken from the random source.
    void play(int results) {
        PGameItem entering = nullptr;
        OperatorHooks hooks;
        hooks.beforeResult = [&](PGameItem g) { entering = g; };
        for (int guard = 0; results > 0 && guard < 400; ++guard) {
            const int machine = guard % 2;
            const PGameItem active = engine().Automaten()[machine].FActiveGame;
            if (active && active->Final) return;
            entering = nullptr;
            const RowTouch touch = TouchMachineRow(engine(), machine, 1 + random_.next(2), hooks);
            if ((touch == RowTouch::Recorded || touch == RowTouch::Decided) && entering) {
                line(entering, "result");
                --results;
            }
        }
    }

    // Corrects the first decided match that may still be corrected.
    int correctOne() {
        for (auto& round : t_->FRounds)
            for (auto& g : round->Games)
                if (g->State == gsFinished && CheckCorrection(*t_, *g).status == CorrectionStatus::Allowed) {
                    EXPECT_EQ(CorrectResult(*t_, g->Number).status, CorrectionStatus::Allowed);
                    line(g.get(), "correction");
                    return g->Number;
                }
        return 0;
    }

    void lateEntry(int id) {
        ASSERT_TRUE(t_->FillByeSlot(id, "Sp\xE4t " + std::to_string(id)));
        engine().WakeIdleMachines();
        line(nullptr, "late entry", JournalField(*t_));
    }

    // Withdraws a participant still in the tournament whose match is not on a machine.
    void withdrawOne() {
        for (auto& p : t_->FPlayers) {
            if (p->ID <= 0 || !t_->IsPlayerActive(p->ID) || engine().PlayerBusy(p->ID)) continue;
            ASSERT_TRUE(t_->RemovePlayer(p->ID));
            engine().WakeIdleMachines();
            line(nullptr, "withdrawal", JournalField(*t_));
            return;
        }
        FAIL() << "nobody to withdraw";
    }

private:
    SeededRandom random_;
    EngineFixture fx_;
    TGame* t_ = nullptr;
    std::vector<JournalEntry> journal_;
};

ReplayReport replay(const std::vector<JournalEntry>& journal, const std::string& state) {
    ReplayReport report;
    std::string error;
    EXPECT_TRUE(ReplayJournal(journal, state, 2, report, error)) << error;
    return report;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

struct EveningCase {
    bool doubleKO;
    std::uint64_t seed;
};

class ReplayedEvening : public ::testing::TestWithParam<EveningCase> {};

TEST_P(ReplayedEvening, WithACorrectionALateEntryAndAWithdrawalEqualsTheStateFile) {
    Evening evening(GetParam().doubleKO, GetParam().seed);
    evening.lateEntry(100);
    evening.play(3);
    ASSERT_NE(evening.correctOne(), 0);
    evening.play(2);
    evening.withdrawOne();
    evening.play(4);
    ASSERT_TRUE(evening.tournament().FRunning);
    const std::string state = SaveStateToBytes(evening.engine());

    const ReplayReport report = replay(evening.journal(), state);
    EXPECT_TRUE(report.differences.empty()) << joined(report.differences);
    EXPECT_TRUE(report.notes.empty()) << joined(report.notes);
    EXPECT_EQ(report.tournaments, 1);
    EXPECT_EQ(report.lines, static_cast<int>(evening.journal().size()) - 1);
}

// After a restart the byes of a tournament share one entry, so a late participant gets an
// entry of his own; the replay, which never restarted, follows the journal's field.
TEST_P(ReplayedEvening, WithARestartBeforeTheLateEntriesEqualsTheStateFile) {
    Evening evening(GetParam().doubleKO, GetParam().seed);
    evening.play(2);
    evening.restart();
    evening.lateEntry(100);
    evening.lateEntry(101);
    evening.play(3);
    const ReplayReport report = replay(evening.journal(), SaveStateToBytes(evening.engine()));
    EXPECT_TRUE(report.differences.empty()) << joined(report.differences);
}

INSTANTIATE_TEST_SUITE_P(Systems, ReplayedEvening,
                         ::testing::Values(EveningCase{false, 1}, EveningCase{false, 7}, EveningCase{true, 3},
                                           EveningCase{true, 11}));

// The state file altered by hand: a decided match's winner swapped (and who moved on) and
// points changed.
TEST(ReplayJournal, NamesEveryHandMadeChangeOfTheStateFile) {
    Evening evening(true, 5);
    evening.play(5);
    TRizaZive altered;
    for (int i = 0; i < 2; ++i) altered.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
    ASSERT_TRUE(LoadStateFromBytes(altered, SaveStateToBytes(evening.engine())));
    TGame& t = *altered.Game(0);
    PGameItem swapped = nullptr;
    for (auto& g : t.RoundAt(0)->Games)
        if (!swapped && g->State == gsFinished && g->Winner && g->Loser && g->Loser->ID > 0) swapped = g.get();
    ASSERT_NE(swapped, nullptr);
    for (PGameItem next : {swapped->NextGame, swapped->LoserGame})
        for (PPlayerItem* side : {&next->Player1, &next->Player2})
            if (*side == swapped->Winner)
                *side = swapped->Loser;
            else if (*side == swapped->Loser)
                *side = swapped->Winner;
    std::swap(swapped->Winner, swapped->Loser);
    PPlayerItem changed = t.FPlayers[0].get();
    changed->Points += 3;

    const ReplayReport report = replay(evening.journal(), SaveStateToBytes(altered));
    const std::string all = joined(report.differences);
    EXPECT_NE(all.find("match " + std::to_string(swapped->Number) + ": "), std::string::npos) << all;
    EXPECT_NE(all.find("'" + changed->Name + "' has " + std::to_string(changed->Points) + " points"), std::string::npos)
        << all;
    EXPECT_EQ(report.differences.size(), 2u) << all;
}

// The first loser (the last place at the end) is compared too: a state file that lost him, as
// a restart did, or names another.
TEST(ReplayJournal, NamesAStateFileWithoutItsFirstLoserOrWithAnother) {
    Evening evening(false, 4);
    evening.play(5);
    ASSERT_NE(evening.tournament().FFirstLoser, nullptr);
    const std::string name = evening.tournament().FFirstLoser->Name;
    EXPECT_TRUE(replay(evening.journal(), SaveStateToBytes(evening.engine())).differences.empty());
    for (bool nobody : {true, false}) {
        TRizaZive altered;
        for (int i = 0; i < 2; ++i) altered.AddAutomat("Ger\xE4t " + std::to_string(i + 1));
        ASSERT_TRUE(LoadStateFromBytes(altered, SaveStateToBytes(evening.engine())));
        TGame& t = *altered.Game(0);
        PPlayerItem other = nullptr;
        for (auto& p : t.FPlayers)
            if (!other && p->ID > 0 && p->Name != name) other = p.get();
        t.FFirstLoser = nobody ? nullptr : other;
        const ReplayReport report = replay(evening.journal(), SaveStateToBytes(altered));
        ASSERT_EQ(report.differences.size(), 1u) << joined(report.differences);
        EXPECT_EQ(report.differences[0], "tournament 'Cup': the first loser is " +
                                             (nobody ? std::string("nobody") : "'" + other->Name + "'") +
                                             " in the state file, '" + name + "' by the journal");
    }
}

// A journal written before the draw and the field were recorded replays with the first
// round of the state file, and says so.
TEST(ReplayJournal, AnOlderJournalTakesTheDrawFromTheStateFile) {
    Evening evening(false, 9);
    evening.play(4);
    for (JournalEntry& e : evening.journal()) e.detail.clear();
    const ReplayReport report = replay(evening.journal(), SaveStateToBytes(evening.engine()));
    EXPECT_TRUE(report.differences.empty()) << joined(report.differences);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("does not record the draw"), std::string::npos);
}

TEST(ReplayJournal, ATournamentStartedButNeitherEndedNorDeletedMustBeInTheStateFile) {
    Evening evening(false, 2);
    evening.play(2);
    std::vector<JournalEntry> journal = evening.journal();
    TRizaZive empty;
    ReplayReport report;
    std::string error;
    ASSERT_TRUE(ReplayJournal(journal, SaveStateToBytes(empty), 2, report, error));
    ASSERT_EQ(report.differences.size(), 1u);
    EXPECT_NE(report.differences[0].find("not in the state file"), std::string::npos);
    journal.push_back(journal.front());
    journal.back().action = "deletion";
    journal.back().detail.clear();
    report = {};
    ASSERT_TRUE(ReplayJournal(journal, SaveStateToBytes(empty), 2, report, error));
    EXPECT_TRUE(report.differences.empty()) << joined(report.differences);
    EXPECT_FALSE(ReplayJournal(journal, "not a state file", 2, report, error));
}

}  // namespace
}  // namespace rz::test
