#pragma once

#include "app/ViewModels/KavoAIChatHost.hpp"

#include <string>
#include <vector>

namespace vorn::test {

// The language and the notices of the window around the chat.
class FakeChatHost final : public KavoAIChatHost {
public:
    struct Toast {
        std::string text;
        std::string symbol;
        bool isWarning = false;
    };
    VornLanguage language = VornLanguage::en;
    std::vector<Toast> toasts;
    VornLanguage currentLanguage() const override { return language; }
    void showChatToast(KavoToastText text, const std::string& symbol, bool isWarning) override {
        toasts.push_back({text(language), symbol, isWarning});
    }
};

}  // namespace vorn::test
