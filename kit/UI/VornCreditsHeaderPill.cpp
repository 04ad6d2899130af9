/*
 * Keeps a compact account summary in a button. The constructor builds a fixed row of widgets once;
 * afterwards show() rewrites their texts, colours and classes from the store and the current
 * language. Store changes, language changes and the end of construction all lead to show(), which
 * remembers nothing between calls. The wallet is put into the popover just before it pops up and
 * dropped when it closes.
 */
#include "kit/UI/VornCreditsHeaderPill.hpp"

#include "kit/Cloud/VornCreditsBalanceTexts.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/UI/VornCreditsLook.hpp"
#include "kit/UI/VornCreditsWalletPopover.hpp"
#include "kit/UI/VornStatusDot.hpp"
#include "kit/UI/VornTextStyle.hpp"

#include <chrono>

namespace vorn {

VornCreditsHeaderPill::VornCreditsHeaderPill(std::shared_ptr<VornCreditsAccountStore> store, VornColor accent,
                                             const Published<VornLanguage>& language)
    : store_(std::move(store)), accent_(accent), language_(language) {
    VornPlainButtonStyle::apply(*this);
    add_css_class("vorn-credits-pill");
    set_hexpand(false);
    row_.add_css_class("vorn-credits-pill-row");
    dot_ = Gtk::make_managed<VornStatusDot>(7, VornGlassTokens::textMuted);
    row_.append(*dot_);
    label_.set_single_line_mode(true);
    label_.add_css_class("vorn-credits-pill-label");
    label_.add_css_class("vorn-tabular-figures");
    row_.append(label_);
    mark_.set_from_icon_name(vornSymbolIconName("exclamationmark.triangle.fill"));
    mark_.set_pixel_size(10);
    mark_.add_css_class("vorn-credits-pill-mark");
    row_.append(mark_);
    set_child(row_);

    // The popover is attached with set_parent, not as the button's child, so GTK does not detach
    // it by itself: whoever parents it has to unparent it before the button is finalized.
    popover_.set_parent(*this);
    // A pill owned by the header is disposed before its C++ side goes; the popover must be let go first.
    destroyConnection_ = signal_destroy().connect([this] { popover_.unparent(); });
    popover_.set_position(Gtk::PositionType::BOTTOM);
    popover_.set_has_arrow(true);
    // Each opening builds the wallet afresh; closing drops it.
    popover_.signal_closed().connect([this] { popover_.unset_child(); });
    signal_clicked().connect([this] { togglePopover(); });

    storeConnection_ = store_->state().signalChanged().connect([this](const auto&) { show(); });
    languageConnection_ = language_.signalChanged().connect([this](const VornLanguage&) {
        show();
        // An open wallet is built again in the new language.
        if (popover_.get_visible()) fillPopover();
    });
    // Mapping can happen many times, for instance when the window is shown again, so the store's
    // staleness check decides whether a refresh runs. The limit is 300 seconds, as in the wallet.
    signal_map().connect([this] { store_->refreshIfStale(std::chrono::seconds(300)); });
    show();
}

VornCreditsHeaderPill::~VornCreditsHeaderPill() {
    // The destroy handler may have unparented the popover already; the parent check keeps that
    // from being done twice.
    if (popover_.get_parent()) popover_.unparent();
}

VornColor VornCreditsHeaderPill::dotColour() const { return dot_->colour(); }

void VornCreditsHeaderPill::togglePopover() {
    if (popover_.get_visible()) {
        popover_.popdown();
        return;
    }
    // Filling has to come before popup(), because the last close left the popover without a child.
    fillPopover();
    popover_.popup();
}

void VornCreditsHeaderPill::fillPopover() {
    popover_.set_child(*Gtk::make_managed<VornCreditsWalletPopover>(store_, accent_, language_.get()));
}

void VornCreditsHeaderPill::show() {
    const VornCreditsHealthStatus status = store_->healthStatus();
    const VornLanguage language = language_.get();
    const std::optional<VornCreditsBalance> balance = VornCreditsLook::balance(*store_);
    dot_->setColour(VornCreditsLook::statusColour(status));
    vornSetRoundedText(label_, VornCreditsBalanceTexts::pillLabel(balance, language));
    // The tooltip carries the first warning's message alone, while any warning at all is enough to
    // raise the mark below.
    const auto warnings = store_->budgetWarnings();
    VornTooltip::set(*this,
                     VornCreditsBalanceTexts::pillTooltip(
                         balance, warnings.empty() ? std::nullopt : std::optional(warnings.front().message), language));
    const auto& state = store_->state().get();
    // A healthy, signed-in account still gets the mark if its profile reports a low balance or one
    // budget warning exists. Signed out, the mark stays hidden whatever the status, though the
    // row's classes below follow the status alone.
    const bool needsAttention =
        state.isSignedIn && ((state.profile && state.profile->lowBalance) || !warnings.empty() ||
                             status == VornCreditsHealthStatus::warning || status == VornCreditsHealthStatus::critical);
    mark_.set_visible(needsAttention);
    // The same widgets are restyled at each call, so both classes come off first. Otherwise a
    // change from critical to warning would leave the row with both.
    for (Gtk::Widget* widget : {static_cast<Gtk::Widget*>(&row_), static_cast<Gtk::Widget*>(&mark_)}) {
        widget->remove_css_class("warning");
        widget->remove_css_class("critical");
    }
    if (status == VornCreditsHealthStatus::warning) row_.add_css_class("warning");
    if (status == VornCreditsHealthStatus::critical) {
        row_.add_css_class("critical");
        mark_.add_css_class("critical");
    }
}

}  // namespace vorn
