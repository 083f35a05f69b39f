// Ctrl+Alt+R in the real program under Xvfb: every player's statistics are reset only behind
// the settings password and a question, both in the operator's language; the reset is told in
// that language too and written to the evening's journal. A wrong password or a No leaves every
// figure as it was.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <sstream>

#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"
#include "lang/zv_lan.h"
#include "operator_hand.h"
#include "program_fixture.h"
#include "settings/game_data.h"
#include "settings/settings_file.h"

namespace rz::test {
namespace {

class StatisticsReset : public ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr TDateTime kNow = 46000.75;

    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        clock.time = kNow;
        Databases dbs;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), kNow));
        ASSERT_TRUE(dbs.openUserDatabase((folder / "database/contacts.abs").string()));
        StatisticsStore statistics(dbs);
        ContactStore contacts(dbs);
        for (const char* name : {"Hans", "Anna"}) {
            ContactRecord c;
            c.strNachname = name;
            c.strVorname = "Test";
            c.strGeschlecht = "m";
            ASSERT_TRUE(contacts.save(c, {}, 0, statistics));
            ASSERT_TRUE(statistics.update(c.idIndex, [](StatisticsRecord& r) {
                r.dwWins = 4;
                r.dwLoose = 2;
                r.dwScore = 11;
                r.cGewinn = 25;
            }));
            ids.push_back(c.idIndex);
        }
        dbs.close();
        TGameData settings;
        setMissingDocumentDefaults(settings);
        settings.pwSettings = "4711";
        ASSERT_TRUE(saveSettings(settings, (folder / "system/var/rizazive.xml").string()));
    }

    // Presses Ctrl+Alt+R on the main window; `answers` answer the dialogs that come, one each,
    // and what each showed is kept in `seen`. A dialog beyond the answers is cancelled.
    void pressReset(std::deque<DialogAnswer> answers) {
        seen = AnswerDialogs(std::move(answers), [this] {
                   QTest::keyClick(&main->surface(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
               }).shown;
    }
    // Answers a password prompt; any other dialog is a failure, and is cancelled.
    static DialogAnswer password(const char* text) {
        return [text](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>("edText");
            EXPECT_NE(edit, nullptr) << "no password prompt";
            if (!edit) return d.reject();
            edit->setText(QString::fromLatin1(text));
            d.findChild<QPushButton*>("btnOK")->click();
        };
    }
    static DialogAnswer button(const char* name) {
        return [name](QDialog& d) {
            auto* b = d.findChild<QPushButton*>(name);
            EXPECT_NE(b, nullptr) << name;
            if (!b) return d.reject();
            b->click();
        };
    }
    int wins(int id) {
        std::optional<StatisticsRecord> r;
        EXPECT_TRUE(main->data().statistics->find(id, r));
        return r ? static_cast<int>(r->dwWins) : -1;
    }
    std::string journal() {
        std::ifstream in(folder / "system/var/journal.csv", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::vector<int> ids;
    std::vector<ShownDialog> seen;
};

TEST_P(StatisticsReset, AsksThePasswordAndAQuestionInTheOperatorsLanguageAndJournalsTheReset) {
    Tdata::Options options;
    options.languageIndex = GetParam();
    startProgram(options);
    const TzvLan& lan = main->data().lan;

    // A wrong password: no question, nothing reset.
    pressReset({password("1234")});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].prompt, lan.text(9));
    EXPECT_EQ(wins(ids[0]), 4);

    // The right password, then No: nothing reset.
    pressReset({password("4711"), button("btnNo")});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].message, lan.text(202));
    EXPECT_EQ(wins(ids[0]), 4);
    EXPECT_EQ(journal().find("statistics reset"), std::string::npos);

    // Yes: every player's statistics are reset, the operator is told so in his language, and
    // the journal has the line.
    pressReset({password("4711"), button("btnYes"), button("btnOK")});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].message, lan.text(204));
    for (int id : ids) EXPECT_EQ(wins(id), 0) << id;
    EXPECT_NE(journal().find("\"statistics reset\""), std::string::npos) << journal();
}

INSTANTIATE_TEST_SUITE_P(Languages, StatisticsReset, ::testing::Values(0, 1));

}  // namespace
}  // namespace rz::test
