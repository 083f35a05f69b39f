// The real program started under Xvfb on a folder whose statistics database was lost after an
// evening: the question names the file before anything is opened; Enter (a stray press) or No
// ends the program with nothing created, Yes starts it with an empty database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "host/qt_text.h"
#include "program_fixture.h"

namespace rz::test {
namespace {

class LostDatabase : public ProgramTest {
protected:
    // Constructs the program while `answer` answers each modal dialog that comes up; the
    // message line of each is kept in `seen`.
    bool start(const std::function<void(QDialog&)>& answer) {
        seen.clear();
        QDialog* last = nullptr;
        QTimer hand;
        hand.setInterval(30);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last) return;
            last = dialog;
            const auto* message = dialog->findChild<QLabel*>("lMessage");
            seen.push_back(message ? toCp1252(message->text()) : std::string());
            QTimer::singleShot(0, dialog, [dialog, answer] { answer(*dialog); });
        });
        hand.start();
        main.reset();
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        CommandLine line;
        line.window = true;
        main = std::make_unique<TfrmMain>(line, options);
        const bool shown = main->Show();
        hand.stop();
        return shown;
    }

    std::vector<std::string> seen;
};

TEST_F(LostDatabase, TheQuestionNamesTheFileAndOnlyYesStartsWithAnEmptyOne) {
    const auto never = [](QDialog& d) {
        ADD_FAILURE() << "a dialog at the first start";
        d.reject();
    };
    ASSERT_TRUE(start(never)) << "a folder that never held a database starts without a word";
    main.reset();  // closed: the state file is written
    ASSERT_TRUE(std::filesystem::exists(folder / "system/var/rizazive.state"));
    const std::filesystem::path dart = folder / "database/dart.ABS";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dart.string() + suffix);

    // A stray Enter answers No: the program ends without a second message.
    EXPECT_FALSE(start([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }));
    const std::string asked = main->data().lan.formatted(220, {dart.string()});
    EXPECT_EQ(seen, std::vector<std::string>{asked});
    EXPECT_FALSE(std::filesystem::exists(dart));

    EXPECT_TRUE(start([](QDialog& d) {
        if (auto* yes = d.findChild<QPushButton*>("btnYes"))
            yes->click();
        else
            d.reject();
    }));
    EXPECT_EQ(seen, std::vector<std::string>{asked});
    EXPECT_TRUE(std::filesystem::exists(dart));
    EXPECT_EQ(main->data().engine->Automaten().Count(), 1);
}

}  // namespace
}  // namespace rz::test
