// The language file at start in the real program under Xvfb: a missing file, or one that lost
// texts, is named in a message in the operator's language, and the program goes on with the
// texts it carries itself: its menus, its messages and its dialogs never read "???".

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "host/qt_text.h"
#include "lang/builtin_language.h"
#include "lang/zv_lan.h"
#include "program_fixture.h"

namespace rz::test {
namespace {

class LanguageFileAtStart : public ProgramTest {
protected:
    // Starts the program in `language`; every message shown on the way is confirmed and its
    // line kept in `messages`.
    void startAndConfirm(int language) {
        QTimer hand;
        hand.setInterval(30);
        QObject::connect(&hand, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("seen").toBool()) return;
            dialog->setProperty("seen", true);
            if (auto* l = dialog->findChild<QLabel*>("lMessage")) messages.push_back(toCp1252(l->text()));
            QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
        });
        hand.start();
        Tdata::Options options;
        options.languageIndex = language;
        startProgram(options);
        hand.stop();
    }
    std::string languageFile(int language) const {
        return (folder / (language == 0 ? "system/lan/rizazive.de" : "system/lan/rizazive.en")).string();
    }
    // Every text the program carries is the one it uses, and no menu entry reads "???".
    void expectCarriedTexts(int language) {
        TzvLan carried;
        carried.loadLanguageFromBytes(BuiltInLanguageFile(language));
        const TzvLan& lan = main->data().lan;
        ASSERT_EQ(lan.textCount(), carried.textCount());
        for (int n = 0; n < static_cast<int>(carried.textCount()); ++n) EXPECT_EQ(lan.text(n), carried.text(n)) << n;
        for (const TdgMenu* menu : {&main->data().programMenu, &main->data().tournamentMenu})
            for (const TdgMenuItem& item : menu->Items()) EXPECT_EQ(item.text.find("???"), std::string::npos);
    }

    std::vector<std::string> messages;
};

TEST_F(LanguageFileAtStart, AMissingFileIsNamedAndTheProgramSpeaksWithItsOwnTexts) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        messages.clear();
        std::filesystem::remove(languageFile(language));
        startAndConfirm(language);
        TzvLan carried;
        carried.loadLanguageFromBytes(BuiltInLanguageFile(language));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], carried.formatted(200, {languageFile(language)}));
        expectCarriedTexts(language);
        main.reset();
    }
}

TEST_F(LanguageFileAtStart, AFileThatLostATextIsNamedWithTheTextAndTheCarriedTextsTakeOver) {
    // An English file whose text 57 ("Strength") was lost.
    std::ifstream in(languageFile(1), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    in.close();
    std::string bytes = all.str();
    const std::size_t at = bytes.find("\r\n57=");
    ASSERT_NE(at, std::string::npos);
    bytes.erase(at, bytes.find("\r\n", at + 2) - at);
    std::ofstream(languageFile(1), std::ios::binary | std::ios::trunc) << bytes;

    startAndConfirm(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(languageFile(1)), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("[Dialogs] 57"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].rfind("The language file", 0), 0u) << "in the operator's language: " << messages[0];
    EXPECT_EQ(main->data().lan.text(57), "Strength");
    expectCarriedTexts(1);
}

}  // namespace
}  // namespace rz::test
