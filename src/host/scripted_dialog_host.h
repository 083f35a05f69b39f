#pragma once

#include "host/dialog_host.h"

#include <deque>
#include <string>
#include <vector>

namespace rz {

// A DialogHost for tests: it records every dialog a flow opens and answers from a script.
// An unscripted dialog gets the answer of a dialog closed without a choice (question 2,
// text prompt and file selection 0), so a flow that asks more than expected shows up in
// calls() instead of blocking.
class ScriptedDialogHost : public DialogHost {
public:
    enum class Kind { Message, Question, TextPrompt, SelectFile };

    struct Call {
        Kind kind;
        std::string caption;      // caption, prompt or title
        std::string message;      // message line; the initial text or name for prompts
        std::string description;  // description; the extension list for file selection
        int buttonSet = 0;
        int iconKind = 0;
        bool password = false;
        int flags = 0;
    };

    void answerQuestion(int result) { questions_.push_back(result); }
    void answerText(int result, std::string text) { texts_.push_back({result, std::move(text)}); }
    void answerFile(int result, std::string name) { files_.push_back({result, std::move(name)}); }

    const std::vector<Call>& calls() const { return calls_; }
    // True when every scripted answer was used.
    bool scriptUsed() const { return questions_.empty() && texts_.empty() && files_.empty(); }

    void Message(std::string_view caption, std::string_view message, std::string_view description) override;
    int Question(std::string_view caption, std::string_view message, std::string_view description, int buttonSet,
                 int iconKind) override;
    int TextPrompt(std::string_view prompt, std::string& text, bool password) override;
    int SelectFile(std::string_view title, std::string& name, std::string_view extensionList, int flags) override;

private:
    struct TextAnswer {
        int result;
        std::string text;
    };

    std::vector<Call> calls_;
    std::deque<int> questions_;
    std::deque<TextAnswer> texts_;
    std::deque<TextAnswer> files_;
};

}  // namespace rz
