#pragma once

#include "core/Models/KavoAIPermissionMode.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <string>
#include <vector>

namespace vorn {

// The assistant panel's ready-made prompts and its permission badge, in the interface language.
struct KavoAIChatPrompts {
    struct QuickAction {
        std::string title;
        std::string prompt;
    };
    enum class ReplyTone { formal, friendly };

    // The four quick actions, in the order the panel shows them.
    static std::vector<QuickAction> quickActions(VornLanguage language);
    // Asks for a draft reply in the named service, written into its composer and not sent.
    static std::string replyPrompt(ReplyTone tone, const std::string& serviceName, VornLanguage language);
    static std::string permissionBadge(KavoAIPermissionMode mode, VornLanguage language);
};

}  // namespace vorn
