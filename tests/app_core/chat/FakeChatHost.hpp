/*
 * Stands in for the window around a chat: it holds a language that a test can change, English at
 * first, and records each notice as plain data.
 */
#pragma once

#include "app/ViewModels/KavoToasts.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

#include <string>
#include <vector>

namespace vorn::test {

// The language and the notices of the window around the chat.
class FakeChatHost final : public KavoToasts {
public:
    struct Toast {
        std::string text;
        std::string symbol;
        bool isWarning = false;
    };
    std::vector<Toast> toasts;

    const Published<VornLanguage>& language() const { return language_; }
    void setLanguage(VornLanguage language) { language_.set(language); }
    void showToast(KavoToastText text, const std::string& symbol, bool isWarning, KavoToastText,
                   const std::optional<std::filesystem::path>&) override {
        // The text is worded in the language of this moment; changing the language later leaves
        // recorded toasts as they were.
        toasts.push_back({text(language_.get()), symbol, isWarning});
    }

private:
    OwnedPublished<VornLanguage, FakeChatHost> language_{VornLanguage::en};
};

}  // namespace vorn::test
