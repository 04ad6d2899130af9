#pragma once

#include "app/Interfaces/KavoAIChatControl.hpp"

namespace vorn {

// The assistant's chat, made at its first use, for the assistant's panel and its messages and the
// AI settings tab. The workspace view model implements it.
class KavoAssistantChat {
public:
    virtual ~KavoAssistantChat() = default;

    virtual KavoAIChatControl& aiChatControl() = 0;
};

}  // namespace vorn
