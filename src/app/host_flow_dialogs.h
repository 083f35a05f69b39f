#pragma once

#include "app/operator_flows.h"
#include "host/dialog_host.h"

namespace rz {

// The flows' dialogs through the host's touch dialogs (message box, question box, text prompt).
class HostFlowDialogs final : public FlowDialogs {
public:
    explicit HostFlowDialogs(DialogHost& host) : host_(host) {}

    bool PromptPassword(const std::string& prompt, std::string& entered) override;
    bool AskYesNo(const std::string& caption, const std::string& message, const std::string& description) override;
    bool AskYesNoDefaultNo(const std::string& caption, const std::string& message,
                           const std::string& description) override;
    void Message(const std::string& caption, const std::string& message, const std::string& description) override;

private:
    DialogHost& host_;
};

}  // namespace rz
