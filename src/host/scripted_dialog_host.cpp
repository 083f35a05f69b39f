/*
 * Records each dialog call in order in calls_ and answers it from three first-in, first-out
 * queues: one for questions, one for text prompts and one for file selections. Each queue is used
 * up front first as calls of its kind arrive.
 */
#include "host/scripted_dialog_host.h"

namespace rz {

void ScriptedDialogHost::Message(std::string_view caption, std::string_view message, std::string_view description) {
    calls_.push_back({Kind::Message, std::string(caption), std::string(message), std::string(description)});
}

int ScriptedDialogHost::Question(std::string_view caption, std::string_view message, std::string_view description,
                                 int buttonSet, int iconKind) {
    Call call{Kind::Question, std::string(caption), std::string(message), std::string(description)};
    call.buttonSet = buttonSet;
    call.iconKind = iconKind;
    calls_.push_back(std::move(call));
    if (questions_.empty())
        return 2;
    const int result = questions_.front();
    questions_.pop_front();
    return result;
}

int ScriptedDialogHost::TextPrompt(std::string_view prompt, std::string& text, bool password) {
    // The call records the text as it was passed in, before any scripted answer replaces it.
    Call call{Kind::TextPrompt, std::string(prompt), text, {}};
    call.password = password;
    calls_.push_back(std::move(call));
    if (texts_.empty())
        return 0;
    TextAnswer answer = std::move(texts_.front());
    texts_.pop_front();
    // Only a result of 1 hands its text back; any other result leaves the caller's string
    // untouched.
    if (answer.result == 1)
        text = std::move(answer.text);
    return answer.result;
}

int ScriptedDialogHost::SelectFile(std::string_view title, std::string& name, std::string_view extensionList,
                                   int flags) {
    Call call{Kind::SelectFile, std::string(title), name, std::string(extensionList)};
    call.flags = flags;
    calls_.push_back(std::move(call));
    if (files_.empty())
        return 0;
    TextAnswer answer = std::move(files_.front());
    files_.pop_front();
    if (answer.result == 1)
        name = std::move(answer.text);
    return answer.result;
}

}  // namespace rz
