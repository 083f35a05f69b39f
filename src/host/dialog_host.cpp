/*
 * Forwards each QtDialogHost request to the matching host dialog function, adding the language
 * index and parent widget given at construction. Each button result and each in-out text or name
 * comes straight back from those functions.
 */
#include "host/dialog_host.h"

#include "host/file_selection.h"
#include "host/message_box.h"
#include "host/text_prompt.h"

namespace rz {

void QtDialogHost::Message(std::string_view caption, std::string_view message, std::string_view description) {
    ShowMessageBox(caption, message, description, languageIndex_, parent_);
}

int QtDialogHost::Question(std::string_view caption, std::string_view message, std::string_view description,
                           int buttonSet, int iconKind) {
    return ShowQuestionBox(caption, message, description, buttonSet, iconKind, languageIndex_, parent_);
}

int QtDialogHost::TextPrompt(std::string_view prompt, std::string& text, bool password) {
    return ShowTextPrompt(prompt, text, password, languageIndex_, parent_);
}

int QtDialogHost::SelectFile(std::string_view title, std::string& name, std::string_view extensionList, int flags) {
    return ShowFileSelection(title, name, extensionList, flags, languageIndex_, parent_);
}

}  // namespace rz
