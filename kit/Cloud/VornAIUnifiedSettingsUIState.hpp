#pragma once

#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAIModelFilterCategory.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

#include <tl/expected.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

// The message under the own-key field: what the keyring did with the key.
struct VornAIKeyFeedback {
    std::string text;  // in the language of the moment it was set
    bool isError = false;

    bool operator==(const VornAIKeyFeedback&) const = default;
};

// The view state of the unified AI settings card: the open sections, the all-models search and
// filter, and the own-key field with its feedback. Lives while the card shows; never stored.
// Main thread only.
class VornAIUnifiedSettingsUIState final {
public:
    enum class Section { budgetEditor, allModels, ownKey, advanced };

    // Stores the key; `done` says whether the keyring took it, or why not.
    using SaveKey =
        std::function<void(const std::string& key, std::function<void(tl::expected<void, std::string> outcome)> done)>;
    using ClearKey = std::function<void(std::function<void()> done)>;

    struct State {
        std::string searchQuery;
        VornAIModelFilterCategory selectedCategory = VornAIModelFilterCategory::all;
        std::string apiKeyInput;
        std::optional<VornAIKeyFeedback> apiKeyFeedback;
        bool isSavingAPIKey = false;
        // By section; every section starts collapsed.
        std::array<bool, 4> expanded{};

        bool isExpanded(Section section) const { return expanded[static_cast<std::size_t>(section)]; }
        bool operator==(const State&) const = default;
    };

    VornAIUnifiedSettingsUIState() = default;

    const Published<State>& state() const { return state_; }

    void setSearchQuery(std::string query);
    void selectCategory(VornAIModelFilterCategory category);
    void toggle(Section section);
    void setAPIKeyInput(std::string text);

    // The configuration a provider tile makes: the provider's default endpoint and model. Also
    // drops the key feedback and points the model filter at the provider's kind of model.
    VornAIConfig selectProvider(VornAIProvider provider, bool anyLocalModelFound);
    // A trimmed key that is not blank, while no save runs.
    bool canSaveAPIKey() const;
    // Empties the field and says "saved" only once the keyring has taken the key; a refusal keeps
    // the typed key and shows why.
    void saveAPIKey(const SaveKey& save, VornLanguage language);
    void clearAPIKey(const ClearKey& clear, VornLanguage language);

private:
    OwnedPublished<State, VornAIUnifiedSettingsUIState> state_;
    // Keyring answers hold this weakly: a card closed meanwhile is left alone.
    std::shared_ptr<VornAIUnifiedSettingsUIState*> self_ = std::make_shared<VornAIUnifiedSettingsUIState*>(this);
};

}  // namespace vorn
