#pragma once

#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <memory>

namespace vorn {

class VornStatusDot;

// The AI card's first section, the easiest way in: connected, the balance with links to the
// portal, sign-out, this app's spending and its limits; not connected, a pitch and the sign-in
// block. The store's last error closes it.
class VornCreditsAccountSection : public Gtk::Box {
public:
    VornCreditsAccountSection(std::shared_ptr<VornCreditsAccountStore> store, VornAIUnifiedSettingsUIState& uiState,
                              VornColor accent, VornLanguage language);

    bool showsConnectedLayout() const { return connected_; }

private:
    void show();
    Gtk::Widget* header();
    Gtk::Widget* connectedBody();
    Gtk::Widget* notConnectedBody();

    const std::shared_ptr<VornCreditsAccountStore> store_;
    VornAIUnifiedSettingsUIState& uiState_;
    const VornColor accent_;
    const VornLanguage language_;
    Gtk::Box column_{Gtk::Orientation::VERTICAL, 12};
    // The layout in place; the embedded blocks keep their state until it changes.
    std::optional<bool> shownLayout_;
    bool connected_ = false;
    Gtk::Box headerSlot_{Gtk::Orientation::VERTICAL};
    Gtk::Box bodySlot_{Gtk::Orientation::VERTICAL};
    Gtk::Box liveSlot_{Gtk::Orientation::VERTICAL, 12};
    Gtk::Box editorSlot_{Gtk::Orientation::VERTICAL};
    Gtk::Box errorSlot_{Gtk::Orientation::VERTICAL};
    ScopedConnection storeConnection_;
};

}  // namespace vorn
