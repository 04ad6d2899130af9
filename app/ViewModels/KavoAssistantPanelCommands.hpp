#pragma once

#include "app/Interfaces/KavoAIChatControl.hpp"
#include "core/Models/KavoURL.hpp"

namespace vorn {

// What the assistant's panel and its messages do around the chat: the chat itself, made at its
// first use, the AI settings and links out of the answers. The workspace view model implements it.
class KavoAssistantPanelCommands {
public:
    virtual ~KavoAssistantPanelCommands() = default;

    virtual KavoAIChatControl& aiChatControl() = 0;
    // The settings sheet on its AI tab.
    virtual void showAISettings() = 0;
    virtual void openExternalURL(const KavoURL& url) = 0;
};

}  // namespace vorn
