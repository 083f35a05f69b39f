/*
 * Drives the small touch dialogs (numeric keypad, date chooser, simple file chooser and touch pick
 * list) and the language-file translation of Qt dialogs. Controls are found by object name and
 * pressed with simulated mouse clicks. Modal steps are scripted rather than left to an event loop.
 * NumberEntry, DateEntry, FileChoice and the pick list take a callable that works the open dialog
 * and returns its result, so each test runs without an operator. The expected values set the
 * dialogs' rules: keypad limits, day clamping on date steps, which extensions a filter lets
 * through, and how translation keys map to captions and hints.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "base/tdatetime.h"
#include "dialogs/small_touch_list.h"
#include "dialogs/small_translation.h"
#include "dialogs/date_dialog.h"
#include "dialogs/keypad_dialog.h"
#include "dialogs/file_chooser_dialog.h"
#include "lang/element_code.h"
#include "lang/zv_lan.h"

namespace rz {
namespace {

// Looks a button up by object name. A missing one fails the current test through EXPECT_NE but is
// still returned as null, so callers must check it before use.
QPushButton* button(QWidget& dialog, const char* name) {
    auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

void click(QWidget& dialog, const char* name) {
    // Skips the click when the button is missing, so a misnamed control is reported once and the
    // test goes on.
    if (QPushButton* b = button(dialog, name)) QTest::mouseClick(b, Qt::LeftButton);
}

// ---- numeric keypad ----

TEST(DlgNumbers, KeysReplaceTheStartValueAndDropLeadingZeros) {
    // 0 selects German captions and 1 English, as the caption checks at the end of this test show.
    TfrmDlgNumbers pad(0);
    pad.setValue(2024);
    EXPECT_TRUE(pad.replacesOnNextKey());
    // After setValue the first key replaces the shown value, and zeros typed before any other
    // digit are dropped: 0, 0, 7 leaves "7", not "007".
    for (const char* key : {"btnKey0", "btnKey0", "btnKey7"}) click(pad, key);
    EXPECT_EQ(pad.valueText(), "7");
    // The double-zero key appends two zeros, so 7 becomes 700.
    click(pad, "btnKey00");
    EXPECT_EQ(pad.valueText(), "700");
    // Delete clears the whole value to 0 rather than removing only the last digit.
    click(pad, "btnDelete");
    EXPECT_EQ(pad.valueText(), "0");
    EXPECT_EQ(button(pad, "btnDelete")->text(), QString::fromUtf8("Löschen"));
    TfrmDlgNumbers english(1);
    EXPECT_EQ(button(english, "btnDelete")->text(), "Delete");
    EXPECT_EQ(button(english, "btnCancel")->text(), "Abort");
}

TEST(DlgNumbers, OkOutsideTheLimitsShowsTheLimitAndStaysOpen) {
    struct Case {
        const char* typed;
        int upper, lower;
        const char* shown;  // after OK
        bool closes;
    };
    // Limits are given upper first. A typed value above upper or below lower is replaced on OK by
    // the limit it broke, and the dialog stays open. The limits themselves count as inside. With
    // upper and lower both 0, the test expects 5 to be accepted.
    const Case cases[] = {
        {"3000", 2900, 1900, "2900", false}, {"1899", 2900, 1900, "1900", false}, {"2000", 2900, 1900, "2000", true},
        {"2900", 2900, 1900, "2900", true},  {"5", 0, 0, "5", true},              {"5", 10, 0, "5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TfrmDlgNumbers pad(0);
        pad.setLimits(c.upper, c.lower);
        pad.setValue(2000);
        for (const char* d = c.typed; *d != 0; ++d) pad.pressKey(QString(QLatin1Char(*d)));
        // The result is reset to 0 so that an earlier result cannot pass for a closed dialog.
        pad.setResult(0);
        click(pad, "btnOK");
        EXPECT_EQ(pad.valueText(), c.shown);
        EXPECT_EQ(pad.result(), c.closes ? kModalOK : 0);
        if (!c.closes) {
            // After a refused OK the shown limit is only a proposal. The next key starts over, so
            // pressing 2 gives "2", not "29002".
            EXPECT_TRUE(pad.replacesOnNextKey());
            pad.pressKey("2");
            EXPECT_EQ(pad.valueText(), "2") << "the next digit starts a new number";
        }
    }
}

TEST(DlgNumbers, NumberEntryReturnsTheNumberOnlyOnOk) {
    int value = 1950;
    // NumberEntry takes the caption, the heading, the limits (upper, then lower) and the value by
    // reference. The lambda stands in for the modal loop: it types 1984 and presses OK, so 1984 is
    // written back.
    const int ok = NumberEntry(nullptr, "Jahr", "Jahr", 2900, 1900, value, 0, [](QDialog& d) {
        click(d, "btnKey1");
        click(d, "btnKey9");
        click(d, "btnKey8");
        click(d, "btnKey4");
        click(d, "btnOK");
        return d.result();
    });
    EXPECT_EQ(ok, kModalOK);
    EXPECT_EQ(value, 1984);
    // Cancel returns kModalAbort and leaves value at 1984, even though 5 was typed.
    const int aborted = NumberEntry(nullptr, "", "", 0, 0, value, 0, [](QDialog& d) {
        click(d, "btnKey5");
        click(d, "btnCancel");
        return d.result();
    });
    EXPECT_EQ(aborted, kModalAbort);
    EXPECT_EQ(value, 1984);
    // Eleven digits are no 32-bit number: the keypad ignores digits past ten.
    TfrmDlgNumbers pad(0);
    // The eleventh press is ignored. The ten-digit 9999999999 still exceeds 2147483647, so
    // parsedValue reports false and leaves parsed at 7.
    for (int i = 0; i < 11; ++i) pad.pressKey("9");
    EXPECT_EQ(pad.valueText(), "9999999999");
    int parsed = 7;
    EXPECT_FALSE(pad.parsedValue(parsed));
    EXPECT_EQ(parsed, 7);
}

// ---- date chooser ----

struct DateStep {
    // what names the case for SCOPED_TRACE. y, m and d are the start date, buttonName is the step
    // pressed, and ey, em and ed are the expected date after it.
    const char* what;
    int y, m, d;
    const char* buttonName;
    int ey, em, ed;
};

TEST(DlgDate, StepsWrapAndClampTheDay) {
    // Month and year steps keep the day when the target month has it and clamp it otherwise: Jan
    // 31 plus a month gives Feb 29 in 2024 and Feb 28 in 2023. Day steps wrap within the month.
    // Month steps wrap within the year without changing the year. The leap rule is tested both
    // ways: 1900 is common, 2000 is leap.
    const DateStep steps[] = {
        {"Jan 31 + month, leap year", 2024, 1, 31, "btnMonthUp", 2024, 2, 29},
        {"Jan 31 + month, common year", 2023, 1, 31, "btnMonthUp", 2023, 2, 28},
        {"1900 is no leap year", 1900, 1, 31, "btnMonthUp", 1900, 2, 28},
        {"2000 is a leap year", 2000, 3, 31, "btnMonthDown", 2000, 2, 29},
        {"day down from the 1st", 2024, 4, 1, "btnDayDown", 2024, 4, 30},
        {"day up past the last", 2024, 2, 29, "btnDayUp", 2024, 2, 1},
        {"month down from January keeps the year", 2024, 1, 15, "btnMonthDown", 2024, 12, 15},
        {"month up from December keeps the year", 2024, 12, 15, "btnMonthUp", 2024, 1, 15},
        {"year up from 29 February", 2024, 2, 29, "btnYearUp", 2025, 2, 28},
        {"year down", 2024, 6, 1, "btnYearDown", 2023, 6, 1},
    };
    for (const DateStep& s : steps) {
        SCOPED_TRACE(s.what);
        TfrmDlgDate dialog(0);
        dialog.setDay(s.y, s.m, s.d);
        click(dialog, s.buttonName);
        EXPECT_EQ(dialog.year(), s.ey);
        EXPECT_EQ(dialog.month(), s.em);
        EXPECT_EQ(dialog.day(), s.ed);
        // The day list is rebuilt to the new month's length and shows the selected day, so
        // February 2024 lists 29 entries.
        auto* days = dialog.findChild<TouchPickList*>("cbDay");
        EXPECT_EQ(days->count(), daysInMonth(s.ey, s.em));
        EXPECT_EQ(days->currentText(), QString::number(s.ed));
    }
}

TEST(DlgDate, ListsFollowTheValuesAndPicksSetThemDirectly) {
    TfrmDlgDate dialog(0);
    dialog.setDay(2024, 3, 10);
    auto* months = dialog.findChild<TouchPickList*>("cbMonth");
    auto* years = dialog.findChild<TouchPickList*>("cbYear");
    // Month names follow language 0, which is German with Jänner for January.
    EXPECT_EQ(months->items().front(), QString::fromUtf8("Jänner"));
    EXPECT_EQ(months->currentText(), QString::fromUtf8("März"));
    // The year list spans five years either side of the current year: 2024 gives 2019 to 2029.
    ASSERT_EQ(years->count(), 11);
    EXPECT_EQ(years->items().front(), "2019");
    EXPECT_EQ(years->items().back(), "2029");
    // Picking a year from the list keeps the list; stepping outside the text rebuilds it.
    years->pick(0);
    EXPECT_EQ(dialog.year(), 2019);
    EXPECT_EQ(years->items().front(), "2019");
    // Stepping down from 2019, the first listed year, reaches 2018, which is outside the list. The
    // list is then rebuilt as 2013 to 2023.
    click(dialog, "btnYearDown");
    EXPECT_EQ(years->items().front(), "2013");
    EXPECT_EQ(years->currentText(), "2018");
    // Picks are zero-based, so month index 1 is February and day index 27 is the 28th.
    months->pick(1);
    EXPECT_EQ(dialog.month(), 2);
    dialog.findChild<TouchPickList*>("cbDay")->pick(27);
    EXPECT_EQ(dialog.day(), 28);

    // date() must equal the encoded 2018-02-28 exactly, with no time-of-day fraction.
    TDateTime expected = 0;
    ASSERT_TRUE(encodeDate(2018, 2, 28, expected));
    EXPECT_DOUBLE_EQ(dialog.date(), expected);
    TfrmDlgDate english(1);
    EXPECT_EQ(english.findChild<TouchPickList*>("cbMonth")->items().front(), "January");
    EXPECT_EQ(english.findChild<QGroupBox*>("gbYear")->title(), "Year");
}

TEST(DlgDate, YearKeypadUsesTheLimitsAndTheCaption) {
    TfrmDlgDate dialog(0);
    dialog.setWindowTitle("Geburtsdatum");
    dialog.setDay(1980, 5, 5);
    QString caption, heading;
    // The year button opens the keypad through this runner. Typing 3000 and pressing OK is refused
    // with the upper limit 2900 shown. Then 1975 replaces that proposal and is accepted.
    dialog.setModalRunner([&](QDialog& pad) {
        caption = pad.windowTitle();
        heading = pad.findChild<QGroupBox*>("gbHeading")->title();
        for (const char* key : {"btnKey3", "btnKey0", "btnKey0", "btnKey0", "btnOK"}) click(pad, key);
        EXPECT_EQ(pad.findChild<QLabel*>("lValue")->text(), "2900");
        for (const char* key : {"btnKey1", "btnKey9", "btnKey7", "btnKey5", "btnOK"}) click(pad, key);
        return pad.result();
    });
    click(dialog, "btnYearKeypad");
    // The keypad takes the date dialog's window title as its caption and gets the heading Jahr.
    EXPECT_EQ(caption, "Geburtsdatum");
    EXPECT_EQ(heading, "Jahr");
    EXPECT_EQ(dialog.year(), 1975);
    EXPECT_EQ(dialog.findChild<TouchPickList*>("cbYear")->currentText(), "1975");
}

TEST(DlgDate, DateEntryDropsTheTimeAndKeepsTheDateOnAbort) {
    TDateTime date = 0;
    ASSERT_TRUE(encodeDate(2024, 1, 31, date));
    // 0.75 adds a fraction of a day on top of the date, so the test can check that OK drops it.
    date += 0.75;
    // Abort after a month step leaves date untouched; only its day part is compared here.
    EXPECT_EQ(DateEntry(nullptr, "c", "h", date, 0, [](QDialog& d) {
                  click(d, "btnMonthUp");
                  click(d, "btnCancel");
                  return d.result();
              }),
              kModalAbort);
    EXPECT_EQ(formatIsoDate(date), "2024-01-31");
    // OK after stepping from Jan 31 writes back 2024-02-29 without the fraction, as the exact
    // comparison below requires.
    EXPECT_EQ(DateEntry(nullptr, "c", "h", date, 0, [](QDialog& d) {
                  click(d, "btnMonthUp");
                  click(d, "btnOK");
                  return d.result();
              }),
              kModalOK);
    TDateTime expected = 0;
    ASSERT_TRUE(encodeDate(2024, 2, 29, expected));
    EXPECT_DOUBLE_EQ(date, expected);
}

// ---- simple file chooser ----

class DlgSelectFile : public ::testing::Test {
protected:
    // Creates empty files in a fresh temporary folder: two .dart names in different case, a .dar
    // name, a .txt name, a name with no extension, and one file inside subfolder sub. mkpath makes
    // sub before that file is opened for writing.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"a.dart", "b.dar", "c.txt", "noext", "UPPER.DART", "sub/inner.dart"}) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // Returns a sorted copy, because these tests do not check the chooser's listing order.
    QStringList sorted(const QStringList& list) {
        QStringList s = list;
        s.sort();
        return s;
    }
    QTemporaryDir dir;
};

TEST_F(DlgSelectFile, ListsFilesWhoseExtensionOccursInTheFilter) {
    // Only kShellIcons is passed, so no folders are listed and no Up button exists. b.dar appears
    // because an extension matches when it occurs anywhere in the filter text. UPPER.DART appears
    // because case is ignored. c.txt and noext do not appear.
    TfrmDlgSelectFile chooser(dir.path(), ".dart", select_file::kShellIcons);
    EXPECT_EQ(sorted(chooser.entries()), (QStringList{"UPPER.DART", "a.dart", "b.dar"}));
    // The filter is kept with a trailing | separator.
    EXPECT_EQ(chooser.filter(), ".dart|");
    // The listed folder ends in a slash and doubles as the window title.
    EXPECT_TRUE(chooser.folder().endsWith('/'));
    EXPECT_EQ(chooser.windowTitle(), chooser.folder());
    EXPECT_EQ(chooser.findChild<QPushButton*>("btnUp"), nullptr);
}

TEST_F(DlgSelectFile, FolderFlagsListOpenAndLeaveFolders) {
    // kFolders adds subfolders to the list, kLevelUp adds the Up button and kPathBar adds the row
    // of path buttons in pnlPath.
    TfrmDlgSelectFile chooser(dir.path(), ".dart", select_file::kFolders | select_file::kLevelUp | select_file::kPathBar);
    EXPECT_TRUE(chooser.entries().contains("sub"));
    // Activating a folder entry lists that folder instead of choosing it, so the result stays 0.
    chooser.activateEntry("sub");
    EXPECT_EQ(chooser.folder(), dir.path() + "/sub/");
    EXPECT_EQ(chooser.entries(), QStringList{"inner.dart"});
    EXPECT_EQ(chooser.result(), 0) << "opening a folder does not close the chooser";
    click(chooser, "btnUp");
    EXPECT_EQ(chooser.folder(), dir.path() + "/");
    // The path bar: its last button is the listed folder, the one before it the parent.
    chooser.listFolder(dir.path() + "/sub");
    const auto parts = chooser.findChild<QWidget*>("pnlPath")->findChildren<QPushButton*>();
    ASSERT_GE(parts.size(), 2);
    QTest::mouseClick(parts[parts.size() - 2], Qt::LeftButton);
    EXPECT_EQ(chooser.folder(), dir.path() + "/");
    chooser.listFolder("/");
    // At the root there is no parent, so levelUp leaves the folder at /.
    chooser.levelUp();
    EXPECT_EQ(chooser.folder(), "/");
}

TEST_F(DlgSelectFile, FileChoiceReturnsFolderAndNameOnlyWithASelection) {
    std::string path = "unchanged";
    // With nothing selected, OK still returns kModalOK but path keeps its old value.
    EXPECT_EQ(FileChoice(nullptr, dir.path().toStdString(), ".dart", 16, path, [](QDialog& d) {
                  click(d, "btnOK");
                  return d.result();
              }),
              kModalOK);
    EXPECT_EQ(path, "unchanged");
    // Activating a file closes the chooser with OK and writes the folder plus the name into path.
    EXPECT_EQ(FileChoice(nullptr, dir.path().toStdString(), ".dart", 16, path, [](QDialog& d) {
                  auto& chooser = static_cast<TfrmDlgSelectFile&>(d);
                  chooser.activateEntry("a.dart");  // a double click on a file chooses it
                  return d.result();
              }),
              kModalOK);
    EXPECT_EQ(path, (dir.path() + "/a.dart").toStdString());
}

// ---- touch pick list and translation ----

TEST(TouchPickList, OnlyAPickRaisesTheChange) {
    TouchPickList list;
    list.setItems({"a", "b", "c"});
    QSignalSpy spy(&list, &TouchPickList::picked);
    // Setting the index in code changes the text but emits no picked signal.
    list.setCurrentIndex(1);
    EXPECT_EQ(list.text(), "b");
    EXPECT_EQ(spy.count(), 0);
    // The runner works the popup list: a click on the centre of row 2 in lvItems chooses it. The
    // click on the pick list itself is what opens the popup.
    list.setModalRunner([](QDialog& d) {
        auto* items = d.findChild<QListWidget*>("lvItems");
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->item(2)).center());
        return d.result();
    });
    QTest::mouseClick(&list, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    // picked carries the chosen index, 2.
    EXPECT_EQ(spy.front().front().toInt(), 2);
    EXPECT_EQ(list.currentText(), "c");
    // Text that is not among the items is still shown, with currentIndex -1.
    list.setCurrentText("not listed");
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(list.text(), "not listed");
    // Inserting at index 0 shifts the items, so index 3 now holds c.
    list.insertItem(0, "first");
    list.setCurrentIndex(3);
    EXPECT_EQ(list.text(), "c");
}

TEST(QtDialogTranslation, GivesCaptionsHintsAndFrameTitlesFromTheSection) {
    QDialog dialog;
    dialog.setObjectName("frmTest");
    dialog.setWindowTitle("Test");
    auto* group = new QGroupBox("Rahmen", &dialog);
    group->setObjectName("gbFrame");
    auto* label = new QLabel("Name:", group);
    label->setObjectName("lName");
    auto* ok = new QPushButton("Abbrechen", &dialog);
    ok->setObjectName("btnCancel");
    auto* unnamed = new QLabel("stays", &dialog);

    // The section is named after the dialog's object name, and lines end in CRLF. Keys are _ plus
    // elementCode of an element for its caption and a plus elementCode for its hint. The title is
    // keyed by elementCode("Test").
    std::string file = "[frmTest]\r\n_" + elementCode("Test") + "=Probe\r\n_" + elementCode("gbFrame") +
                       "=Frame\r\na" + elementCode("gbFrame") + "=no hint for frames\r\n_" + elementCode("lName") +
                       "=Name:\r\na" + elementCode("lName") + "=The player's name\r\n_" + elementCode("btnCancel") +
                       "=Cancel\r\n";
    TzvLan lan;
    lan.loadLanguageFromBytes(file);
    // Translation sets the frame's title, the label's hint, and the button's caption and hint. The
    // label without an object name is left as it was.
    TranslateQtDialog(lan, dialog);
    EXPECT_EQ(dialog.windowTitle(), "Probe");
    EXPECT_EQ(group->title(), "Frame");
    EXPECT_EQ(label->toolTip(), "The player's name");
    EXPECT_EQ(ok->text(), "Cancel");
    EXPECT_EQ(ok->toolTip(), "") << "a missing hint key blanks the hint";
    EXPECT_EQ(unnamed->text(), "stays");

    // elements() lists the three named child widgets in the order they were created here and
    // leaves out the unnamed label.
    QtDialogTranslation target(dialog, "Test");
    const auto elements = target.elements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].kind, DialogElementKind::GroupFrame);
    EXPECT_EQ(elements[1].name, "lName");
    EXPECT_EQ(elements[2].kind, DialogElementKind::PushButton);
}

}  // namespace
}  // namespace rz
