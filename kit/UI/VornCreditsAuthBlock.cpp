/*
 * Offers the ways to sign in to the credits account: through the browser, with a device code, or
 * by pasting a connection code. The store runs the sign-in and holds its progress, while ui_ holds
 * which options are unfolded and whether the code was copied. show() empties content_ and rebuilds
 * it from these two, after each signal from the store and after each change of ui_ made here. The
 * row with the code field is a member that is moved in and out instead of being rebuilt, which
 * keeps its text.
 */
#include "kit/UI/VornCreditsAuthBlock.hpp"

#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornGlassInputField.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <fmt/format.h>
#include <gdkmm/clipboard.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>

#include <glib.h>

namespace vorn {

namespace {

// The prefix the portal's connection codes begin with.
constexpr std::string_view connectionCodePrefix = "qmc_";

// Empty text is turned down first. GLib then checks for an absolute URI, so text without a scheme
// fails as well.
bool isURL(const std::string& text) { return !text.empty() && g_uri_is_valid(text.c_str(), G_URI_FLAGS_NONE, nullptr); }

// Makes just the contents of a toggle; the caller sets them on a button and connects the click.
// The size is cut to whole pixels, so 9.5 becomes 9.
Gtk::Widget* chevronToggle(const std::string& text, bool open, double chevronSize, const char* chevronClass) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* chevron = Gtk::make_managed<Gtk::Image>();
    chevron->set_from_icon_name(vornSymbolIconName(open ? "chevron.down" : "chevron.right"));
    chevron->set_pixel_size(static_cast<int>(chevronSize));
    chevron->add_css_class(chevronClass);
    row->append(*chevron);
    row->append(*vornMakeTextLabel(text, "vorn-credits-auth-option"));
    return row;
}

}  // namespace

VornCreditsAuthBlock::VornCreditsAuthBlock(std::shared_ptr<VornCreditsAccountStore> store, VornColor accent,
                                           VornLanguage language)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 8), store_(std::move(store)), accent_(accent), language_(language) {
    const std::string host(VornGatewayAddress::defaultPortalHost);
    // The code is shown masked while it is typed or pasted.
    token_.set_visibility(false);
    token_.set_hexpand(true);
    token_.set_placeholder_text(
        vornText(fmt::format("Paste {} connection code ({}…)…", host, connectionCodePrefix),
                 fmt::format("{} bağlantı kodunu yapıştırın ({}…)…", host, connectionCodePrefix), language));
    vornGlassInputField(token_, "vorn-credits-token-field");
    tokenSave_.set_label(vornText("Save", "Kaydet", language));
    VornPrimaryButtonStyle::apply(tokenSave_);
    // The field starts empty, and no change signal has come yet to turn the button off.
    tokenSave_.set_sensitive(false);
    tokenSave_.signal_clicked().connect([this] { saveToken(); });
    // Trimmed before the test, so a field holding just spaces doesn't enable Save.
    token_.signal_changed().connect(
        [this] { tokenSave_.set_sensitive(!UnicodeText::trimmed(token_.get_text().raw()).empty()); });
    tokenRow_.append(token_);
    tokenRow_.append(tokenSave_);
    append(content_);
    storeConnection_ = store_->state().signalChanged().connect([this](const auto&) { show(); });
    show();
}

// An empty symbol gives a plain text button; otherwise the symbol stands beside the text. The
// result is managed, so it has to be appended to a parent, and the caller connects its click.
Gtk::Button* VornCreditsAuthBlock::button(const std::string& text, const std::string& symbol, bool primary) {
    auto* made = Gtk::make_managed<Gtk::Button>();
    if (symbol.empty()) {
        made->set_label(text);
    } else {
        made->set_child(*vornMakeSymbolLabel(symbol, text));
    }
    if (primary) {
        VornPrimaryButtonStyle::apply(*made);
    } else {
        VornGlassButtonStyle::apply(*made, false);
    }
    return made;
}

// Takes a pointer to the member to flip, so one method serves the three foldable parts. ui_ sends
// no signal of its own, hence the direct call to show().
void VornCreditsAuthBlock::flip(bool UIState::*flag) {
    ui_.*flag = !(ui_.*flag);
    show();
}

