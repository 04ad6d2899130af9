#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"

#include "kit/Cloud/VornAIProvider.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

bool VornAIUnifiedSettingsUIState::isExpanded(Section section) const {
    return expanded_[static_cast<std::size_t>(section)];
}

void VornAIUnifiedSettingsUIState::toggle(Section section) {
    expanded_[static_cast<std::size_t>(section)] = !isExpanded(section);
    changed();
}

void VornAIUnifiedSettingsUIState::setSearchQuery(std::string query) {
    if (query == searchQuery_) return;
    searchQuery_ = std::move(query);
    changed();
}

void VornAIUnifiedSettingsUIState::selectCategory(VornAIModelFilterCategory category) {
    if (category == selectedCategory_) return;
    selectedCategory_ = category;
    changed();
}

void VornAIUnifiedSettingsUIState::setAPIKeyInput(std::string text) {
    if (text == apiKeyInput_) return;
    apiKeyInput_ = std::move(text);
    changed();
}

VornAIConfig VornAIUnifiedSettingsUIState::selectProvider(VornAIProvider provider, bool anyLocalModelFound) {
    apiKeyFeedback_.reset();
    switch (provider) {
        case VornAIProvider::quillmereCredits:
            selectedCategory_ = VornAIModelFilterCategory::quillmere;
            break;
        case VornAIProvider::openAI:
            selectedCategory_ = VornAIModelFilterCategory::cloud;
            break;
        case VornAIProvider::ollamaLocal:
            selectedCategory_ =
                anyLocalModelFound ? VornAIModelFilterCategory::installed : VornAIModelFilterCategory::local;
            break;
    }
    changed();
    return {provider, defaultEndpoint(provider), defaultModel(provider)};
}

bool VornAIUnifiedSettingsUIState::canSaveAPIKey() const {
    return !isSavingAPIKey_ && !UnicodeText::trimmed(apiKeyInput_).empty();
}

void VornAIUnifiedSettingsUIState::saveAPIKey(const SaveKey& save, VornLanguage language) {
    if (!canSaveAPIKey()) return;
    const std::string key(UnicodeText::trimmed(apiKeyInput_));
    isSavingAPIKey_ = true;
    apiKeyFeedback_.reset();
    changed();
    save(key, [weak = std::weak_ptr(self_), language](tl::expected<void, std::string> outcome) {
        const auto self = weak.lock();
        if (!self) return;
        VornAIUnifiedSettingsUIState& state = **self;
        state.isSavingAPIKey_ = false;
        if (outcome) {
            state.apiKeyInput_.clear();
            state.apiKeyFeedback_ = VornAIKeyFeedback{vornText("API key saved.", "API anahtarı kaydedildi.", language)};
        } else {
            state.apiKeyFeedback_ =
                VornAIKeyFeedback{vornText("The API key was not saved: " + outcome.error(),
                                           "API anahtarı kaydedilemedi: " + outcome.error(), language),
                                  true};
        }
        state.changed();
    });
}

void VornAIUnifiedSettingsUIState::clearAPIKey(const ClearKey& clear, VornLanguage language) {
    clear([weak = std::weak_ptr(self_), language] {
        const auto self = weak.lock();
        if (!self) return;
        VornAIUnifiedSettingsUIState& state = **self;
        state.apiKeyInput_.clear();
        state.apiKeyFeedback_ = VornAIKeyFeedback{vornText("API key removed.", "API anahtarı silindi.", language)};
        state.changed();
    });
}

}  // namespace vorn
