/*
 * Exercises the contact editor TfrmUser against databases created in a temporary folder, the
 * German or English language file from the assets, a scripted dialog host and a fixed clock. The
 * host answers text and file prompts and records each call's caption and message. Contacts are
 * stored through ContactStore. An editor is built with editor(), driven by object names, and its
 * effect is checked on widgets and on rows read back with row(). Nested date and photo dialogs run
 * through the runner member, which aborts unless a test replaces it before building the editor.
 * The cases cover name checks, saving before navigation, ratings, country entry, text widths and
 * photos.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <optional>
#include <string>

#include "base/tdatetime.h"
#include "db/contact_store.h"
#include "db/databases.h"
#include "db/game_end.h"
#include "db/statistics_store.h"
#include "dialogs/small_touch_list.h"
#include "dialogs/contact_editor.h"
#include "dialogs/photo_dialog.h"
#include "host/qt_text.h"
#include "host/scripted_dialog_host.h"
#include "lang/zv_lan.h"
#include "settings/game_data.h"
#include "views/player_pictures.h"

namespace rz {
namespace {

// Language files live in the assets folder, two levels above the test data folder that is given at
// build time.
const std::string kLanguageFolder = std::string(RIZAZIVE_TEST_DATA_DIR) + "/../../assets/lan/";

class UserEditor : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, hence pattern.data(). Both databases are created in
    // that folder. The clock is set to 2024-03-15, which a new contact takes as its birth date.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "rizazive-user-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "dart.ABS").string(), 45000)) << dbs.lastError();
        ASSERT_TRUE(dbs.openUserDatabase((folder / "contacts.abs").string())) << dbs.lastError();
        ASSERT_TRUE(lan.loadLanguage(kLanguageFolder + "rizazive.de"));
        ASSERT_TRUE(encodeDate(2024, 3, 15, clock.time));
    }
    // remove_all with an error_code does not throw, so a failed cleanup cannot fail a test.
    void TearDown() override {
        dbs.close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Each call builds a fresh editor on the shared fixture members. languageIndex 0 gives German
    // texts and 1 English, as the money and list checks show.
    std::unique_ptr<TfrmUser> editor(int languageIndex = 0) {
        return std::make_unique<TfrmUser>(
            TfrmUserServices{dbs, lan, host, gameData, clock, languageIndex, QString(), QImage(), runner});
    }
    // Saves a minimal male contact and returns its new id. Wins and losses are written afterwards
    // by SQL straight into main.tblUser.
    int store(const char* vorname, const char* nachname, int wins = 0, int losses = 0) {
        ContactRecord c;
        c.strVorname = vorname;
        c.strNachname = nachname;
        c.strGeschlecht = "m";
        EXPECT_TRUE(contacts.save(c, {}, 2, statistics)) << dbs.lastError();
        if (wins != 0 || losses != 0) {
            EXPECT_TRUE(dbs.db().exec("UPDATE main.tblUser SET dwWins = " + std::to_string(wins) +
                                      ", dwLoose = " + std::to_string(losses) +
                                      " WHERE idxUserID = " + std::to_string(c.idIndex)));
        }
        return c.idIndex;
    }
    // Reads a contact with its statistics back as the database holds it, apart from anything the
    // editor shows.
    std::optional<ContactRow> row(int id) {
        std::optional<ContactRow> out;
        EXPECT_TRUE(contacts.load(id, statistics, out));
        return out;
    }
    static QLineEdit* field(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }
    static TouchPickList* list(QWidget& w, const char* name) { return w.findChild<TouchPickList*>(name); }
    static void click(QWidget& w, const char* name) {
        QTest::mouseClick(w.findChild<QPushButton*>(name), Qt::LeftButton);
    }

    std::filesystem::path folder;
    Databases dbs;
    ContactStore contacts{dbs};
    StatisticsStore statistics{dbs};
    TzvLan lan;
    ScriptedDialogHost host;
    TGameData gameData;
    ManualClock clock;
    // Default for nested modal dialogs is abort, so a date or photo dialog that no test scripts
    // changes nothing.
    ModalRunner runner = [](QDialog&) { return kModalAbort; };
};

TEST_F(UserEditor, GenderGuessOnlyForALowerCaseEndingWithoutSurname) {
    struct Case {
        const char* vorname;
        const char* nachname;
        int gender;
    };
    // Names ending in lower-case a or e give gender index 1 while the surname is empty. An
    // upper-case ending, another ending or any surname leaves index 0.
    const Case cases[] = {{"Anna", "", 1}, {"Marie", "", 1}, {"ANNA", "", 0}, {"Jan", "", 0}, {"Anna", "Maier", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vorname);
        auto dlg = editor();
        // The first name is typed through the on-screen prompt, then the field is left.
        host.answerText(1, c.vorname);
        field(*dlg, "edNachname")->setText(c.nachname);
        // Clicking the field opens a text prompt on the host; the scripted answer becomes the
        // field's text.
        QTest::mouseClick(field(*dlg, "edVorname"), Qt::LeftButton);
        EXPECT_EQ(field(*dlg, "edVorname")->text(), c.vorname);
        // The guess runs when the field is left, called directly here.
        dlg->edVornameExit();
        EXPECT_EQ(list(*dlg, "cbGeschlecht")->currentIndex(), c.gender);
    }
    EXPECT_EQ(host.calls().back().caption, lan.text(48));
}

TEST_F(UserEditor, NewContactDuplicateNamesAreRefused) {
    // The stored names are lower case and the typed ones capitalised, so the duplicate check
    // ignores case.
    const int hans = store("hans", "maier");
    auto dlg = editor();
    field(*dlg, "edVorname")->setText("Hans");
    field(*dlg, "edNachname")->setText("Maier");
    // SaveContact(-1) saves as a new contact. On refusal it returns -1 after exactly one message,
    // with texts 45 and 46.
    EXPECT_EQ(dlg->SaveContact(-1), -1);
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].caption, lan.text(45));
    EXPECT_EQ(host.calls()[0].message, lan.text(46));
    EXPECT_EQ(dlg->NewUserIndex(), -1);

    // With a different first name the save goes through on OK. Gender pick 1 is stored as w and
    // rating pick 4 as 4. The country defaults to text 90 and the birth date to the clock's day.
    field(*dlg, "edVorname")->setText("Hanna");
    list(*dlg, "cbGeschlecht")->pick(1);
    list(*dlg, "cbWertung")->pick(4);
    click(*dlg, "btnOK");
    EXPECT_EQ(dlg->result(), kModalOK);
    ASSERT_GT(dlg->NewUserIndex(), hans);
    const auto hanna = row(dlg->NewUserIndex());
    ASSERT_TRUE(hanna);
    EXPECT_EQ(hanna->contact.strVorname, "Hanna");
    EXPECT_EQ(hanna->contact.strGeschlecht, "w");
    EXPECT_EQ(hanna->contact.strLand, lan.text(90)) << "the first country of the sorted list";
    EXPECT_EQ(hanna->statistics.dwWertung, 4);
    EXPECT_TRUE(hanna->statistics.hasRow);
    EXPECT_EQ(formatIsoDate(hanna->contact.dateGeburt), "2024-03-15");
}

TEST_F(UserEditor, OnlyOneNameIsEnoughAndNoNameIsRefused) {
    auto dlg = editor();
    // With both names empty, OK is refused with text 89 and the dialog stays open. A surname alone
    // is accepted.
    click(*dlg, "btnOK");
    EXPECT_EQ(dlg->result(), 0) << "stays open";
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].message, lan.text(89));
    field(*dlg, "edNachname")->setText("Solo");
    EXPECT_GT(dlg->SaveContact(-1), 0);
}

TEST_F(UserEditor, NavigationSavesFirstAndStopsOnAFailedSave) {
    const int first = store("Anton", "Alt");
    const int second = store("Berta", "Bauer");
    auto dlg = editor();
    // On the first of two contacts, Prior is disabled and Next is enabled.
    ASSERT_TRUE(dlg->LoadContact(first));
    EXPECT_FALSE(dlg->findChild<QPushButton*>("btnNavPrior")->isEnabled());
    EXPECT_TRUE(dlg->findChild<QPushButton*>("btnNavNext")->isEnabled());
    field(*dlg, "edOrt")->setText("Wien");
    // Next saves the first contact's edited place before moving, as the row read back shows.
    click(*dlg, "btnNavNext");
    EXPECT_EQ(dlg->CurrentNumber(), second);
    EXPECT_EQ(field(*dlg, "edVorname")->text(), "Berta");
    EXPECT_EQ(row(first)->contact.strOrt, "Wien");
    // The second contact is the last one, so Last is disabled.
    EXPECT_FALSE(dlg->findChild<QPushButton*>("btnNavLast")->isEnabled());

    field(*dlg, "edVorname")->clear();
    field(*dlg, "edNachname")->clear();
    // With both names cleared, the save before moving fails with text 89. The editor stays on the
    // second contact and its stored names are untouched.
    click(*dlg, "btnNavFirst");
    EXPECT_EQ(dlg->CurrentNumber(), second);
    EXPECT_EQ(host.calls().back().message, lan.text(89));
    EXPECT_EQ(row(second)->contact.strVorname, "Berta");
    // An id with no contact fails to load.
    EXPECT_FALSE(dlg->LoadContact(999));
}

TEST_F(UserEditor, ANewContactHasNoNavigationAndIsOnlySavedByOK) {
    store("Anton", "Alt");
    auto dlg = editor();
    // A new contact shows no navigation buttons.
    for (const char* name : {"btnNavFirst", "btnNavPrior", "btnNavNext", "btnNavLast"})
        EXPECT_TRUE(dlg->findChild<QPushButton*>(name)->isHidden()) << name;
    field(*dlg, "edNachname")->setText("Neu");
    // Cancel saves nothing, so only the contact stored above exists.
    click(*dlg, "btnCancel");
    EXPECT_EQ(dlg->NewUserIndex(), -1) << "cancelled: nothing new";
    std::vector<ContactRow> all;
    ASSERT_TRUE(contacts.listAll(all));
    EXPECT_EQ(all.size(), 1u);
    // A stored contact can be browsed.
    auto stored = editor();
    ASSERT_TRUE(stored->LoadContact(all[0].contact.idIndex));
    // A loaded contact shows the navigation buttons again.
    EXPECT_FALSE(stored->findChild<QPushButton*>("btnNavNext")->isHidden());
}

TEST_F(UserEditor, AStoredRatingBeyondTheListIsKeptAndMoneyFollowsTheLanguage) {
    const int id = store("Anton", "Alt");
    // Rating 7 is past the end of the list, whose last entry is the professional class. The money
    // columns are set directly so their formatting can be checked.
    ASSERT_TRUE(dbs.db().exec("UPDATE main.tblUser SET dwWertung = 7, cGewinn = 1234.5, cEingezahlt = 9.9 WHERE idxUserID = " +
                              std::to_string(id)));
    for (int language : {0, 1}) {
        ASSERT_TRUE(lan.loadLanguage(kLanguageFolder + (language == 0 ? "rizazive.de" : "rizazive.en")));
        auto dlg = editor(language);
        ASSERT_TRUE(dlg->LoadContact(id));
        const QString won = dlg->findChild<QLabel*>("lMoneyOutValue")->text();
        // German puts the euro sign after a comma decimal and English puts it before a point
        // decimal, both with two decimals.
        EXPECT_EQ(won, language == 0 ? QString::fromUtf8("1234,50 €") : QString::fromUtf8("€1234.50")) << language;
        // The sexes and rating classes in the operator's language too.
        EXPECT_EQ(list(*dlg, "cbGeschlecht")->items().first(),
                  language == 0 ? QString::fromUtf8("Männlich") : QStringLiteral("Male"));
        EXPECT_EQ(list(*dlg, "cbWertung")->items().last(),
                  language == 0 ? QStringLiteral("Profi") : QStringLiteral("Professional"));
        field(*dlg, "edOrt")->setText("Graz");
        // Saving without touching the rating list keeps the out-of-list value 7.
        ASSERT_EQ(dlg->SaveContact(id), id);
        EXPECT_EQ(row(id)->statistics.dwWertung, 7) << "kept as stored";
    }
    // What the operator picks is what is saved.
    auto dlg = editor();
    ASSERT_TRUE(dlg->LoadContact(id));
    // An actual pick from the list replaces the stored value.
    list(*dlg, "cbWertung")->pick(3);
    ASSERT_EQ(dlg->SaveContact(id), id);
    EXPECT_EQ(row(id)->statistics.dwWertung, 3);
}

TEST_F(UserEditor, ADatabaseThatCannotBeWrittenKeepsTheDialogOpenAndSaysWhy) {
    const int id = store("Anton", "Alt");
    // The TEMP trigger makes every UPDATE of contacts.tblUser fail with the message disk full.
    ASSERT_TRUE(dbs.db().exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON contacts.tblUser "
                              "BEGIN SELECT RAISE(FAIL, 'disk full'); END"));
    auto dlg = editor();
    ASSERT_TRUE(dlg->LoadContact(id));
    field(*dlg, "edOrt")->setText("Linz");
    click(*dlg, "btnOK");
    // The failed save keeps the dialog open with the edited text intact, and the host's last
    // message contains the database's error text.
    EXPECT_EQ(dlg->result(), 0) << "stays open";
    EXPECT_EQ(field(*dlg, "edOrt")->text(), "Linz");
    ASSERT_FALSE(host.calls().empty());
    EXPECT_NE(host.calls().back().message.find("disk full"), std::string::npos) << host.calls().back().message;
}

TEST_F(UserEditor, NewCountryComesFirstAndIsListedNextTime) {
    auto dlg = editor();
    TouchPickList* land = list(*dlg, "cbLand");
    // A fresh database offers four countries. The last one, text 93, is the entry for adding a new
    // country.
    ASSERT_EQ(land->count(), 4);
    EXPECT_EQ(land->items().back().toStdString(), lan.text(93));
    host.answerText(1, "Italien");
    // Picking that entry prompts with caption 94, prefilled with text 91. The answer is inserted
    // at index 0 and selected.
    land->pick(land->count() - 1);
    EXPECT_EQ(host.calls().back().caption, lan.text(94));
    EXPECT_EQ(host.calls().back().message, lan.text(91)) << "prefilled";
    EXPECT_EQ(land->currentIndex(), 0);
    EXPECT_EQ(land->currentText(), "Italien");
    // Cancelling the prompt keeps the country chosen before.
    land->pick(land->count() - 1);
    EXPECT_EQ(land->currentText(), "Italien");
    field(*dlg, "edNachname")->setText("Rossi");
    // The new country is saved with the contact, and the next editor lists it as a fifth entry.
    const int id = dlg->SaveContact(-1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(row(id)->contact.strLand, "Italien");
    auto next = editor();
    EXPECT_TRUE(list(*next, "cbLand")->items().contains("Italien"));
    EXPECT_EQ(list(*next, "cbLand")->count(), 5);
}

TEST_F(UserEditor, TextsLongerThanTheDatabaseKeepsAreCutWhereTheOperatorSeesThem) {
    struct Case {
        const char* field;
        int width;
        std::string ContactRecord::*stored;
    };
    // Each row gives a field, its width in characters and the ContactRecord member it is saved to:
    // 32 for names, nick and mail, 64 for address and place, and 16 for the postcode.
    const Case cases[] = {
        {"edVorname", 32, &ContactRecord::strVorname}, {"edNachname", 32, &ContactRecord::strNachname},
        {"edNick", 32, &ContactRecord::strNick},       {"edMail", 32, &ContactRecord::strMail},
        {"edAdresse", 64, &ContactRecord::strAdresse}, {"edPLZ", 16, &ContactRecord::strPLZ},
        {"edOrt", 64, &ContactRecord::strOrt},
    };
    auto dlg = editor();
    // Typed on the keyboard: 70 characters, umlauts among them (one byte each in the database).
    std::string typed;
    // Every seventh character from index 3 is the non-ASCII byte and the rest run a to z. At 70
    // characters the text exceeds every width.
    for (int i = 0; i < 70; ++i) typed += (i % 7 == 3) ? '\xE4' : static_cast<char>('a' + i % 26);
    for (const Case& c : cases) {
        host.answerText(1, typed);
        // Clicking opens the prompt, and the scripted 70 characters come back cut to the field's
        // width.
        QTest::mouseClick(field(*dlg, c.field), Qt::LeftButton);
        EXPECT_EQ(field(*dlg, c.field)->text().size(), c.width) << c.field;
    }
    // A new country is cut the same way.
    TouchPickList* land = list(*dlg, "cbLand");
    host.answerText(1, typed);
    land->pick(land->count() - 1);
    EXPECT_EQ(land->currentText().size(), ContactTextWidths::country);
    const int id = dlg->SaveContact(-1);
    ASSERT_GT(id, 0) << (host.calls().empty() ? "" : host.calls().back().message);
    const std::optional<ContactRow> saved = row(id);
    ASSERT_TRUE(saved);
    for (const Case& c : cases)
        EXPECT_EQ(saved->contact.*c.stored, toCp1252(field(*dlg, c.field)->text())) << "stored as shown: " << c.field;
    EXPECT_EQ(saved->contact.strLand, toCp1252(land->currentText()));
}

TEST_F(UserEditor, AutomaticRatingFollowsTheStatisticsAndLocksTheList) {
    // 90 wins and 10 losses go straight into the statistics.
    const int id = store("Pia", "Profi", 90, 10);
    auto dlg = editor();
    ASSERT_TRUE(dlg->LoadContact(id));
    // Before automatic rating is switched on, the loaded list shows index 2.
    EXPECT_EQ(list(*dlg, "cbWertung")->currentIndex(), 2);
    // Ticking automatic rating disables the list and sets it to RatingClass(90, 10).
    QTest::mouseClick(dlg->findChild<QCheckBox*>("cbAutoCalc"), Qt::LeftButton);
    EXPECT_FALSE(list(*dlg, "cbWertung")->isEnabled());
    EXPECT_EQ(list(*dlg, "cbWertung")->currentIndex(), RatingClass(90, 10));
    EXPECT_EQ(dlg->findChild<QLabel*>("lWinsValue")->text(), "90");
    // OK stores the flag in gameData and the computed rating in the database.
    click(*dlg, "btnOK");
    EXPECT_TRUE(gameData.AutoCalcReview);
    EXPECT_EQ(row(id)->statistics.dwWertung, RatingClass(90, 10));
    // With the flag already set, a new editor starts with the list disabled.
    gameData.AutoCalcReview = true;
    auto locked = editor();
    EXPECT_FALSE(list(*locked, "cbWertung")->isEnabled());
}

TEST_F(UserEditor, BirthDateAndPhotoGoThroughTheirDialogs) {
    const int id = store("Otto", "Ofen");
    QString heading;
    // One runner serves both nested dialogs. The photo dialog is told apart by qobject_cast and
    // gets a 300 by 300 red picture. Any other dialog is the date dialog, whose heading is
    // recorded before one year step and OK.
    runner = [&](QDialog& d) {
        if (auto* photo = qobject_cast<TfrmUserImage*>(&d)) {
            QImage red(300, 300, QImage::Format_RGB32);
            red.fill(Qt::red);
            photo->takePicture(red);
            photo->accept();
            return d.result();
        }
        heading = d.findChild<QLabel*>("lHeading")->text();
        QTest::mouseClick(d.findChild<QPushButton*>("btnYearUp"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        return d.result();
    };
    auto dlg = editor();
    ASSERT_TRUE(dlg->LoadContact(id));
    click(*dlg, "btnGeburtsdatum");
    // The heading is language text 66 filled with the surname, then the first name.
    EXPECT_EQ(heading.toStdString(), lan.formatted(66, {"Ofen Otto"}));
    // A stored contact without birth date has day 0, 30 December 1899; one year up.
    EXPECT_EQ(formatIsoDate(dlg->birthDate()), "1900-12-30");

    // Clicking the picture opens the photo dialog. The 40 by 40 thumbnail is ready at once, but
    // the database gets no picture until the save.
    QTest::mouseClick(dlg->findChild<QWidget*>("ppUserImage"), Qt::LeftButton);
    EXPECT_TRUE(dlg->photoChanged());
    EXPECT_EQ(dlg->thumbnail().size(), QSize(40, 40));
    QImage before;
    ASSERT_TRUE(ReadLargePicture(contacts, id, before));
    EXPECT_TRUE(before.isNull()) << "the photo reaches the database only with the save";
    click(*dlg, "btnOK");
    QImage large, thumb;
    ASSERT_TRUE(ReadLargePicture(contacts, id, large));
    ASSERT_TRUE(ReadThumbnail(contacts, id, thumb));
    // After the save, the large picture is 256 by 256 and red at its centre, and the thumbnail is
    // 40 by 40.
    EXPECT_EQ(large.size(), QSize(256, 256));
    EXPECT_EQ(thumb.size(), QSize(40, 40));
    EXPECT_EQ(QColor(large.pixel(128, 128)), QColor(Qt::red));
}

// Saves a grab of the filled editor for each language into the build folder. The only checks are
// that the save works and that the English Cancel caption is not the German one.
TEST_F(UserEditor, ScreenshotsInGermanAndEnglish) {
    const int id = store("Anna", "Beispiel", 12, 5);
    for (const char* language : {"de", "en"}) {
        TzvLan translated;
        ASSERT_TRUE(translated.loadLanguage(kLanguageFolder + "rizazive." + language));
        const int index = std::string(language) == "de" ? 0 : 1;
        TfrmUser dlg(TfrmUserServices{dbs, translated, host, gameData, clock, index, QString(), QImage(), runner});
        ASSERT_TRUE(dlg.LoadContact(id));
        dlg.show();
        const QImage shot = dlg.grab().toImage();
        EXPECT_TRUE(shot.save(QString::fromLatin1(RIZAZIVE_BUILD_DIR) + "/contact_editor_" + language + ".png"));
        if (index == 1) {
            EXPECT_NE(dlg.findChild<QPushButton*>("btnCancel")->text(), "Abbrechen");
        }
    }
}

}  // namespace
}  // namespace rz