// Detaching tokenRow_ has to come before content_ is emptied, so that it is free to be appended
// again by authButtons(). If the manual option is closed, the row waits without a parent and still
// holds its text.
void VornCreditsAuthBlock::show() {
    // The code's row survives the rebuild, so what was typed stays.
    if (auto* parent = dynamic_cast<Gtk::Box*>(tokenRow_.get_parent())) parent->remove(tokenRow_);
    while (Gtk::Widget* child = content_.get_first_child()) content_.remove(*child);
    // Signed out, the choices are shown at once. Signed in, they wait behind "Switch Account", a
    // case the account section reaches when the profile is missing.
    if (!store_->state().get().isSignedIn) {
        content_.append(*authButtons());
        return;
    }
    auto* toggle = Gtk::make_managed<Gtk::Button>();
    toggle->set_child(*chevronToggle(vornText("Switch Account", "Hesap Değiştir", language_), ui_.showReconnectOptions,
                                     10, "vorn-text-secondary"));
    VornPlainButtonStyle::apply(*toggle);
    toggle->signal_clicked().connect([this] { flip(&UIState::showReconnectOptions); });
    content_.append(*toggle);
    if (ui_.showReconnectOptions) content_.append(*authButtons());
}

// Builds the choices from the store's state at this moment, and show() calls it again after a
// change. tokenRow_ must have no parent by then, since it may be appended at the end.
Gtk::Widget* VornCreditsAuthBlock::authButtons() {
    const auto t = [this](std::string_view en, std::string_view tr) { return vornText(en, tr, language_); };
    const auto& state = store_->state().get();
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 8);

    auto* browserSignIn = Gtk::make_managed<Gtk::Button>();
    auto* browserLabel = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    // isSigningIn is shared by both ways in, and pendingDeviceSignIn tells them apart. The spinner
    // appears on this button for a browser sign-in; for a device sign-in the icon stays, though
    // the button is off in both cases.
    if (state.isSigningIn && !state.pendingDeviceSignIn) {
        auto* spinner = Gtk::make_managed<Gtk::Spinner>();
        spinner->start();
        browserLabel->append(*spinner);
    } else {
        auto* icon = Gtk::make_managed<Gtk::Image>();
        icon->set_from_icon_name(vornSymbolIconName("safari"));
        browserLabel->append(*icon);
    }
    browserLabel->append(*Gtk::make_managed<Gtk::Label>(t("Sign In via Browser ↗", "Tarayıcı Üzerinden Giriş Yap ↗")));
    browserSignIn->set_child(*browserLabel);
    VornPrimaryButtonStyle::apply(*browserSignIn);
    browserSignIn->set_sensitive(!state.isSigningIn);
    browserSignIn->signal_clicked().connect([this] { store_->startOneClickSignIn(language_); });
    box->append(*browserSignIn);

    if (state.isSigningIn) {
        auto* pending = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        auto* spinner = Gtk::make_managed<Gtk::Spinner>();
        spinner->start();
        pending->append(*spinner);
        auto* waiting =
            vornMakeTextLabel(state.pendingDeviceSignIn
                                  ? t("Waiting for device approval in browser…", "Tarayıcıda cihaz onayı bekleniyor…")
                                  : t("Complete sign-in in your browser…", "Tarayıcıda oturum açmayı tamamlayın…"),
                              "vorn-credits-auth-pending");
        waiting->set_hexpand(true);
        vornWrapAtWords(*waiting);
        pending->append(*waiting);
        // Offered for the browser way once its address is known; the device way has an Open button
        // of its own in the row below.
        if (!state.pendingDeviceSignIn && state.pendingConnectURL) {
            auto* reopen = button(t("Open Browser ↗", "Tarayıcıda Aç ↗"), "", false);
            // The address is copied into the handler, because the state it comes from can change
            // before the click.
            reopen->signal_clicked().connect([this, url = *state.pendingConnectURL] { store_->openSignInPage(url); });
            pending->append(*reopen);
        }
        auto* cancel = button(t("Cancel", "İptal"), "", false);
        cancel->signal_clicked().connect([this] { store_->cancelPendingSignIn(); });
        pending->append(*cancel);
        box->append(*pending);
    }

    // The reference points into the store's state, so the handlers below take copies of the code
    // and the address and don't hold on to `device`.
    if (const auto& device = state.pendingDeviceSignIn) {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        auto* code = Gtk::make_managed<Gtk::Label>(device->userCode);
        code->set_selectable(true);
        code->add_css_class("vorn-device-code");
        VornComputedStyle::set(*code, {{"color", accent_.css()}});
        row->append(*code);
        auto* copy = button(ui_.copiedCode ? t("Copied", "Kopyalandı") : t("Copy", "Kopyala"), "", false);
        copy->signal_clicked().connect([this, userCode = device->userCode] {
            get_clipboard()->set_text(userCode);
            // The clipboard changes nothing in the store, so the flag and the call to show() are
            // what turn the label to "Copied".
            ui_.copiedCode = true;
            show();
        });
        row->append(*copy);
        // The complete address is preferred, then the plain one. If the first is empty or
        // malformed and the second is valid, the second is opened; if both fail, there is no Open
        // button and the code can still be copied.
        const std::string verification = isURL(device->verificationURIComplete) ? device->verificationURIComplete
                                         : isURL(device->verificationURI)       ? device->verificationURI
                                                                                : std::string();
        if (!verification.empty()) {
            auto* open = button(t("Open ↗", "Aç ↗"), "", false);
            open->signal_clicked().connect([this, verification] { store_->openSignInPage(verification); });
            row->append(*open);
        }
        box->append(*row);
    }

    auto* others = Gtk::make_managed<Gtk::Button>();
    others->set_child(*chevronToggle(
        t("Other sign-in options (Device Code, Connection Code)", "Diğer giriş yöntemleri (Cihaz Kodu, Bağlantı Kodu)"),
        ui_.showOtherOptions, 9.5, "vorn-text-muted"));
    VornPlainButtonStyle::apply(*others);
    others->signal_clicked().connect([this] { flip(&UIState::showOtherOptions); });
    box->append(*others);
    // Folded, the box ends here, and tokenRow_ stays out even if showManualToken is still set;
    // unfolding brings it back.
    if (!ui_.showOtherOptions) return box;

    auto* choices = Gtk::make_managed<VornFlowBox>(7, 7);
    auto* device = button(t("Device Code", "Cihaz Koduyla Bağlan"), "qrcode", false);
    // A device sign-in can't be started while another sign-in is running. The connection code
    // below stays usable, since it just unfolds a field.
    device->set_sensitive(!state.isSigningIn);
    device->signal_clicked().connect([this] { store_->startDeviceSignIn(); });
    choices->append(*device);
    auto* manual = Gtk::make_managed<Gtk::Button>();
    manual->set_child(*vornMakeSymbolLabel("key.fill", t("Connection Code", "Bağlantı Kodu Gir")));
    VornGlassButtonStyle::apply(*manual, ui_.showManualToken);
    manual->signal_clicked().connect([this] { flip(&UIState::showManualToken); });
    choices->append(*manual);
    box->append(*choices);
    if (ui_.showManualToken) box->append(tokenRow_);
    return box;
}

// The reply may come after this block is gone, for instance when signing in makes the account
// section replace its body, so the callback holds a weak pointer and stops if it has expired. A
// failed sign-in leaves the field and the open options as they are, ready for a correction. On
// success the field is emptied, which also turns Save off, and the three flags are folded before a
// single redraw.
void VornCreditsAuthBlock::saveToken() {
    // Sent as typed: the store trims it.
    store_->saveManualToken(token_.get_text(), [weak = std::weak_ptr(self_)](bool signedIn) {
        const auto self = weak.lock();
        if (!self || !signedIn) return;
        VornCreditsAuthBlock& block = **self;
        block.token_.set_text("");
        block.ui_.showManualToken = false;
        block.ui_.showOtherOptions = false;
        block.ui_.showReconnectOptions = false;
        block.show();
    });
}

}  // namespace vorn
