/*
 * Checks that ScriptedDialogHost hands out its queued answers in queue order, one per dialog call,
 * and writes text and file answers back into the caller's string. It also checks that every call
 * is recorded with its arguments. Once the script is used up, Question returns 2, the text and
 * file dialogs return 0, and the string is left as it was.
 */
#include "host/scripted_dialog_host.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

using Kind = ScriptedDialogHost::Kind;

TEST(ScriptedDialogHost, AnswersInOrderAndRecordsEveryDialog) {
    ScriptedDialogHost host;
    host.answerQuestion(6);
    host.answerText(1, "geheim");
    // An answer of 0 counts as a cancel, so its text is not written back and the name stays
    // "Meier".
    host.answerText(0, "ignored");
    host.answerFile(1, "/tmp/p.png");

    EXPECT_EQ(host.Question("Frage", "Wirklich?", "", 17, 0), 6);
    std::string password;
    EXPECT_EQ(host.TextPrompt("Passwort", password, true), 1);
    EXPECT_EQ(password, "geheim");
    std::string name = "Meier";
    EXPECT_EQ(host.TextPrompt("Name", name, false), 0);
    EXPECT_EQ(name, "Meier");
    std::string file;
    EXPECT_EQ(host.SelectFile("Bild", file, ".png|", 33), 1);
    EXPECT_EQ(file, "/tmp/p.png");
    EXPECT_TRUE(host.scriptUsed());

    // Beyond the script every dialog counts as closed without a choice.
    EXPECT_EQ(host.Question("Frage", "", "", 3, 3), 2);
    EXPECT_EQ(host.TextPrompt("Name", name, false), 0);
    EXPECT_EQ(host.SelectFile("Bild", file, ".png|", 33), 0);
    EXPECT_EQ(file, "/tmp/p.png");
    host.Message("Error", "Failed to load Dart database", "");

    const auto& calls = host.calls();
    // There are four scripted dialogs, three past the script and one message; unanswered dialogs
    // and plain messages are recorded as well.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].kind, Kind::Question);
    EXPECT_EQ(calls[0].buttonSet, 17);
    EXPECT_TRUE(calls[1].password);
    EXPECT_EQ(calls[2].message, "Meier");
    EXPECT_EQ(calls[3].description, ".png|");
    EXPECT_EQ(calls[3].flags, 33);
    EXPECT_EQ(calls[7].kind, Kind::Message);
    EXPECT_EQ(calls[7].message, "Failed to load Dart database");
}

}  // namespace
}  // namespace rz
