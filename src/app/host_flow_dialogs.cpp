/*
 * Adapts the flows' dialog interface to the dialog host: each call forwards to one host dialog and
 * turns the host's answer into a bool.
 */
#include "app/host_flow_dialogs.h"

#include "host/message_box.h"

namespace rz {

bool HostFlowDialogs::PromptPassword(const std::string& prompt, std::string& entered) {
    // Cleared first, so the caller never compares against text left over from an earlier prompt.
    entered.clear();
    return host_.TextPrompt(prompt, entered, true) == 1;
}

bool HostFlowDialogs::AskYesNo(const std::string& caption, const std::string& message, const std::string& description) {
    return host_.Question(caption, message, description, kButtonsYesNo, static_cast<int>(MessageIcon::Question)) == mr::Yes;
}

bool HostFlowDialogs::AskYesNoDefaultNo(const std::string& caption, const std::string& message,
                                        const std::string& description) {
    // kNoIsDefault makes No the default button, so a stray Enter answers No; only Yes returns
    // true.
    return host_.Question(caption, message, description, kButtonsYesNo | kNoIsDefault,
                          static_cast<int>(MessageIcon::Question)) == mr::Yes;
}

void HostFlowDialogs::Message(const std::string& caption, const std::string& message, const std::string& description) {
    host_.Message(caption, message, description);
}

}  // namespace rz
