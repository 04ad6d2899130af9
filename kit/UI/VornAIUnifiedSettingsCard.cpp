/*
 * Lays out the AI settings as one column and keeps its sections in step with the host's
 * configuration, the catalog and the account. A picked model, a chosen provider and a typed
 * endpoint run through write(), which hands the configuration to the host and then shows what the
 * host holds. Catalog changes enter at rowsChanged(), which rebuilds the rows and ends in
 * showConfig(); account and saved-key changes go straight to showConfig(). A language change
 * rebuilds the widgets, but not state_ or the saved-key flag.
 */
#include "kit/UI/VornAIUnifiedSettingsCard.hpp"

#include "kit/Cloud/VornAIModelSelection.hpp"
#include "kit/Cloud/VornAISettingsTexts.hpp"
#include "kit/Cloud/VornUnifiedCatalogBuilder.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornAdvancedSettingsSection.hpp"
#include "kit/UI/VornAllModelsBrowser.hpp"
#include "kit/UI/VornCreditsAccountSection.hpp"
#include "kit/UI/VornDisclosureCard.hpp"
#include "kit/UI/VornOwnKeySection.hpp"
#include "kit/UI/VornQuickPicksSection.hpp"

#include <chrono>

namespace vorn {

using Section = VornAIUnifiedSettingsUIState::Section;

VornAIUnifiedSettingsCard::VornAIUnifiedSettingsCard(Inputs inputs, const Published<VornLanguage>& language)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 12),
      inputs_(std::move(inputs)),
      language_(language),
      hasSavedAPIKey_(inputs_.hasSavedAPIKey) {
    set_hexpand(true);
    // The sections must exist before the signals below are connected, since the handlers go
    // through pointers that build() sets.
    build();
    connections_.push_back(inputs_.catalog->document().signalChanged().connect([this](const auto&) { rowsChanged(); }));
    connections_.push_back(
        inputs_.catalog->discoveredLocalModels().signalChanged().connect([this](const auto&) { rowsChanged(); }));
    connections_.push_back(language_.signalChanged().connect([this](const VornLanguage&) { build(); }));
    connections_.push_back(inputs_.credits->state().signalChanged().connect([this](const auto&) { showConfig(); }));
    // Each time the card shows, a stale account is refreshed; then the catalog is brought up to
    // date and the local servers are asked.
    signal_map().connect([this] {
        // The callback holds the catalog rather than the card, so it does not depend on the card
        // still being there when it runs. 300 seconds is five minutes.
        inputs_.credits->refreshIfStale(std::chrono::seconds(300), [catalog = inputs_.catalog] {
            // Shown by the update button's own try; the next showing tries again.
            (void)catalog->refresh(false, true);
        });
    });
}

// dynamic_cast of null gives null, so a folded section yields null here and in the two getters
// below; callers must test for it.
VornAllModelsBrowser* VornAIUnifiedSettingsCard::browser() {
    return dynamic_cast<VornAllModelsBrowser*>(allModels_->content());
}

VornOwnKeySection* VornAIUnifiedSettingsCard::ownKeySection() {
    return dynamic_cast<VornOwnKeySection*>(ownKey_->content());
}

VornAdvancedSettingsSection* VornAIUnifiedSettingsCard::advancedSection() {
    return dynamic_cast<VornAdvancedSettingsSection*>(advanced_->content());
}

