/*
 * Drives the tournament properties dialog through its named child widgets and checks what it
 * shows, what it refuses and what it writes. Each test adds contacts with the fixture's
 * addContact, opens a dialog with makeDialog and moves contacts into the participant list with
 * addParticipants. Messages and prompts go to the fixture's scripted host: answers queued with
 * answerText and answerQuestion are used in order, and its recorded calls are inspected
 * afterwards. Modal dialogs run through runner_ and the contact editor through editor_.
 * Definitions written by WriteDefinition are read back with ReadTournamentDefinition, IniFile or
 * as raw bytes.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>

#include <QMouseEvent>
#include <QTest>

#include "base/atomic_file.h"
#include "base/ini_file.h"
#include "dialogs/keypad_dialog.h"
#include "engine/definition_file.h"
#include "properties_fixture.h"

namespace rz::test {
namespace {

using Kind = ScriptedDialogHost::Kind;

// Maps ids to display names for failure messages, with "?" for an id the dialog holds no entry
// for.
std::vector<std::string> names(TfrmProperties& d, const std::vector<int>& ids) {
    std::vector<std::string> out;
    for (int id : ids) out.push_back(d.entry(id) ? d.entry(id)->name : "?");
    return out;
}

class PropertiesDialog : public PropertiesFixture {};

TEST_F(PropertiesDialog, OpensOnTheFirstPageWithDefaultsAndAllContacts) {
    addContact("Maier", "Hans", "m");
    addContact("Huber", "Eva", "w");
    auto d = makeDialog();
    EXPECT_EQ(child<QTabWidget>(*d, "pcMain")->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(*d, "edName")->text(), "Default");
    EXPECT_EQ(child<QComboBox>(*d, "cbSystem")->currentText(), "Einfaches KO");
    EXPECT_FALSE(child<QComboBox>(*d, "cbOrder")->isEnabled());
    // cbOrder is disabled under the first system (index 0) and becomes enabled once index 1 is
    // chosen.
    child<QComboBox>(*d, "cbSystem")->setCurrentIndex(1);
    EXPECT_TRUE(child<QComboBox>(*d, "cbOrder")->isEnabled());
    EXPECT_EQ(child<QComboBox>(*d, "cbCurrency")->currentText(), QString(QChar(0x20AC)));
    // Both contacts are listed because neither is a participant yet, and the count label reflects
    // that.
    EXPECT_EQ(d->contactListIds().size(), 2u);
    EXPECT_EQ(label(*d, "lCountLeft"), "2 Kontakte");
    auto* machines = child<QListWidget>(*d, "ovAutomaten");
    ASSERT_EQ(machines->count(), 3);
    EXPECT_EQ(machines->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(machines->item(1)->checkState(), Qt::Unchecked);
    // Every contact listed has a statistics row now.
    std::optional<StatisticsRecord> row;
    ASSERT_TRUE(statistics_.find(d->contactListIds()[1], row));
    EXPECT_TRUE(row.has_value());
}

TEST_F(PropertiesDialog, APlayerOfAnotherRunningTournamentIsNotedNotRefused) {
    const int hans = addContact("Maier", "Hans", "m");
    const int eva = addContact("Huber", "Eva", "w");
    // The arguments give one running tournament, "Abend", and mark Hans as playing in it. He gets
    // a note naming it instead of being hidden or refused.
    auto d = makeDialog({"Abend"}, {{hans, "Abend"}});
    ASSERT_NE(d->entry(hans), nullptr);
    EXPECT_EQ(d->entry(hans)->note, "spielt bereits in \"Abend\"");
    EXPECT_TRUE(d->entry(eva)->note.empty());
    // He can still be made a participant.
    addParticipants(*d, {hans});
    EXPECT_EQ(d->participantIds(), std::vector<int>{hans});
}

TEST_F(PropertiesDialog, OneContactAndOneParticipantAreCountedInTheSingular) {
    const int only = addContact("Solo", "Sam", "m");
    auto d = makeDialog();
    // One contact takes the singular "Kontakt", while zero, after the move, takes the plural.
    // "Teilnehmer" reads the same for one and for many.
    EXPECT_EQ(label(*d, "lCountLeft"), "1 Kontakt");
    addParticipants(*d, {only});
    EXPECT_EQ(label(*d, "lCountLeft"), "0 Kontakte");
    EXPECT_EQ(label(*d, "lCountRight"), "1 Teilnehmer");
}

TEST_F(PropertiesDialog, NegativeMoneyIsRefusedAndZeroSharesAreExplained) {
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(addContact("Name" + std::to_string(i), "V", "m"));
    auto d = makeDialog();
    addParticipants(*d, ids);
    auto* fee = child<QLineEdit>(*d, "edNenngeld");
    // Typed on the on-screen keyboard: refused with a message, the field keeps its value.
    host_.answerText(1, "-10");
    QTest::mouseClick(fee, Qt::LeftButton);
    EXPECT_EQ(fee->text(), "9,90");
    ASSERT_FALSE(host_.calls().empty());
    EXPECT_EQ(host_.calls().back().message, lan_.text(147));
    // A share is typed on the keypad, which has no minus key.
    bool keypadShown = false;
    // runner_ receives each modal dialog and aborts any that is not the keypad. On the keypad
    // every key is checked for a minus sign, then 4 and 5 are pressed and confirmed, which leaves
    // "45" in the share field.
    runner_ = [&](QDialog& dialog) {
        auto* keypad = qobject_cast<TfrmDlgNumbers*>(&dialog);
        if (!keypad) return kModalAbort;
        keypadShown = true;
        for (QPushButton* key : keypad->findChildren<QPushButton*>()) EXPECT_FALSE(key->text().contains('-'));
        keypad->pressKey("4");
        keypad->pressKey("5");
        keypad->confirm();
        return keypad->result();
    };
    QTest::mouseClick(child<QLineEdit>(*d, "edPlatz1"), Qt::LeftButton);
    EXPECT_TRUE(keypadShown);
    EXPECT_EQ(child<QLineEdit>(*d, "edPlatz1")->text(), "45");
    // A negative share that got into the field (a definition file) stops the start.
    child<QLineEdit>(*d, "edPlatz2")->setText("-5");
    // The click must add exactly one message, so the negative share is the only complaint raised
    // before the start stops.
    const std::size_t before = host_.calls().size();
    child<QPushButton>(*d, "btnStart")->click();
    EXPECT_EQ(d->result(), 0) << "not started";
    ASSERT_EQ(host_.calls().size(), before + 1);
    EXPECT_EQ(host_.calls().back().message, lan_.text(147));
    // All shares 0: nothing is paid, and the dialog says so.
    for (int i = 1; i <= 5; ++i) child<QLineEdit>(*d, ("edPlatz" + std::to_string(i)).c_str())->setText("0");
    // With every share at 0, the warning label shows text 146 and each place shows 0,00€.
    EXPECT_EQ(label(*d, "lWarning"), QString::fromStdString(lan_.text(146)));
    EXPECT_EQ(label(*d, "lPlatz1"), QString::fromUtf8("0,00€"));
}

TEST_F(PropertiesDialog, SortKeysAndDirections) {
    // The ratings 3, 1, 5 and 0 give the rating key an order unlike either name order. The two
    // Mosers show how a shared surname is ordered.
    const int anna = addContact("Adler", "Anna", "w", 3);
    const int bert = addContact("Zahn", "Bert", "m", 1);
    const int carl = addContact("Moser", "Carl", "m", 5);
    const int dora = addContact("Moser", "Dora", "w", 0);
    auto d = makeDialog();
    addParticipants(*d, {carl, anna, dora, bert});
    auto* key = child<QComboBox>(*d, "cbSortRight");
    auto* dir = child<QComboBox>(*d, "cbSortRightAsc");
    struct Case {
        int key, dir;
        std::vector<int> order;
    };
    // Key 0 sorts by first name (Anna, Bert, Carl, Dora). Key 1 sorts by surname, with Dora before
    // Carl among the Mosers. Key 2 sorts by sex, and key 3 by rating 0, 1, 3, 5. The second
    // direction reverses each list exactly.
    const Case cases[] = {
        {0, 0, {anna, bert, carl, dora}}, {0, 1, {dora, carl, bert, anna}},
        {1, 0, {bert, dora, carl, anna}}, {1, 1, {anna, carl, dora, bert}},  // "Aufsteigend" lists names Z..A
        {2, 0, {dora, anna, bert, carl}}, {2, 1, {carl, bert, anna, dora}},  // "w" before "m" when ascending
        {3, 0, {dora, bert, anna, carl}}, {3, 1, {carl, anna, bert, dora}},
    };
    for (const Case& c : cases) {
        key->setCurrentIndex(c.key);
        dir->setCurrentIndex(c.dir);
        // The printed names make a failing case readable without looking up ids.
        EXPECT_EQ(d->participantIds(), c.order) << key->currentText().toStdString() << " "
                                                << dir->currentText().toStdString() << ": "
                                                << ::testing::PrintToString(names(*d, d->participantIds()));
    }
    // The contact list has its own sort settings; moving back sorts by them.
    child<QComboBox>(*d, "cbSortLeft")->setCurrentIndex(1);
    auto* right = child<QListWidget>(*d, "ovActive");
    right->item(0)->setSelected(true);  // Carl (rating sort, descending)
    child<QPushButton>(*d, "btnRemove")->click();
    // Carl is the only contact who is not a participant, so the contact list holds just him.
    EXPECT_EQ(d->contactListIds(), std::vector<int>{carl});
    EXPECT_EQ(d->participantIds().size(), 3u);
    EXPECT_EQ(right->selectedItems().size(), 1);  // the entry now at that place is selected
}

TEST_F(PropertiesDialog, SearchAndSexFilterTheContactListOnly) {
    const int maier = addContact("Maier", "Josef", "m");
    const int huber = addContact("Huber", "Hans", "m");
    const int mai = addContact("Lang", "Maike", "w");
    const int part = addContact("Kaiser", "Otto", "m");
    auto d = makeDialog();
    addParticipants(*d, {part});
    // The search field opens its prompt on a mouse release, so a bare release event is sent to it
    // and its queued answer is "MAI". Matching ignores case: Maier and Maike match, while Huber
    // and Kaiser do not.
    host_.answerText(1, "MAI");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(child<QLineEdit>(*d, "edSearch"), &release);
    ASSERT_EQ(host_.calls().back().kind, Kind::TextPrompt);
    EXPECT_EQ(host_.calls().back().caption, "Suchen:");
    EXPECT_EQ(d->contactListIds(), (std::vector<int>{maier, mai}));  // "mai" in surname or first name
    EXPECT_EQ(d->participantIds(), std::vector<int>{part});            // Kaiser stays a participant
    // Sex index 2 keeps only "w" contacts and index 1 only "m". Clearing the search then shows
    // both men outside the participant list, Maier and Huber.
    child<QComboBox>(*d, "cbGeschlecht")->setCurrentIndex(2);
    EXPECT_EQ(d->contactListIds(), std::vector<int>{mai});
    child<QComboBox>(*d, "cbGeschlecht")->setCurrentIndex(1);
    child<QPushButton>(*d, "btnClearSearch")->click();
    EXPECT_EQ(d->contactListIds(), (std::vector<int>{maier, huber}));
    EXPECT_EQ(label(*d, "lCountLeft"), "2 Kontakte");
}

TEST_F(PropertiesDialog, ByesChoicesFollowTheParticipantCount) {
    std::vector<int> ids;
    // Sixty-five contacts allow the step from 64 to 65 participants, where the byes box becomes
    // empty.
    for (int i = 0; i < 65; ++i) ids.push_back(addContact("Spieler" + std::to_string(100 + i), "X", i % 2 ? "m" : "w"));
    auto d = makeDialog();
    auto* byes = child<QComboBox>(*d, "cbFreilose");
    auto choices = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < byes->count(); ++i) out.push_back(byes->itemText(i).toStdString());
        return out;
    };
    std::size_t added = 0;
    struct Case {
        std::size_t participants;
        std::vector<std::string> choices;
    };
    // Each case adds only the ids beyond the previous count. The choices equal the gaps to two
    // larger sizes: 5 gives 8 − 5 = 3 and 16 − 5 = 11, and 33 gives 64 − 33 = 31 and 128 − 33 =
    // 95. A count of exactly 8 or 64 offers 0 first.
    for (const Case& c : {Case{5, {"3", "11"}}, Case{8, {"0", "8"}}, Case{33, {"31", "95"}}, Case{64, {"0", "64"}},
                          Case{65, {}}}) {
        addParticipants(*d, std::vector<int>(ids.begin() + static_cast<long>(added), ids.begin() + static_cast<long>(c.participants)));
        added = c.participants;
        ASSERT_EQ(d->participantIds().size(), c.participants);
        EXPECT_EQ(choices(), c.choices) << c.participants;
        // The first choice is selected whenever one exists; with no choices the index is -1.
        EXPECT_EQ(byes->currentIndex(), c.choices.empty() ? -1 : 0);
    }
    EXPECT_EQ(label(*d, "lCountRight"), "65 Teilnehmer");
    // 65 participants: the definition gets an empty byes value.
    ASSERT_TRUE(d->WriteDefinition(path("big.dart")));
    const auto ini = IniFile::loadProfile(path("big.dart"));
    ASSERT_TRUE(ini);
    // The key must be present with an empty value rather than absent, hence the non-null check
    // before the comparison.
    ASSERT_NE(ini->value("Settings", "Freilose"), nullptr);
    EXPECT_EQ(*ini->value("Settings", "Freilose"), "");
}

TEST_F(PropertiesDialog, PrizeSummaryOfTheWorkedExample) {
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(addContact("Name" + std::to_string(i), "V", "m"));
    auto d = makeDialog();
    addParticipants(*d, ids);
    // Page 2 holds the prize summary labels.
    child<QTabWidget>(*d, "pcMain")->setCurrentIndex(2);
    // Ten participants at the default fee of 9,90 give 10 × 9,90 = 99,00, split 50/30/20 into
    // 49,50, 29,70 and 19,80.
    EXPECT_EQ(label(*d, "lNenngeld1"), "Nenngeld von 10 Teilnehmern");
    EXPECT_EQ(label(*d, "lNenngeld2"), QString::fromUtf8("Preisgeld gesamt: 99,00 €"));
    EXPECT_EQ(label(*d, "lPlatz1"), QString::fromUtf8("49,50€"));
    EXPECT_EQ(label(*d, "lPlatz2"), QString::fromUtf8("29,70€"));
    EXPECT_EQ(label(*d, "lPlatz3"), QString::fromUtf8("19,80€"));
    EXPECT_EQ(label(*d, "lWarning"), "");
    // Share 3 at 10 makes the sum 90, and the amounts scale to it: 99 × 50 ÷ 90 = 55,00 and 99 ×
    // 10 ÷ 90 = 11,00. No warning appears.
    child<QLineEdit>(*d, "edPlatz3")->setText("10");
    EXPECT_EQ(label(*d, "lPlatz1"), QString::fromUtf8("55,00€"));
    EXPECT_EQ(label(*d, "lPlatz3"), QString::fromUtf8("11,00€"));
    EXPECT_EQ(label(*d, "lWarning"), "");
    // Share 4 at 20 brings the sum to 110, which fills the warning, unlike the sum of 90 above.
    child<QLineEdit>(*d, "edPlatz4")->setText("20");
    EXPECT_FALSE(label(*d, "lWarning").isEmpty());
    // Currency index 1 shows "$" after each amount. poolText returns the pool without any currency
    // sign.
    child<QComboBox>(*d, "cbCurrency")->setCurrentIndex(1);
    EXPECT_EQ(label(*d, "lPlatz5"), "0,00$");
    EXPECT_EQ(d->poolText(), "99,00");
}

// A tap on a machine's square ticks it just as a tap on its name does, and the definition
// names every ticked machine.
TEST_F(PropertiesDialog, ATapOnAMachinesSquareOrNameTogglesIt) {
    auto d = makeDialog();
    // Showing the dialog and processing events lays out the list, so visualItemRect returns real
    // row positions for the clicks.
    d->show();
    QApplication::processEvents();
    auto* machines = child<QListWidget>(*d, "ovAutomaten");
    struct Case {
        const char* where;
        int x;  // from the row's left edge; the square is drawn from 10 to 38
    };
    // An x of 24 hits the middle of the square and 12 lies near its left edge, both within 10 to
    // 38. An x of 120 lies on the name.
    const Case cases[] = {{"square", 24}, {"square's corner", 12}, {"name", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Row 1 starts unticked. Each case ticks it and then unticks it, leaving it as it was for
        // the next case.
        QListWidgetItem* item = machines->item(1);
        const QRect row = machines->visualItemRect(item);
        const QPoint at(row.left() + c.x, row.center().y());
        QTest::mouseClick(machines->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(item->checkState(), Qt::Checked);
        QTest::mouseClick(machines->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(item->checkState(), Qt::Unchecked);
    }
    // The third row is ticked at the middle of its square. Together with the first row, which is
    // ticked by default, the definition then lists Automat 1 and Automat 3.
    const QRect third = machines->visualItemRect(machines->item(2));
    QTest::mouseClick(machines->viewport(), Qt::LeftButton, {}, QPoint(third.left() + 24, third.center().y()));
    ASSERT_TRUE(d->WriteDefinition(path("machines.dart")));
    TournamentDefinition def;
    ASSERT_TRUE(ReadTournamentDefinition(path("machines.dart"), def));
    EXPECT_EQ(def.machines, (std::vector<std::string>{"Automat 1", "Automat 3"}));
}

TEST_F(PropertiesDialog, StartValidatesInOrder) {
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(addContact("Name" + std::to_string(i), "V", "m"));
    // Both names are running tournaments, and only "Default" matches the dialog's default name.
    auto d = makeDialog({"Default", "Liga"});
    auto* pages = child<QTabWidget>(*d, "pcMain");
    auto* start = child<QPushButton>(*d, "btnStart");
    auto* machines = child<QListWidget>(*d, "ovAutomaten");
    // Unticking the default machine and adding only four participants make the checks fail one
    // after another, in the order they run.
    machines->item(0)->setCheckState(Qt::Unchecked);
    addParticipants(*d, {ids[0], ids[1], ids[2], ids[3]});
    // Starting from page 2 shows that each failed check switches to the page of the faulty field:
    // page 0 for the name and the machines, page 1 for the participants.
    pages->setCurrentIndex(2);

    start->click();  // (a) the name of a running tournament
    ASSERT_EQ(host_.calls().size(), 1u);
    EXPECT_EQ(host_.calls()[0].caption, lan_.text(13));
    EXPECT_EQ(host_.calls()[0].message, lan_.formatted(52, {"Default"}));
    EXPECT_EQ(pages->currentIndex(), 0);

    // The name comparison is case-sensitive, so "default" passes the first check.
    child<QLineEdit>(*d, "edName")->setText("default");  // other case: not the same name
    pages->setCurrentIndex(2);
    start->click();  // (b) no machine ticked
    EXPECT_EQ(host_.calls().back().message, lan_.text(29));
    EXPECT_EQ(pages->currentIndex(), 0);

    machines->item(2)->setCheckState(Qt::Checked);
    start->click();  // (c) four participants
    EXPECT_EQ(host_.calls().back().message, lan_.text(31));
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(d->result(), 0);

    addParticipants(*d, {ids[4]});
    start->click();
    // The successful start adds no message, so the count stays at three, and result becomes 1.
    EXPECT_EQ(host_.calls().size(), 3u);
    EXPECT_EQ(d->result(), 1);
}

TEST_F(PropertiesDialog, EmptyOrUnusableNamesNeverReachTheFileSystemAsTyped) {
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(addContact("Name" + std::to_string(i), "V", "m"));
    auto d = makeDialog();
    addParticipants(*d, ids);
    auto* name = child<QLineEdit>(*d, "edName");
    // A name made only of spaces is refused with a message, the dialog returns to page 0, and it
    // does not start.
    name->setText("   ");
    child<QTabWidget>(*d, "pcMain")->setCurrentIndex(1);
    child<QPushButton>(*d, "btnStart")->click();
    ASSERT_EQ(host_.calls().size(), 1u);
    EXPECT_EQ(host_.calls()[0].kind, Kind::Message);
    EXPECT_FALSE(host_.calls()[0].message.empty());
    EXPECT_EQ(child<QTabWidget>(*d, "pcMain")->currentIndex(), 0);
    EXPECT_EQ(d->result(), 0);

    // Only the file name is cleaned. "../Cup: 1/2" becomes "___Cup_ 1_2.dart": each '.', '/' and
    // ':' turns into '_' and the space stays. The file lands directly in the program folder.
    name->setText("../Cup: 1/2");
    child<QPushButton>(*d, "btnStart")->click();
    EXPECT_EQ(d->result(), 1);
    const std::string file = d->definitionPath();
    EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::path(programFolder()));
    EXPECT_EQ(std::filesystem::path(file).filename(), "___Cup_ 1_2.dart");
    ASSERT_TRUE(d->WriteDefinition(file));
    TournamentDefinition def;
    ASSERT_TRUE(ReadTournamentDefinition(file, def));
    EXPECT_EQ(def.name, "../Cup: 1/2");  // the tournament keeps its name as typed
    EXPECT_EQ(def.players.size(), 5u);
}

TEST_F(PropertiesDialog, DefinitionRoundTripAndSecondMachineOnly) {
    const int a = addContact("Adler", "Anna", "w");
    const int b = addContact("Berg", "Ben", "m");
    // The file uses CRLF line ends and has no Spacing key. It lists one known and one unknown
    // machine, and player numbers of which 999 and -4 match no contact. It sets a fee of 5,00 and
    // only share 2, at 40.
    std::ofstream(path("cup.dart"), std::ios::binary)
        << "[Settings]\r\nName=Sommercup\r\nSex=2\r\nMode=1\r\nGameSort=1\r\n[Automaten]\r\n0=Automat 2\r\n1=Fremd\r\n"
        << "[Player]\r\n0=" << b << "\r\n1=999\r\n2=-4\r\n3=" << a << "\r\n[Price]\r\nStart=5,00\r\n2=40\r\n";
    auto d = makeDialog();
    d->ReadDefinition(path("cup.dart"));
    auto* machines = child<QListWidget>(*d, "ovAutomaten");
    // Automat 2 is ticked by the file, the first machine stays ticked from the defaults, and
    // "Fremd" matches no row.
    EXPECT_EQ(machines->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(machines->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(machines->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(child<QLineEdit>(*d, "edName")->text(), "Sommercup");
    EXPECT_EQ(child<QComboBox>(*d, "cbGeschlecht")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(*d, "cbOrder")->currentIndex(), 0);  // no Spacing key: 0
    EXPECT_TRUE(child<QComboBox>(*d, "cbOrder")->isEnabled());
    // Both contacts become participants in file order, Ben before Anna, which leaves the contact
    // list empty.
    EXPECT_EQ(d->participantIds(), (std::vector<int>{b, a}));  // unknown and negative numbers skipped
    EXPECT_TRUE(d->contactListIds().empty());
    EXPECT_EQ(child<QLineEdit>(*d, "edNenngeld")->text(), "5,00");
    // Share 1 keeps its default of 50 because the file has no key for it. The pool is 2 × 5,00 =
    // 10,00.
    EXPECT_EQ(child<QLineEdit>(*d, "edPlatz1")->text(), "50");
    EXPECT_EQ(child<QLineEdit>(*d, "edPlatz2")->text(), "40");
    EXPECT_EQ(label(*d, "lNenngeld2"), QString::fromUtf8("Preisgeld gesamt: 10,00 €"));

    ASSERT_TRUE(d->WriteDefinition(path("out.dart")));
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path("out.dart"), bytes));
    // The written file adds Spacing=0 and Freilose=6 for two participants, and the machines are
    // renumbered from 0. Only the first 120 bytes are compared, which end after "1=Automat 2\r\n".
    // The players are checked through ReadTournamentDefinition below.
    const std::string expected = "[Settings]\r\nName=Sommercup\r\nSex=2\r\nMode=1\r\nSpacing=0\r\nGameSort=1\r\nFreilose=6\r\n\r\n"
                                 "[Automaten]\r\n0=Automat 1\r\n1=Automat 2\r\n\r\n[Player]\r\n0=" + std::to_string(b) +
                                 "\r\n\r\n[Player_Data0]\r\nName=Berg Ben\r\n\r\n[Player]";
    EXPECT_EQ(bytes.substr(0, 120), expected.substr(0, 120));
    TournamentDefinition def;
    ASSERT_TRUE(ReadTournamentDefinition(path("out.dart"), def));
    // Players come back with display names in "surname first name" form, in participant order.
    EXPECT_EQ(def.players, (std::vector<std::pair<int, std::string>>{{b, "Berg Ben"}, {a, "Adler Anna"}}));
    EXPECT_EQ(def.prizePool, "10,00");
    EXPECT_EQ(def.currency, "\x80");
    EXPECT_EQ(def.byes, 6);
}

TEST_F(PropertiesDialog, ImportSkipsKnownPersonsButNotTheirFamilies) {
    addContact("Maier", "Josef", "m");
    addContact("huber", "Anna", "w");
    auto d = makeDialog();
    // Karl shares the surname Maier with a contact but is a new person. "HUBER anna" matches
    // "huber Anna" regardless of case and is skipped. Geschlecht false gives "w" and TRUE gives
    // "m".
    std::ofstream(path("import.xml"), std::ios::binary)
        << "<NewDataSet><Spieler><Name>Maier</Name><Vorname>Karl</Vorname></Spieler>"
           "<Spieler><Name>HUBER</Name><Vorname>anna</Vorname></Spieler>"
           "<Spieler><Name>Lang</Name><Vorname>Lisa</Vorname><Geschlecht>false</Geschlecht></Spieler>"
           "<Spieler><Name>Kurz</Name><Vorname>Kai</Vorname><Geschlecht>TRUE</Geschlecht></Spieler></NewDataSet>";
    d->ImportContacts(path("import.xml"));
    // Karl Maier joins his family; Anna Huber is there already and is counted as skipped.
    ASSERT_EQ(host_.calls().size(), 1u);
    EXPECT_EQ(host_.calls()[0].caption, lan_.text(40));
    // Three persons are imported and one is skipped, reported as texts 41 and 145 with those
    // counts. The contact list grows from 2 to 5.
    EXPECT_EQ(host_.calls()[0].message, lan_.formatted(41, {3}));
    EXPECT_EQ(host_.calls()[0].description, lan_.formatted(145, {1}));
    EXPECT_EQ(d->contactListIds().size(), 5u);
    EXPECT_EQ(label(*d, "lCountLeft"), "5 Kontakte");
    std::vector<ContactRow> all;
    ASSERT_TRUE(contacts_.listAll(all));
    ASSERT_EQ(all.size(), 5u);
    // In listAll's order, Lang and Kurz come fourth and fifth. Kurz, an imported contact, also has
    // a statistics row.
    EXPECT_EQ(all[3].contact.strNachname, "Lang");
    EXPECT_EQ(all[3].contact.strGeschlecht, "w");
    EXPECT_EQ(all[4].contact.strGeschlecht, "m");
    EXPECT_TRUE(all[4].statistics.hasRow);

    // The same file again imports nothing; a file of another kind is reported as such.
    d->ImportContacts(path("import.xml"));
    EXPECT_EQ(host_.calls().back().caption, lan_.text(40));
    EXPECT_EQ(host_.calls().back().message, lan_.text(39));
    EXPECT_EQ(host_.calls().back().description, lan_.formatted(145, {4}));
    // A file whose root element is not the expected data set is reported under caption text 38 in
    // the second-to-last call. It adds no contact, so five remain.
    std::ofstream(path("settings.xml"), std::ios::binary) << "<Settings><Spieler><Name>Neu</Name></Spieler></Settings>";
    d->ImportContacts(path("settings.xml"));
    ASSERT_GE(host_.calls().size(), 4u);
    EXPECT_EQ(host_.calls()[host_.calls().size() - 2].caption, lan_.text(38));
    ASSERT_TRUE(contacts_.listAll(all));
    EXPECT_EQ(all.size(), 5u);
}

TEST_F(PropertiesDialog, ContactButtonsActOnTheFocusList) {
    const int a = addContact("Adler", "Anna", "w");
    const int b = addContact("Berg", "Ben", "m");
    auto d = makeDialog();
    addParticipants(*d, {b});
    // New contact: the editor's new number is appended to the contact list.
    editor_ = [this](int id) {
        EXPECT_EQ(id, 0);
        return addContact("Neu", "Nina", "w");
    };
    child<QPushButton>(*d, "btnNewContact")->click();
    ASSERT_EQ(d->contactListIds().size(), 2u);
    const int nina = d->contactListIds()[1];
    EXPECT_EQ(d->entry(nina)->name, "Neu Nina");

    // Edit acts on the participant list (the starting focus): its entry is read again.
    child<QListWidget>(*d, "ovActive")->item(0)->setSelected(true);
    // Editing receives Ben's id because the participant list has the focus. The editor saves the
    // first name Benno with rating 4, and the dialog then re-reads the entry.
    editor_ = [&](int id) {
        EXPECT_EQ(id, b);
        ContactRecord c;
        std::optional<ContactRow> row;
        contacts_.load(id, statistics_, row);
        c = row->contact;
        c.strVorname = "Benno";
        contacts_.save(c, {}, 4, statistics_);
        return 1;
    };
    child<QPushButton>(*d, "btnEditContact")->click();
    EXPECT_EQ(d->entry(b)->name, "Berg Benno");
    EXPECT_EQ(d->entry(b)->rating, 4);

    // Delete asks first; Abort keeps the contact, Yes removes it from list and databases.
    host_.answerQuestion(3);
    host_.answerQuestion(6);
    child<QPushButton>(*d, "btnDeleteContact")->click();
    EXPECT_EQ(d->participantIds().size(), 1u);
    child<QPushButton>(*d, "btnDeleteContact")->click();
    EXPECT_TRUE(d->participantIds().empty());
    // The deletion message uses the edited name. The database row is gone too, not just the list
    // entry.
    EXPECT_EQ(host_.calls().back().message, lan_.formatted(34, {"Berg Benno"}));
    std::optional<ContactRow> gone;
    ASSERT_TRUE(contacts_.load(b, statistics_, gone));
    EXPECT_FALSE(gone.has_value());
    EXPECT_EQ(label(*d, "lCountRight"), "0 Teilnehmer");
    (void)a;
}

TEST_F(PropertiesDialog, SaveCleansTheOfferedName) {
    auto d = makeDialog();
    // The save prompt offers the tournament name with '.' replaced, so "Cup 3.0" is offered as
    // "Cup 3_0". The answer "Mein/Cup" is cleaned as well and saved as files/Mein_Cup.dart under
    // the program folder, whereas Start writes into the program folder itself.
    child<QLineEdit>(*d, "edName")->setText("Cup 3.0");
    host_.answerText(1, "Mein/Cup");
    child<QPushButton>(*d, "btnSave")->click();
    ASSERT_EQ(host_.calls().size(), 1u);
    EXPECT_EQ(host_.calls()[0].caption, lan_.text(37));
    EXPECT_EQ(host_.calls()[0].message, "Cup 3_0");
    EXPECT_TRUE(QFile::exists(QDir(QString::fromStdString(programFolder())).filePath("files/Mein_Cup.dart")));
}

}  // namespace
}  // namespace rz::test
