/*
 * Changes the view state of the AI settings card and leaves the keyring work to callbacks the
 * caller passes in. saveAPIKey marks a save as running, hands on the trimmed key and settles the
 * flag and the feedback when the answer comes. canSaveAPIKey reads the same flag, which blocks a
 * second save meanwhile. Answers reach the object through a weak handle, so they may come after
 * the card has closed.
 */
#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"

#include "kit/Cloud/VornAIProvider.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

void VornAIUnifiedSettingsUIState::toggle(Section section) {
    state_.modify([section](State& state) {
        // The enumerator's value is the index, so a new Section needs a larger array in State.
        auto& open = state.expanded[static_cast<std::size_t>(section)];
        open = !open;
    });
}

void VornAIUnifiedSettingsUIState::setSearchQuery(std::string query) {
    state_.modify([&](State& state) { state.searchQuery = std::move(query); });
}

void VornAIUnifiedSettingsUIState::selectCategory(VornAIModelFilterCategory category) {
    state_.modify([category](State& state) { state.selectedCategory = category; });
}

void VornAIUnifiedSettingsUIState::setAPIKeyInput(std::string text) {
    state_.modify([&](State& state) { state.apiKeyInput = std::move(text); });
}

VornAIConfig VornAIUnifiedSettingsUIState::selectProvider(VornAIProvider provider, bool anyLocalModelFound) {
    state_.modify([&](State& state) {
        state.apiKeyFeedback.reset();
        switch (provider) {
            case VornAIProvider::quillmereCredits:
                state.selectedCategory = VornAIModelFilterCategory::quillmere;
                break;
            case VornAIProvider::openAI:
                state.selectedCategory = VornAIModelFilterCategory::cloud;
                break;
            case VornAIProvider::ollamaLocal:
                state.selectedCategory =
                    anyLocalModelFound ? VornAIModelFilterCategory::installed : VornAIModelFilterCategory::local;
                break;
        }
    });
    // Only the view state has changed here; the caller has to apply the returned configuration.
    return {provider, defaultEndpoint(provider), defaultModel(provider)};
}

bool VornAIUnifiedSettingsUIState::canSaveAPIKey() const {
    return !state_.get().isSavingAPIKey && !UnicodeText::trimmed(state_.get().apiKeyInput).empty();
}

void VornAIUnifiedSettingsUIState::saveAPIKey(const SaveKey& save, VornLanguage language) {
    if (!canSaveAPIKey()) return;
    // An owned copy, so the key no longer depends on the input field's text.
    const std::string key(UnicodeText::trimmed(state_.get().apiKeyInput));
    // The flag goes up before save is called, because the callback may answer at once. Set
    // afterwards, it would overwrite the finished state and block further saves.
    state_.modify([](State& state) {
        state.isSavingAPIKey = true;
        state.apiKeyFeedback.reset();
    });
    // self_ dies with this object, so the lock fails once the card is gone and the raw pointer
    // inside is not followed.
    save(key, [weak = std::weak_ptr(self_), language](tl::expected<void, std::string> outcome) {
        const auto self = weak.lock();
        if (!self) return;
        (*self)->state_.modify([&](State& state) {
            state.isSavingAPIKey = false;
            if (outcome) {
                state.apiKeyInput.clear();
                state.apiKeyFeedback =
                    VornAIKeyFeedback{vornText("API key saved.", "API anahtarı kaydedildi.", language)};
            } else {
                // The typed key stays in the field, so with the flag lowered the user can try
                // again without retyping it.
                state.apiKeyFeedback =
                    VornAIKeyFeedback{vornText("The API key was not saved: " + outcome.error(),
                                               "API anahtarı kaydedilemedi: " + outcome.error(), language),
                                      true};
            }
        });
    });
}

void VornAIUnifiedSettingsUIState::clearAPIKey(const ClearKey& clear, VornLanguage language) {
    clear([weak = std::weak_ptr(self_), language] {
        const auto self = weak.lock();
        if (!self) return;
        (*self)->state_.modify([&](State& state) {
            state.apiKeyInput.clear();
            state.apiKeyFeedback = VornAIKeyFeedback{vornText("API key removed.", "API anahtarı silindi.", language)};
        });
    });
}

}  // namespace vorn
