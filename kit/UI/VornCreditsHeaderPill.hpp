#pragma once

#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>

#include <memory>

namespace vorn {

class VornStatusDot;

// The credits account at a glance in the window's header: a status dot, the balance (or
// "Credits"), and a warning mark when the account needs attention; the hover text sums it up.
// A click opens the wallet below it, made afresh at each opening. Showing the pill refreshes
// stale account data. Its texts, and an open wallet's, follow the host's published language.
class VornCreditsHeaderPill : public Gtk::Button {
public:
    VornCreditsHeaderPill(std::shared_ptr<VornCreditsAccountStore> store, VornColor accent,
                          const Published<VornLanguage>& language);
    ~VornCreditsHeaderPill() override;

    bool isPopoverPresented() const { return popover_.get_visible(); }
    Gtk::Popover& popover() { return popover_; }
    const Gtk::Label& label() const { return label_; }
    bool showsAttentionMark() const { return mark_.get_visible(); }
    VornColor dotColour() const;

private:
    void show();
    void togglePopover();
    void fillPopover();

    const std::shared_ptr<VornCreditsAccountStore> store_;
    const VornColor accent_;
    const Published<VornLanguage>& language_;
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
