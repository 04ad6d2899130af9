/*
 * Keeps one pane in step with its service through show(), which can be called again after any
 * state change. It reads the runtime state and looks up the web view, decides whether the page is
 * live, swaps page and placeholder accordingly, and then settles the loading bar, the loading sign
 * and the error card. The placeholder, the sign and the error card each have a key recording what
 * they were built from, and a matching key leaves the widget alone.
 */
#include "app/Views/KavoServicePaneView.hpp"

#include <glibmm/main.h>

#include "app/Views/KavoPageLoadingSign.hpp"
#include "app/Views/KavoStageOverlays.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornProductPalette.hpp"

namespace vorn {

KavoServicePaneView::KavoServicePaneView(const KavoServicePaneActions& paneActions, KavoWebViewLookup webViews)
    : paneActions_(paneActions), webViews_(std::move(webViews)) {
    set_hexpand(true);
    set_vexpand(true);
    content_.set_hexpand(true);
    content_.set_vexpand(true);
    set_child(content_);
    content_.append(container_);
    loadingBar_.set_valign(Gtk::Align::START);
    // The bar lies over the top of the page and would otherwise catch clicks meant for it.
    loadingBar_.set_can_target(false);
    loadingBar_.set_pulse_step(0.08);
    loadingBar_.add_css_class("kavo-loading-bar");
    loadingBar_.set_visible(false);
    add_overlay(loadingBar_);
}

// Repeated calls with true keep the one running timer, which pulses every 80 ms; without the
// connected check each call to show() would restart it.
void KavoServicePaneView::setLoading(bool loading) {
    loadingBar_.set_visible(loading);
    if (loading && !pulse_.connected())
        pulse_ = Glib::signal_timeout().connect(
            [this] {
                loadingBar_.pulse();
                return true;
            },
            80);
    else if (!loading) {
        pulse_.disconnect();
        // A pulsed bar animates on every frame until it gets a fraction, even while hidden.
        loadingBar_.set_fraction(0);
    }
}

// Kept while the same service waits, so that its spinner's delay runs from the start of the wait.
void KavoServicePaneView::showLoadingSign(const KavoServiceInstance* service) {
    // The whole record is compared, so an edit to the service also builds a new sign. An empty key
    // equals no service, so the first wait falls through.
    if (service && loadingSignKey_ == *service) return;
    if (loadingSign_) remove_overlay(*loadingSign_);
    // The sign is a managed widget held by the overlay, so the pointer must not be used after its
    // removal.
    loadingSign_ = nullptr;
    loadingSignKey_.reset();
    if (!service) return;
    loadingSign_ = Gtk::make_managed<KavoPageLoadingSign>(*service);
    add_overlay(*loadingSign_);
    loadingSignKey_ = *service;
}

void KavoServicePaneView::show(const KavoServiceInstance& service) {
    const auto& states = paneActions_.runtime.runtimeStates.get();
    const auto found = states.find(service.id);
    // A service with no entry yet is treated as having a default runtime state.
    const KavoServiceRuntimeState state = found != states.end() ? found->second : KavoServiceRuntimeState{};
    GtkWidget* webView = webViews_ ? webViews_(service.id) : nullptr;
    // Both are needed: a web view to display, and a state that counts it as resident in memory.
    live_ = webView && state.isResidentInMemory();
    const auto language = paneActions_.settings.language.get();

    if (live_) {
        if (placeholder_) {
            content_.remove(*placeholder_);
            placeholder_ = nullptr;
            placeholderKey_.reset();
        }
        container_.set_visible(true);
        container_.display(webView);
    } else {
        container_.display(nullptr);
        container_.set_visible(false);
        // Of the runtime state only the lifecycle is in the key, so a change in isLoading alone
        // keeps the card, while a new language rebuilds it.
        auto key = std::make_tuple(service, state.lifecycle, language);
        if (!placeholderKey_ || *placeholderKey_ != key) {
            if (placeholder_) content_.remove(*placeholder_);
            placeholder_ = KavoStageOverlays::sleepingOrLazyView(paneActions_, service, state);
            placeholder_->set_vexpand(true);
            content_.append(*placeholder_);
            placeholderKey_ = std::move(key);
        }
    }
    setLoading(live_ && state.isLoading);

    const bool showError = live_ && state.loadFailure.has_value();
    // The sign gives way to the error card, so the two are not shown together even if the page
    // never painted.
    showLoadingSign(live_ && !state.pageShown && !showError ? &service : nullptr);
    if (!showError) {
        if (errorCard_) remove_overlay(*errorCard_);
        errorCard_ = nullptr;
        errorKey_.reset();
        return;
    }
    auto key = std::make_tuple(service, *state.loadFailure, language);
    // The same failure of the same service in the same language keeps its card.
    if (errorKey_ && *errorKey_ == key) return;
    if (errorCard_) remove_overlay(*errorCard_);
    // Written now, in the language shown: a failure kept from before a switch reads in the new language.
    errorCard_ = KavoStageOverlays::errorOverlay(paneActions_, service, loadFailureText(*state.loadFailure, language));
    add_overlay(*errorCard_);
    errorKey_ = std::move(key);
}

}  // namespace vorn
