/*
 * Drives the on-screen keyboard of TfrmTextPrompt by clicking its buttons, which it finds by
 * object name. It checks the typed text, the German and English layouts, the one-shot shift and
 * the masked display. It also checks that physical key events are filtered to the code page. The
 * last test runs the whole modal round trip through QtDialogHost::TextPrompt, answering the dialog
 * from a callback while exec() runs.
 */
#include "host/text_prompt.h"

#include "host/dialog_host.h"
#include "modal_helper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rz {
namespace {

// A missing button is reported as a test failure but returns null, so tap() skips the click
// instead of crashing.
QPushButton* key(const QWidget& dialog, const QString& name) {
    auto* button = dialog.findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name.toStdString();
    return button;
}

void tap(const QWidget& dialog, const QString& name) {
    if (QPushButton* button = key(dialog, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

TEST(TextPrompt, GermanKeysTypeUmlautsShiftOnceBackspaceAndSpace) {
    // The last argument selects the layout: 0 gives the German keys checked here, and 1 gives the
    // English ones in the next test.
    TfrmTextPrompt prompt("Name", "", false, 0);
    for (const char* name : {"key_m", "key_ä", "key_r", "key_z", "key_ß"})
        tap(prompt, QString::fromUtf8(name));
    EXPECT_EQ(prompt.text(), QString::fromUtf8("märzß"));

    // Backspace removes the "ß", leaving "märz", and space then appends a blank.
    tap(prompt, "btnBackspace");
    tap(prompt, "btnSpace");
    // Shift holds for one key only: "Ü" comes out upper case, "y" lower case, and the key labels
    // switch back after that key.
    tap(prompt, "btnShift");
    EXPECT_TRUE(prompt.isShifted());
    EXPECT_EQ(key(prompt, QString::fromUtf8("key_ü"))->text(), QString::fromUtf8("Ü"));
    tap(prompt, QString::fromUtf8("key_ü"));
    tap(prompt, "key_y");
    EXPECT_FALSE(prompt.isShifted());
    EXPECT_EQ(key(prompt, QString::fromUtf8("key_ü"))->text(), QString::fromUtf8("ü"));
    EXPECT_EQ(prompt.text(), QString::fromUtf8("märz Üy"));
    EXPECT_EQ(prompt.findChild<QLineEdit*>("edText")->displayText(), prompt.text());
}

TEST(TextPrompt, EnglishLayoutIsQwertyWithoutUmlauts) {
    TfrmTextPrompt prompt("Name", "", false, 1);
    EXPECT_EQ(prompt.findChild<QPushButton*>(QString::fromUtf8("key_ä")), nullptr);
    EXPECT_EQ(prompt.findChild<QPushButton*>(QString::fromUtf8("key_ß")), nullptr);
    tap(prompt, "btnShift");
    // On the English layout, shift with 7 types "&", and the label is back to "7" once the shift
    // has been used.
    tap(prompt, "key_7");
    tap(prompt, "key_y");
    EXPECT_EQ(prompt.text(), "&y");
    EXPECT_EQ(key(prompt, "key_7")->text(), "7");
    EXPECT_EQ(key(prompt, "btnSpace")->text(), "Space");
    EXPECT_EQ(key(prompt, "btnCancel")->text(), "Abort");
}

TEST(TextPrompt, MaskedModeHidesTheText) {
    TfrmTextPrompt prompt("Passwort", "", true, 0);
    tap(prompt, "key_g");
    tap(prompt, "key_1");
    const auto* edit = prompt.findChild<QLineEdit*>("edText");
    EXPECT_TRUE(prompt.isMasked());
    EXPECT_EQ(prompt.text(), "g1");
    // The display keeps the length of the text, two characters, but shows neither typed character.
    EXPECT_EQ(edit->displayText().size(), 2);
    EXPECT_FALSE(edit->displayText().contains('g'));
    EXPECT_FALSE(edit->displayText().contains('1'));
}

TEST(TextPrompt, PhysicalKeyboardTypesOnlyCharactersOfTheCodePage) {
    TfrmTextPrompt prompt("Name", "", false, 0);
    prompt.show();
    auto* edit = prompt.findChild<QLineEdit*>("edText");
    // QTest only types ASCII; a key event carrying the text is what a foreign layout sends.
    for (const QString& ch : {QString("K"), QString::fromUtf8("€"), QString::fromUtf8("\u0142"), QString("n"),
                              QString(" "), QString::fromUtf8("✓")}) {
        // Key_unknown with the character as event text is how a foreign keyboard layout delivers a
        // character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(edit, &press);
    }
    // "€" is kept while "ł" and "✓" are dropped, since neither of those two exists in
    // Windows-1252.
    EXPECT_EQ(prompt.text(), QString::fromUtf8("K€n "));
}

// The whole round trip through exec(): Windows-1252 in, typed on the keys, Windows-1252 out.
TEST(TextPrompt, ConfirmReturnsOneWithTheTextAndCancelKeepsIt) {
    struct Row {
        const char* finish;  // button to press, or nullptr for a key
        Qt::Key key;
        int result;
        std::string text;
    };
    // The strings are Windows-1252 bytes: "\xFC" is ü and "\xE4" is ä. Confirming appends the
    // tapped ä, while cancelling leaves the original bytes.
    const Row rows[] = {
        {"btnOK", Qt::Key_unknown, 1, "M\xFCller\xE4"},
        {nullptr, Qt::Key_Return, 1, "M\xFCller\xE4"},
        {"btnCancel", Qt::Key_unknown, 0, "M\xFCller"},
        {nullptr, Qt::Key_Escape, 0, "M\xFCller"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        QString shownText;
        // TextPrompt blocks in exec(), so the callback that presses the keys must be registered
        // before the call.
        test::whenModalShown([&](QWidget* dialog) {
            shownText = dialog->findChild<QLineEdit*>("edText")->text();
            tap(*dialog, QString::fromUtf8("key_ä"));
            if (row.finish)
                tap(*dialog, row.finish);
            else
                QTest::keyClick(dialog->findChild<QLineEdit*>("edText"), row.key);
        });
        std::string text = "M\xFCller";
        QtDialogHost host(0);
        EXPECT_EQ(host.TextPrompt("Nachname", text, false), row.result);
        EXPECT_EQ(text, row.text);
        // The incoming bytes are shown decoded, so the field reads "Müller" before the ä is typed.
        EXPECT_EQ(shownText, QString::fromUtf8("Müller"));
    }
}

}  // namespace
}  // namespace rz
