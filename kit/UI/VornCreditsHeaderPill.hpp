#pragma once

#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Localization/VornLanguageAwareUIState.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>

#include <memory>
#include <optional>

namespace vorn {

class VornStatusDot;

// The credits account at a glance in the window's header: a status dot, the balance (or
// "Credits"), and a warning mark when the account needs attention; the hover text sums it up.
// A click opens the wallet below it, made afresh at each opening. Showing the pill refreshes
// stale account data.
class VornCreditsHeaderPill : public Gtk::Button {
public:
    VornCreditsHeaderPill(std::shared_ptr<VornCreditsAccountStore> store, VornColor accent,
                          std::optional<VornLanguage> languageOverride);
    ~VornCreditsHeaderPill() override;

    bool isPopoverPresented() const { return popover_.get_visible(); }
    Gtk::Popover& popover() { return popover_; }
    const Gtk::Label& label() const { return label_; }
    bool showsAttentionMark() const { return mark_.get_visible(); }
    VornColor dotColour() const;

private:
    VornLanguage language() const;
    void show();
    void togglePopover();
    void fillPopover();

    const std::shared_ptr<VornCreditsAccountStore> store_;
    const VornColor accent_;
    const std::optional<VornLanguage> languageOverride_;
    VornLanguageAwareUIState uiState_;
    Gtk::Box row_{Gtk::Orientation::HORIZONTAL, 5};
    VornStatusDot* dot_ = nullptr;
    Gtk::Label label_;
    Gtk::Image mark_;
    Gtk::Popover popover_;
    ScopedConnection storeConnection_;
    ScopedConnection languageConnection_;
    ScopedConnection destroyConnection_;
};

}  // namespace vorn
