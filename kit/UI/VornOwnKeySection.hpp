/*
 * Declares a settings section whose host hands in callbacks and a state object at construction and
 * later pushes provider, saved-key and sign-in facts through `update`. The private `stateChanged`
 * follows the state object's signal between those calls. The accessors give outside code the
 * section's own widgets, not copies.
 */
#pragma once

#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <array>
#include <functional>
#include <optional>

namespace vorn {

// The provider choice (the credits gateway, an own OpenAI-compatible key, local Ollama) and, for
// the own key, the masked key field with save and clear. The key goes only to the callbacks.
class VornOwnKeySection : public Gtk::Box {
public:
    // What the section asks of its host. `selectProvider` is called without a test, so it must
    // hold a function; an empty `clearKey` hides the clear button, and an empty `connectDravik`
    // leaves its button unbuilt.
    struct Actions {
        std::function<void(VornAIProvider)> selectProvider;
        VornAIUnifiedSettingsUIState::SaveKey saveKey;
        std::optional<VornAIUnifiedSettingsUIState::ClearKey> clearKey;
        std::optional<std::function<void()>> connectDravik;
    };

    VornOwnKeySection(VornAIUnifiedSettingsUIState& state, VornColor accent, VornLanguage language, Actions actions);

    void update(VornAIProvider provider, bool hasSavedAPIKey, bool signedIn);

    // The constructor fills all three slots, so the dereference is valid for each of the three
    // providers from then on.
    Gtk::Button& providerTile(VornAIProvider provider) { return *tiles_[static_cast<std::size_t>(provider)]; }
    Gtk::Entry& keyField() { return keyField_; }
    Gtk::Button& saveButton() { return save_; }
    Gtk::Button& clearButton() { return clear_; }
    const Gtk::Label& feedback() const { return feedback_; }
    const Gtk::Label& gatewayHint() const { return hintText_; }
    bool showsKeyBlock() const { return keyBlock_.get_visible(); }

private:
    Gtk::Button* makeTile(VornAIProvider provider, const std::string& title, const std::string& subtitle,
                          const std::string& symbol);
    void stateChanged();

    VornAIUnifiedSettingsUIState& state_;
    const VornColor accent_;
    const VornLanguage language_;
    const Actions actions_;
    VornAIProvider provider_ = VornAIProvider::quillmereCredits;
    bool hasSavedAPIKey_ = false;
    std::array<Gtk::Button*, 3> tiles_{};
    Gtk::Box keyBlock_{Gtk::Orientation::VERTICAL, 6};
    Gtk::Widget* savedBadge_ = nullptr;
    Gtk::Entry keyField_;
    Gtk::Button save_;
    Gtk::Button clear_;
    Gtk::Label feedback_;
    Gtk::Box hint_{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::Image hintIcon_;
    Gtk::Label hintText_;
    // Declared last, so it is destroyed first, before the widgets its handler works on.
    ScopedConnection stateConnection_;
};

}  // namespace vorn
