/*
 * Fills the wallet from the store through one routine, show(), run at construction and again at
 * each store change. The header and the error are rebuilt every time, and so are the live figures
 * while connected. The body around them is rebuilt only when the account passes between connected
 * and not connected. connectedBody() and notConnectedBody() lay out the two forms and share
 * portalButtons(). The slots are members that outlast their contents, while accountRefresh_ points
 * at a button that belongs to the current body.
 */
#include "kit/UI/VornCreditsWalletPopover.hpp"

#include "kit/Cloud/VornCreditsBalanceTexts.hpp"
#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornAppBudgetEditorBlock.hpp"
#include "kit/UI/VornAppBudgetSummaryBlock.hpp"
#include "kit/UI/VornCreditsAuthBlock.hpp"
#include "kit/UI/VornCreditsLook.hpp"
#include "kit/UI/VornStatusDot.hpp"
#include "kit/UI/VornTextStyle.hpp"

#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <chrono>

namespace vorn {

VornCreditsWalletPopover::VornCreditsWalletPopover(std::shared_ptr<VornCreditsAccountStore> store, VornColor accent,
                                                   VornLanguage language)
    : VornFixedWidthBin(width), store_(std::move(store)), accent_(accent), language_(language) {
    body_.add_css_class("vorn-wallet-body");
    add_css_class("vorn-window");
    // The three slots stay in place for the wallet's whole life and show() changes only what is in
    // them, so header, body and error keep their order.
    body_.append(headerSlot_);
    body_.append(bodySlot_);
    body_.append(errorSlot_);
    setChild(body_);
    storeConnection_ = store_->state().signalChanged().connect([this](const auto&) { show(); });
    // The first fill comes before the refresh, so the wallet has content from the state already in
    // the store, whether or not a refresh starts.
    show();
    store_->refreshIfStale(std::chrono::seconds(300));
}

void VornCreditsWalletPopover::show() {
    // Connected here means that there is a balance to show: an account signed in without a profile
    // still gets the not-connected body.
    const bool connected = VornCreditsLook::balance(*store_).has_value();
    while (Gtk::Widget* child = headerSlot_.get_first_child()) headerSlot_.remove(*child);
    headerSlot_.append(*header());
    // shownLayout_ starts empty, and an empty optional differs from both true and false, so the
    // first call always builds a body. After that, true followed by true skips this branch, and
    // true followed by false rebuilds.
    if (shownLayout_ != connected) {
        shownLayout_ = connected;
        // liveSlot_ is reused, so it must leave the old body before that body is dropped: a widget
        // that still has a parent cannot be appended to another box. On the first call it has no
        // parent, the cast gives null and nothing is removed.
        if (auto* parent = dynamic_cast<Gtk::Box*>(liveSlot_.get_parent())) parent->remove(liveSlot_);
        // The button goes away with the old body, so the pointer is cleared first. Only the
        // connected body sets it again, and the null check below covers the other one.
        accountRefresh_ = nullptr;
        while (Gtk::Widget* child = bodySlot_.get_first_child()) bodySlot_.remove(*child);
        bodySlot_.append(*(connected ? connectedBody() : notConnectedBody()));
    }
    // The header's button is made anew with the right state at each call, but this one lives as
    // long as the body and has to be updated in place.
    if (accountRefresh_) accountRefresh_->set_sensitive(!store_->state().get().isRefreshing);
    if (connected) {
        // The balance card and the spending follow the store; the embedded blocks keep their state.
        while (Gtk::Widget* child = liveSlot_.get_first_child()) liveSlot_.remove(*child);
        // Dereferencing is sound because connected was taken from this same lookup at the top of
        // the call.
        const VornCreditsBalance balance = *VornCreditsLook::balance(*store_);
        auto* card = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
        card->add_css_class("vorn-credits-panel");
        card->append(*VornCreditsLook::amountsRow(balance, language_, "vorn-credits-wallet-amounts"));
        // The held amount's text opens with the mark that parts it from the address.
        auto* details = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL);
        if (balance.email && !balance.email->empty()) {
            auto* email = vornMakeTextLabel(*balance.email, "vorn-credits-wallet-email");
            // Cutting in the middle keeps both the start of a long address and the end of its
            // domain readable.
            email->set_ellipsize(Pango::EllipsizeMode::MIDDLE);
            details->append(*email);
        }
        if (const auto held = VornCreditsBalanceTexts::held(balance, language_))
            details->append(*vornMakeTextLabel(*held, "vorn-credits-wallet-held"));
        if (details->get_first_child()) card->append(*details);
        liveSlot_.append(*card);
        liveSlot_.append(*Gtk::make_managed<VornAppBudgetSummaryBlock>(
            store_->currentAppName(), store_->currentAppBudget(), store_->budgetWarnings(), language_));
    }
    while (Gtk::Widget* child = errorSlot_.get_first_child()) errorSlot_.remove(*child);
    if (Gtk::Widget* error = VornCreditsLook::errorRow(*store_, language_, "vorn-credits-wallet-error"))
        errorSlot_.append(*error);
    // A box still puts its spacing around an empty visible child, so hiding the slot avoids a
    // stray 12-pixel gap at the bottom.
    errorSlot_.set_visible(errorSlot_.get_first_child() != nullptr);
}