// Runs at the start and again for each language change. The old children are removed, so every
// section pointer is set anew before rowsChanged() goes through them; a section pointer obtained
// before a rebuild must not be used afterwards.
void VornAIUnifiedSettingsCard::build() {
    while (Gtk::Widget* child = get_first_child()) remove(*child);
    const VornLanguage language = language_.get();
    const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    account_ = Gtk::make_managed<VornCreditsAccountSection>(inputs_.credits, state_, inputs_.accent, language);
    append(*account_);
    quickPicks_ =
        Gtk::make_managed<VornQuickPicksSection>(inputs_.accent, language, [this](const auto& row) { pick(row); });
    append(*quickPicks_);
    // The count of 0 holds only until rowsChanged(), at the end of build(), sets the title with
    // the real number of rows.
    allModels_ = Gtk::make_managed<VornDisclosureCard>(
        VornAISettingsTexts::allModelsTitle(0, language),
        [this] { return state_.state().get().isExpanded(Section::allModels); },
        [this] { state_.toggle(Section::allModels); },
        [this, language] {
            // The contents may be made long after build(), when the section is opened, so they are
            // filled here from the present rows and configuration instead of waiting for the next
            // change.
            auto* browser = Gtk::make_managed<VornAllModelsBrowser>(state_, inputs_.accent, language,
                                                                    [this](const auto& row) { pick(row); });
            browser->setRows(rows_);
            browser->setConfiguredModel(inputs_.config().model);
            return browser;
        });
    append(*allModels_);
    ownKey_ = Gtk::make_managed<VornDisclosureCard>(
        t("Use my own API key / provider (Optional)", "Kendi API anahtarımı kullanmak istiyorum (İsteğe bağlı)"),
        [this] { return state_.state().get().isExpanded(Section::ownKey); }, [this] { state_.toggle(Section::ownKey); },
        [this, language] {
            auto* section = Gtk::make_managed<VornOwnKeySection>(
                state_, inputs_.accent, language,
                VornOwnKeySection::Actions{[this](VornAIProvider provider) { selectProvider(provider); },
                                           inputs_.saveAPIKey, inputs_.clearAPIKey, inputs_.connectDravik});
            section->update(inputs_.config().provider, hasSavedAPIKey_, inputs_.credits->state().get().isSignedIn);
            return section;
        });
    append(*ownKey_);
    advanced_ = Gtk::make_managed<VornDisclosureCard>(
        t("Advanced settings (Catalog sync & manual endpoint)",
          "Gelişmiş ayarlar (Katalog güncelleme ve özel uç nokta)"),
        [this] { return state_.state().get().isExpanded(Section::advanced); },
        [this] { state_.toggle(Section::advanced); },
        [this, language] {
            auto* section = Gtk::make_managed<VornAdvancedSettingsSection>(
                inputs_.catalog, language,
                VornAdvancedSettingsSection::Actions{[this](std::string endpoint) {
                                                         // Reads the host's configuration at the time of the
                                                         // edit and changes one member, so changes made
                                                         // elsewhere since the section was built are kept.
                                                         VornAIConfig config = inputs_.config();
                                                         config.endpointURL = std::move(endpoint);
                                                         write(config);
                                                     },
                                                     [this](std::string model) {
                                                         VornAIConfig config = inputs_.config();
                                                         config.model = std::move(model);
                                                         write(config);
                                                     }});
            section->update(rows_.size(), inputs_.config());
            return section;
        });
    append(*advanced_);
    rowsChanged();
}

void VornAIUnifiedSettingsCard::rowsChanged() {
    const VornLanguage language = language_.get();
    rows_ = VornUnifiedCatalogBuilder::buildRows(inputs_.catalog->document().get(),
                                                 inputs_.catalog->discoveredLocalModels().get(), language);
    // The title belongs to the card around the browser, so it is updated even while folded; only
    // the list needs an open section.
    allModels_->setTitle(VornAISettingsTexts::allModelsTitle(rows_.size(), language));
    if (auto* list = browser()) list->setRows(rows_);
    showConfig();
}

void VornAIUnifiedSettingsCard::configChanged() { showConfig(); }

void VornAIUnifiedSettingsCard::setHasSavedAPIKey(bool hasSavedAPIKey) {
    // inputs_ is const and keeps the flag's first value; this copy is the one that follows the
    // host.
    hasSavedAPIKey_ = hasSavedAPIKey;
    showConfig();
}

void VornAIUnifiedSettingsCard::showConfig() {
    // Read once, so that all sections show the same configuration. Folded sections are skipped and
    // catch up when opened, because their builders read the current values.
    const VornAIConfig config = inputs_.config();
    quickPicks_->update(rows_, config);
    if (auto* list = browser()) list->setConfiguredModel(config.model);
    if (auto* section = ownKeySection())
        section->update(config.provider, hasSavedAPIKey_, inputs_.credits->state().get().isSignedIn);
    if (auto* section = advancedSection()) section->update(rows_.size(), config);
}

void VornAIUnifiedSettingsCard::pick(const VornUnifiedModelRowItem& row) {
    write(VornAIModelSelection::applying(row, inputs_.config(), inputs_.catalog->document().get()));
}

void VornAIUnifiedSettingsCard::selectProvider(VornAIProvider provider) {
    // The second argument tells whether any local model has been discovered; the state answers
    // with the configuration to save.
    write(state_.selectProvider(provider, !inputs_.catalog->discoveredLocalModels().get().empty()));
}

void VornAIUnifiedSettingsCard::write(const VornAIConfig& config) {
    // showConfig() asks the host again rather than using this argument, so setConfig must have
    // stored the configuration by the time it returns, or the sections show the old one.
    inputs_.setConfig(config);
    showConfig();
}

}  // namespace vorn
