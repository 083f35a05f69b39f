#pragma once

#include "app/operator_flows.h"

namespace rz {

// The flows' dialogs with plain Qt dialogs, until the touch dialogs of the host layer take over.
class QtFlowDialogs final : public FlowDialogs {
public:
    bool PromptPassword(const std::string& prompt, std::string& entered) override;
    bool AskYesNo(const std::string& caption, const std::string& message, const std::string& description) override;
    void Message(const std::string& caption, const std::string& message, const std::string& description) override;
};

}  // namespace rz