// Reads the state once and fixes the button's look for it: a spinner and no clicks during a
// refresh, the arrow otherwise. Nothing here is updated later; show() replaces the whole row.
Gtk::Widget* VornCreditsWalletPopover::header() {
    const auto& state = store_->state().get();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    row->append(*Gtk::make_managed<VornStatusDot>(8, VornCreditsLook::statusColour(store_->healthStatus())));
    auto* title =
        vornMakeTextLabel(vornText("Quillmere Credits", "Quillmere Kredisi", language_), "vorn-settings-section-title");
    title->set_hexpand(true);
    row->append(*title);
    auto* refresh = Gtk::make_managed<Gtk::Button>();
    VornTooltip::set(*refresh, vornText("Refresh", "Yenile", language_));
    if (state.isRefreshing) {
        auto* spinner = Gtk::make_managed<Gtk::Spinner>();
        spinner->start();
        refresh->set_child(*spinner);
    } else {
        refresh->set_icon_name(vornSymbolIconName("arrow.clockwise"));
    }
    VornPlainButtonStyle::apply(*refresh);
    refresh->set_sensitive(!state.isRefreshing);
    refresh->signal_clicked().connect([store = store_] { store->refresh(); });
    row->append(*refresh);
    return row;
}

// The connected body passes true for both flags, the other body false for both. withAccountButtons
// does more than add two buttons: it also records the refresh button in accountRefresh_, which
// show() needs to disable it.
Gtk::Widget* VornCreditsWalletPopover::portalButtons(bool primaryTopUp, bool withAccountButtons) {
    const auto t = [this](std::string_view en, std::string_view tr) { return vornText(en, tr, language_); };
    auto* buttons = Gtk::make_managed<VornFlowBox>(7, 7);
    auto* topUp = Gtk::make_managed<Gtk::Button>(t("Top Up ↗", "Kredi Yükle ↗"));
    if (primaryTopUp) {
        VornPrimaryButtonStyle::apply(*topUp);
    } else {
        VornGlassButtonStyle::apply(*topUp, false);
    }
    // The two page buttons need language_ as well as the store, so they capture this; the refresh
    // and sign-out handlers hold only the shared store.
    topUp->signal_clicked().connect([this] { store_->openTopUpPage(language_); });
    buttons->append(*topUp);
    auto* portal = Gtk::make_managed<Gtk::Button>(t("Manage in Portal ↗", "Portalda Yönet ↗"));
    VornGlassButtonStyle::apply(*portal, false);
    portal->signal_clicked().connect([this] { store_->openBudgetsPage(language_); });
    buttons->append(*portal);
    if (withAccountButtons) {
        auto* refresh = Gtk::make_managed<Gtk::Button>(t("Refresh", "Yenile"));
        VornGlassButtonStyle::apply(*refresh, false);
        refresh->signal_clicked().connect([store = store_] { store->refresh(); });
        accountRefresh_ = refresh;
        buttons->append(*refresh);
        auto* signOut = Gtk::make_managed<Gtk::Button>(t("Sign Out", "Çıkış"));
        VornGlassButtonStyle::apply(*signOut, false);
        signOut->signal_clicked().connect([store = store_] { store->signOut(); });
        buttons->append(*signOut);
    }
    return buttons;
}

Gtk::Widget* VornCreditsWalletPopover::connectedBody() {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    // The slot goes in without current figures; show() fills it right after placing the body. It
    // must have no parent at this point, which show() sees to.
    body->append(liveSlot_);
    body->append(*Gtk::make_managed<Gtk::Separator>());
    body->append(*Gtk::make_managed<VornAppBudgetEditorBlock>(store_, language_));
    body->append(*Gtk::make_managed<Gtk::Separator>());
    body->append(*portalButtons(true, true));
    body->append(*Gtk::make_managed<VornCreditsAuthBlock>(store_, accent_, language_));
    return body;
}

Gtk::Widget* VornCreditsWalletPopover::notConnectedBody() {
    const std::string host(VornGatewayAddress::defaultPortalHost);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    auto* pitch = vornMakeTextLabel(
        vornText(
            "Connect your " + host +
                " account once to share Quillmere AI credits and per-app spending limits across all Quillmere apps.",
            "Tek seferde " + host +
                " hesabınızı bağlayarak tüm Quillmere uygulamalarında ortak AI kredisi ve uygulama bazlı harcama "
                "limiti kullanın.",
            language_),
        "vorn-credits-wallet-pitch");
    vornWrapAtWords(*pitch);
    // A wrapping label would otherwise ask for the width of its whole text on one line; the cap
    // keeps its natural width near 40 characters.
    pitch->set_max_width_chars(40);
    body->append(*pitch);
    body->append(*Gtk::make_managed<VornCreditsAuthBlock>(store_, accent_, language_));
    body->append(*Gtk::make_managed<Gtk::Separator>());
    body->append(*portalButtons(false, false));
    return body;
}

}  // namespace vorn
