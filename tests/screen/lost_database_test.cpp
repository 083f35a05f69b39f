// The real program started under Xvfb on a folder whose statistics database was lost after an
// evening: the question names the file before anything is opened; Enter (a stray press) or No
// ends the program with nothing created, Yes starts it with an empty database.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "operator_hand.h"
#include "program_fixture.h"

namespace rz::test {
namespace {

class LostDatabase : public ProgramTest {
protected:
    // Constructs the program while `answers` answer the modal dialogs that come up, in turn (one
    // beyond them is cancelled); the message line of each is kept in `seen`.
    bool start(std::deque<DialogAnswer> answers) {
        bool shown = false;
        const AnsweredDialogs met = AnswerDialogs(std::move(answers), [&] { shown = showProgram(); });
        seen.clear();
        for (const ShownDialog& dialog : met.shown) seen.push_back(dialog.message);
        return shown;
    }

    std::vector<std::string> seen;
};

TEST_F(LostDatabase, TheQuestionNamesTheFileAndOnlyYesStartsWithAnEmptyOne) {
    ASSERT_TRUE(start({})) << "a folder that never held a database starts without a word";
    EXPECT_TRUE(seen.empty()) << "a dialog at the first start";
    main.reset();  // closed: the state file is written
    ASSERT_TRUE(std::filesystem::exists(folder / "system/var/rizazive.state"));
    const std::filesystem::path dart = folder / "database/dart.ABS";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dart.string() + suffix);

    // A stray Enter answers No: the program ends without a second message.
    EXPECT_FALSE(start({[](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }}));
    const std::string asked = main->data().lan.formatted(220, {dart.string()});
    EXPECT_EQ(seen, std::vector<std::string>{asked});
    EXPECT_FALSE(std::filesystem::exists(dart));

    EXPECT_TRUE(start({[](QDialog& d) {
        if (auto* yes = d.findChild<QPushButton*>("btnYes"))
            yes->click();
        else
            d.reject();
    }}));
    EXPECT_EQ(seen, std::vector<std::string>{asked});
    EXPECT_TRUE(std::filesystem::exists(dart));
    EXPECT_EQ(main->data().engine->Automaten().Count(), 1);
}

}  // namespace
}  // namespace rz::test
