#pragma once

#include "app/Interfaces/KavoAIChatControl.hpp"

namespace vorn {

// What the assistant's panel and its messages do around the chat: the chat itself, made at its
// first use, and the AI settings. The workspace view model implements it.
class KavoAssistantPanelCommands {
public:
    virtual ~KavoAssistantPanelCommands() = default;

    virtual KavoAIChatControl& aiChatControl() = 0;
    // The settings sheet on its AI tab.
    virtual void showAISettings() = 0;
};

}  // namespace vorn
