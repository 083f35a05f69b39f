// Every player's statistics reset (Ctrl+Alt+R after the settings password and a yes): one
// transaction, a journal line, and the operator told in his language; a database another
// program holds changes nothing and journals nothing.

#include <gtest/gtest.h>

#include <optional>

#include "app/statistics_reset.h"
#include "app_fixture.h"
#include "base/atomic_file.h"
#include "engine/journal.h"
#include "foreign_lock.h"

namespace rz::test {
namespace {

// Starts the program in a fresh folder and gives two contacts statistics rows that a reset must
// clear.
class StatisticsResetFlow : public AppFixture {
protected:
    // The clock is set before construction so the journal time compared later equals clock.now();
    // each contact gets three wins, seven points and 12.5 winnings, so wins() reads {3, 3} until a
    // reset.
    Tdata& start(int language) {
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        options.languageIndex = language;
        clock.time = 46000.5;
        data = std::make_unique<Tdata>(options);
        EXPECT_TRUE(data->StartupError().empty()) << data->StartupError();
        for (const char* name : {"Hans", "Anna"}) {
            ContactRecord c;
            c.strNachname = name;
            c.strGeschlecht = "m";
            EXPECT_TRUE(data->contacts->save(c, {}, 0, *data->statistics));
            EXPECT_TRUE(data->statistics->update(c.idIndex, [](StatisticsRecord& r) {
                r.dwWins = 3;
                r.dwScore = 7;
                r.cGewinn = 12.5;
            }));
            ids.push_back(c.idIndex);
        }
        return *data;
    }
    std::vector<int> wins() {
        std::vector<int> out;
        for (int id : ids) {
            std::optional<StatisticsRecord> r;
            EXPECT_TRUE(data->statistics->find(id, r));
            // -1 marks a contact with no statistics row at all, so a deleted row is told apart
            // from a reset one.
            out.push_back(r ? static_cast<int>(r->dwWins) : -1);
        }
        return out;
    }
    std::vector<JournalEntry> journalLines() {
        std::vector<JournalEntry> lines;
        int damaged = 0;
        // The count of damaged lines is dropped; only readable entries are compared.
        ReadJournal(Journal::PathOf(folder.string() + "/system/var"), lines, damaged);
        return lines;
    }

    std::vector<int> ids;
};

TEST_F(StatisticsResetFlow, ALockedDatabaseChangesNothingThenTheResetIsBookedJournalledAndTold) {
    // Both language indices run, because the notices are compared against texts 205 and 204 of the
    // chosen language.
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        ids.clear();
        // The previous round's Tdata is destroyed before its folders are removed, so each round
        // starts with neither a database nor a journal.
        data.reset();
        fs::remove_all(folder / "database");
        fs::remove_all(folder / "system/var");
        Tdata& d = start(language);
        Journal journal(folder.string() + "/system/var");

        {
            ForeignLock lock((folder / "database/dart.ABS").string());
            ASSERT_TRUE(lock.locked());
            // A 50 ms busy timeout makes the reset give up quickly on the locked database instead
            // of waiting on it.
            d.databases.db().setBusyTimeout(50);
            EXPECT_FALSE(ResetAllStatistics(d, journal));
        }
        ASSERT_EQ(d.notices.size(), 1u);
        // Only the first 20 characters are compared, because the notice also carries the
        // database's last error, which is checked next.
        EXPECT_EQ(d.notices[0].substr(0, 20), d.lan.text(205).substr(0, 20)) << d.notices[0];
        EXPECT_NE(d.notices[0].find(d.databases.lastError()), std::string::npos);
        EXPECT_EQ(wins(), std::vector<int>(2, 3));
        EXPECT_TRUE(journalLines().empty());

        d.notices.clear();
        // The foreign lock was released at the end of the block above, so the same reset now goes
        // through.
        EXPECT_TRUE(ResetAllStatistics(d, journal));
        EXPECT_EQ(d.notices, std::vector<std::string>{d.lan.text(204)});
        EXPECT_EQ(wins(), std::vector<int>(2, 0));
        const std::vector<JournalEntry> lines = journalLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].action, "statistics reset");
        // A reset belongs to no tournament, so its journal line names none.
        EXPECT_EQ(lines[0].tournament, "");
        EXPECT_EQ(lines[0].time, clock.now());
    }
}

}  // namespace
}  // namespace rz::test
