#pragma once

#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAIModelCatalogStore.hpp"
#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Cloud/VornUnifiedModelRowItem.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class VornAdvancedSettingsSection;
class VornAllModelsBrowser;
class VornCreditsAccountSection;
class VornDisclosureCard;
class VornOwnKeySection;
class VornQuickPicksSection;

// The AI tab's card: the credits account, quick model picks, the browser of every model, the provider with the own key,
// and the endpoint typed by hand. It stores nothing: the configuration belongs to the host, which
// also stores the key and says when the configuration changed. View state lives while the card does,
// and outlives the redraw when the host's published language changes.
class VornAIUnifiedSettingsCard : public Gtk::Box {
public:
    struct Inputs {
        std::function<VornAIConfig()> config;
        std::function<void(const VornAIConfig&)> setConfig;
        bool hasSavedAPIKey = false;
        VornAIUnifiedSettingsUIState::SaveKey saveAPIKey;
        std::optional<VornAIUnifiedSettingsUIState::ClearKey> clearAPIKey;
        std::optional<std::function<void()>> connectDravik;
        VornColor accent;
        std::shared_ptr<VornAIModelCatalogStore> catalog;
        std::shared_ptr<VornCreditsAccountStore> credits;
    };

    VornAIUnifiedSettingsCard(Inputs inputs, const Published<VornLanguage>& language);

    // The host's configuration or saved-key flag changed.
    void configChanged();
    void setHasSavedAPIKey(bool hasSavedAPIKey);

    VornAIUnifiedSettingsUIState& uiState() { return state_; }
    const std::vector<VornUnifiedModelRowItem>& rows() const { return rows_; }
    VornCreditsAccountSection& accountSection() { return *account_; }
    VornQuickPicksSection& quickPicks() { return *quickPicks_; }
    VornDisclosureCard& allModelsCard() { return *allModels_; }
    VornDisclosureCard& ownKeyCard() { return *ownKey_; }
    VornDisclosureCard& advancedCard() { return *advanced_; }
    // The open sections' contents; none while a section is folded.
    VornAllModelsBrowser* browser();
    VornOwnKeySection* ownKeySection();
    VornAdvancedSettingsSection* advancedSection();

private:
    void build();
    void rowsChanged();
    void showConfig();
    void pick(const VornUnifiedModelRowItem& row);
    void selectProvider(VornAIProvider provider);
    // Hands the configuration to the host and shows it at once.
    void write(const VornAIConfig& config);

    const Inputs inputs_;
    const Published<VornLanguage>& language_;
    bool hasSavedAPIKey_;
    VornAIUnifiedSettingsUIState state_;
    std::vector<VornUnifiedModelRowItem> rows_;
    VornCreditsAccountSection* account_ = nullptr;
    VornQuickPicksSection* quickPicks_ = nullptr;
    VornDisclosureCard* allModels_ = nullptr;
    VornDisclosureCard* ownKey_ = nullptr;
    VornDisclosureCard* advanced_ = nullptr;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
