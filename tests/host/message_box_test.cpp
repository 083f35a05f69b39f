/*
 * Tests the message dialog's buttons and the QtDialogHost calls that show it. A TfrmMessage is
 * created with a language index, where 0 gives German captions and other indexes English, and
 * setButtons takes a bit set with one bit per MessageButton kind. Each button is found by its
 * "btn" object name, and the modal result it sets is read back through result(). The host tests
 * call Question and Message, which block in the dialog's modal loop, so whenModalShown inspects
 * and answers the dialog from a timer before the call returns.
 */
#include "host/message_box.h"

#include "host/dialog_host.h"
#include "modal_helper.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rz {
namespace {

// Returns the captions in the order buttons() holds them.
QStringList captions(const TfrmMessage& box) {
    QStringList result;
    for (const QPushButton* button : box.buttons())
        result << button->text();
    return result;
}

// Index 0 gives the German captions.
TEST(MessageBox, YesAbortShowsYesLeftOfAbortInTheLanguageOfTheIndex) {
    TfrmMessage german(0);
    german.setButtons(kButtonsYesAbort);
    EXPECT_EQ(captions(german), (QStringList{"Ja", "Abbrechen"}));

    TfrmMessage english(1);
    english.setButtons(kButtonsYesAbort);
    english.resize(700, 300);
    english.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&english));
    EXPECT_EQ(captions(english), (QStringList{"Yes", "Abort"}));
    // The English box is shown and exposed so the layout has placed its buttons; the x positions
    // then prove Yes sits left of Abort.
    EXPECT_LT(english.buttons()[0]->x(), english.buttons()[1]->x());
    EXPECT_EQ(english.buttons()[0]->objectName(), "btnYes");
    EXPECT_EQ(english.buttons()[1]->objectName(), "btnAbort");
}

TEST(MessageBox, EveryButtonKindAnswersItsResult) {
    struct Row {
        MessageButton kind;
        const char* name;
        const char* german;
        const char* english;
        int result;
    };
    // Cancel and Abort share one caption in both languages yet answer different results; Help
    // answers 0.
    const Row rows[] = {
        {MessageButton::Yes, "btnYes", "Ja", "Yes", 6},
        {MessageButton::No, "btnNo", "Nein", "No", 7},
        {MessageButton::OK, "btnOK", "OK", "OK", 1},
        {MessageButton::Cancel, "btnCancel", "Abbrechen", "Abort", 2},
        {MessageButton::Abort, "btnAbort", "Abbrechen", "Abort", 3},
        {MessageButton::Retry, "btnRetry", "Wiederholen", "Retry", 4},
        {MessageButton::Ignore, "btnIgnore", "Ignorieren", "Ignore", 5},
        {MessageButton::All, "btnAll", "Alle", "All", 8},
        {MessageButton::NoToAll, "btnNoToAll", "Alle Nein", "No to all", 9},
        {MessageButton::YesToAll, "btnYesToAll", "Alle Ja", "Yes to all", 10},
        {MessageButton::Help, "btnHelp", "Hilfe", "Help", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(messageButtonCaption(row.kind, 0), row.german);
        EXPECT_STREQ(messageButtonCaption(row.kind, 1), row.english);
        // Index 2 has no captions of its own and falls back to English.
        EXPECT_STREQ(messageButtonCaption(row.kind, 2), row.english);

        TfrmMessage box(1);
        // 0x7FF sets the low eleven bits, so every kind listed above gets its button.
        box.setButtons(0x7FF);
        auto* button = box.findChild<QPushButton*>(row.name);
        ASSERT_NE(button, nullptr);
        // Starting from -1 shows the click itself set the result, not a value left from before.
        box.setResult(-1);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(box.result(), row.result);
    }
}

TEST(MessageBox, EnterAndEscFollowTheButtonRoles) {
    struct Row {
        int buttonSet;
        int onEnter;
        int onEsc;
    };
    // Enter presses the default button and Esc the cancelling one; with kNoIsDefault, Enter
    // answers No; with only OK, Esc still closes with Cancel; Retry with Ignore has no default, so
    // Enter leaves the result at -1.
    const Row rows[] = {
        {kButtonsYesAbort, mr::Yes, mr::Abort},
        {kButtonsYesNo, mr::Yes, mr::No},
        {kButtonsYesNo | kNoIsDefault, mr::No, mr::No},  // a question whose Yes loses something
        {buttonBit(MessageButton::OK), mr::OK, mr::Cancel},  // no cancel button: closed
        {buttonBit(MessageButton::OK) | buttonBit(MessageButton::Cancel), mr::OK, mr::Cancel},
        {buttonBit(MessageButton::Retry) | buttonBit(MessageButton::Ignore), -1, mr::Cancel},  // no default
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buttonSet);
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            TfrmMessage box(0);
            box.setButtons(row.buttonSet);
            box.show();
            // The result is reset after show() so only the key press can change it.
            box.setResult(-1);
            QTest::keyClick(&box, key);
            EXPECT_EQ(box.result(), key == Qt::Key_Escape ? row.onEsc : row.onEnter);
        }
    }
}

TEST(MessageBox, ASetWithoutKnownButtonsStillOffersOk) {
    // An empty set and sets holding only bits beyond the eleven kinds, here 11 and 20, still get a
    // single OK button.
    for (const int set : {0, 1 << 11, 1 << 20}) {
        TfrmMessage box(0);
        box.setButtons(set);
        ASSERT_EQ(box.buttons().size(), 1u);
        EXPECT_EQ(box.buttons()[0]->objectName(), "btnOK");
    }
}

TEST(MessageBox, QuestionBoxShowsItsTextsAndReturnsThePressedButton) {
    int seenButtons = 0;
    QString seenMessage, seenDescription, seenCaption;
    test::whenModalShown([&](QWidget* dialog) {
        seenButtons = static_cast<int>(dialog->findChildren<QPushButton*>().size());
        seenCaption = dialog->findChild<QLabel*>("lCaption")->text();
        seenMessage = dialog->findChild<QLabel*>("lMessage")->text();
        seenDescription = dialog->findChild<QLabel*>("lDescription")->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnNo"), Qt::LeftButton);
    });
    QtDialogHost host(0);
    // The message is passed as Windows-1252 bytes, where 0xFC is ü, and the label shows it
    // converted, as the check on seenMessage proves.
    const int result = host.Question("Herausforderung", "M\xFC" "ller fordert", "Jetzt spielen?", kButtonsYesNo, 3);
    EXPECT_EQ(result, mr::No);
    EXPECT_EQ(seenButtons, 2);
    EXPECT_EQ(seenCaption, "Herausforderung");
    EXPECT_EQ(seenMessage, QString::fromUtf8("Müller fordert"));
    EXPECT_EQ(seenDescription, "Jetzt spielen?");
}

TEST(MessageBox, MessageBoxOffersOnlyOk) {
    QStringList names;
    test::whenModalShown([&](QWidget* dialog) {
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            names << button->objectName();
        // Return answers the only button, OK, so the Message call can return.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QtDialogHost(1).Message("Error", "Failed to load Dart database", "");
    EXPECT_EQ(names, QStringList{"btnOK"});
}

}  // namespace
}  // namespace rz
