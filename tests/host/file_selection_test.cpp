/*
 * Drives the file selection dialog over a temporary folder of sample files, reading its "lvFiles"
 * list, "btnOK", "btnUp" and "lTitle" children by object name. The dialog is built from a title, a
 * start path that may be a folder or a file, and a bar-separated extension list, then checked for
 * listing order, navigation, selection and the path it accepts. The last test goes through
 * QtDialogHost::SelectFile, which blocks in the dialog's modal loop, so the answer is scheduled
 * with whenModalShown before the call.
 */
#include "host/file_selection.h"

#include "host/dialog_host.h"
#include "modal_helper.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace rz {
namespace {

// Returns the row texts in the order the list shows them, folders included.
QStringList rows(const QWidget& dialog) {
    QStringList names;
    const auto* list = dialog.findChild<QListWidget*>("lvFiles");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// The item is scrolled into view first, because a click on a point outside the viewport would miss
// it; processEvents lets the dialog handle the click before the caller checks the result. The
// ASSERT only leaves this helper, not the test.
void tapRow(QWidget& dialog, const QString& name) {
    auto* list = dialog.findChild<QListWidget*>("lvFiles");
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    QCoreApplication::processEvents();
}

class FileSelectionTest : public ::testing::Test {
protected:
    // Besides the files that should show, this adds a hidden file, a bare "png" without a dot,
    // nested files and a name with characters the code page cannot hold, so the listings below can
    // prove each is filtered out.
    void SetUp() override {
        for (const char* name : {"b.png", "A.JPG", "c.bmp", "notes.txt", "png", ".hidden.png", "sub/inner.png",
                                 "sub/inner.xml", "Zebra/deep.txt",
                                 // a name the program's code page cannot hold could not be returned
                                 "\xC5\x82\xC3\xB3" "d\xC5\xBA.png", "M\xC3\xBCller.png"})
            folder.touch(name);
    }
    QString root() const { return QString::fromStdString(folder.str()); }
    test::TempFolder folder;
};

TEST_F(FileSelectionTest, ListsFoldersThenOnlyTheAskedExtensions) {
    TfrmFileSelection pictures("Bild", root(), ".bmp|.jpg|.png|", 0);
    // Folders come first, then files, each group sorted without regard to case; the hidden file,
    // "png" and the name outside the code page are left out, while the umlaut name stays.
    EXPECT_EQ(rows(pictures), (QStringList{"sub", "Zebra", "A.JPG", "b.png", "c.bmp", QString::fromUtf8("Müller.png")}));
    EXPECT_EQ(pictures.findChild<QLabel*>("lTitle")->text(), "Bild");

    // An empty extension list shows every file except the hidden one and the one outside the code
    // page.
    TfrmFileSelection everything("Alle", root(), "", 0);
    EXPECT_EQ(rows(everything), (QStringList{"sub", "Zebra", "A.JPG", "b.png", "c.bmp", QString::fromUtf8("Müller.png"),
                                               "notes.txt", "png"}));
}

TEST_F(FileSelectionTest, TouchingFoldersNavigatesAndUpReturns) {
    TfrmFileSelection dialog("Import", root(), ".xml|", 1);
    dialog.resize(800, 600);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(rows(dialog), (QStringList{"sub", "Zebra"}));
    // With only folders and nothing selected, OK stays disabled.
    EXPECT_FALSE(dialog.findChild<QPushButton*>("btnOK")->isEnabled());

    tapRow(dialog, "sub");
    EXPECT_EQ(dialog.folder(), root() + "/sub");
    EXPECT_EQ(rows(dialog), QStringList{"inner.xml"});

    QTest::mouseClick(dialog.findChild<QPushButton*>("btnUp"), Qt::LeftButton);
    EXPECT_EQ(dialog.folder(), root());
    EXPECT_EQ(rows(dialog), (QStringList{"sub", "Zebra"}));
}

TEST_F(FileSelectionTest, ChoosingAFileAcceptsWithItsPath) {
    TfrmFileSelection dialog("Bild", root(), ".png|", 0);
    dialog.resize(800, 600);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    tapRow(dialog, "b.png");
    // Tapping a file only selects it; the dialog stays open until OK is pressed.
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenName(), root() + "/b.png");
}

TEST_F(FileSelectionTest, InitialFileOpensItsFolderSelected) {
    // A start path naming a file opens its folder with that file already current, so OK is enabled
    // at once.
    TfrmFileSelection dialog("Bild", root() + "/sub/inner.png", ".png|", 0);
    EXPECT_EQ(dialog.folder(), root() + "/sub");
    const auto* current = dialog.findChild<QListWidget*>("lvFiles")->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(), "inner.png");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("btnOK")->isEnabled());

    TfrmFileSelection missing("Bild", root() + "/gone/x.png", ".png|", 0);
    // A start path whose folder does not exist falls back to the home folder.
    EXPECT_EQ(missing.folder(), QDir::homePath());
}

TEST_F(FileSelectionTest, HostReturnsOneWithTheNameOrZeroLeavingItAlone) {
    for (const bool choose : {true, false}) {
        test::whenModalShown([&](QWidget* dialog) {
            if (choose) {
                auto* list = dialog->findChild<QListWidget*>("lvFiles");
                list->setCurrentItem(list->findItems("c.bmp", Qt::MatchExactly).front());
                QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
            } else {
                QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
            }
        });
        std::string name = folder.str();
        QtDialogHost host(1);
        // The host answers 1 and writes the chosen full path into name, or answers 0 and leaves
        // name as passed in.
        EXPECT_EQ(host.SelectFile("Picture", name, ".bmp|.jpg|.png|", 33), choose ? 1 : 0);
        EXPECT_EQ(name, choose ? folder.str() + "/c.bmp" : folder.str());
    }
}

}  // namespace
}  // namespace rz
