#pragma once

#include "app/ViewModels/Needs/KavoAgentWorkspace.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <string>

namespace vorn {

// The system prompt the assistant's model reads before each request: where it runs, the open
// service, every service with its unread count, the permission mode, the agent browser's state
// and how to use the tools. English in every interface language but for the language's name.
struct KavoAIChatSystemPrompt {
    static std::string build(const KavoAgentWorkspace& workspace, bool agentBrowserConnected, VornLanguage language);
};

}  // namespace vorn
