#pragma once

#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Design/VornFixedWidthBin.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <memory>
#include <optional>

namespace vorn {

// The wallet behind the credits pill: status, title and refresh; connected, the balance with the
// held amount and the address, this app's spending and caps, the portal, refresh, sign-out and
// switching accounts; not connected, a pitch, the sign-in block and the portal. Then the store's
// last error. Opening it refreshes the account unless the store synced less than five minutes ago.
// Its texts stay in the language it was made in: its host makes it again when the language changes.
class VornCreditsWalletPopover : public VornFixedWidthBin {
public:
    VornCreditsWalletPopover(std::shared_ptr<VornCreditsAccountStore> store, VornColor accent, VornLanguage language);

    static constexpr int width = 352;

private:
    void show();
    Gtk::Widget* header();
    Gtk::Widget* connectedBody();
    Gtk::Widget* notConnectedBody();
    Gtk::Widget* portalButtons(bool primaryTopUp, bool withAccountButtons);

    const std::shared_ptr<VornCreditsAccountStore> store_;
    const VornColor accent_;
    const VornLanguage language_;
    std::optional<bool> shownLayout_;
    // Managed, so the bin lets go of it after the slots below have gone.
    Gtk::Box& body_ = *Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    Gtk::Box headerSlot_{Gtk::Orientation::VERTICAL};
    Gtk::Box bodySlot_{Gtk::Orientation::VERTICAL};
    Gtk::Box liveSlot_{Gtk::Orientation::VERTICAL, 12};
    Gtk::Box errorSlot_{Gtk::Orientation::VERTICAL};
    // The connected layout's refresh button, disabled while a refresh runs.
    Gtk::Button* accountRefresh_ = nullptr;
    ScopedConnection storeConnection_;
};

}  // namespace vorn
