// The pool's navigation side: where a navigation may go, popups, page loads and crashes.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <algorithm>

#include "app/Web/KavoAuthPopupController.hpp"
#include "app/Web/KavoDesktopURLOpener.hpp"
#include "app/Web/KavoLoadFailureKind.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "app/Web/KavoWebViewPoolResident.hpp"
#include "core/Services/KavoURLPolicy.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {

namespace {

// Settles where a hosted page may go and follows its loads through to success, failure or crash.
// Navigations and new windows are reduced to a few facts, classified by KavoURLPolicy, then let
// through, dropped, sent to the browser or given a popup, whose controller the pool owns until it
// closes. Load events pass a resident's loadFailed flag between them: a start clears it, a failure
// raises it and the finish that follows consumes it. Failures and crashes also reach the load
// order, since held pages may be waiting on this one.
constexpr const char* popupTitleSuffix = " \u2014 VornKavo";

// What the policy needs from a navigation, copied out so it doesn't depend on the engine's action.
// The two flags differ: a script that navigates from a click handler has a user gesture but no
// activated link.
struct ActionFacts {
    std::string uri;
    bool linkActivated = false;
    bool userGesture = false;
};

// A request without an address leaves uri empty, and both callers refuse such a navigation.
ActionFacts factsOf(WebKitNavigationAction* action) {
    ActionFacts facts;
    if (const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))) facts.uri = uri;
    facts.linkActivated = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    facts.userGesture = webkit_navigation_action_is_user_gesture(action);
    return facts;
}

}  // namespace

// Answers the decision on every path and returns true, so the engine applies no default of its
// own. A link that asks for a new window is classified here and, if let through, once more in
// createPopup(); a window opened by script is classified only there.
bool KavoWebViewPool::decideNavigation(Resident& entry, WebKitPolicyDecision* decision, bool isNewWindow) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    auto facts = factsOf(action);
    if (facts.uri.empty()) {
        webkit_policy_decision_ignore(decision);
        return true;
    }
    // A window opened by script is decided when the engine asks for the window itself.
    if (isNewWindow && !facts.linkActivated) {
        webkit_policy_decision_use(decision);
        return true;
    }
    auto service = serviceFor(entry.serviceID);
    if (!service) {
        webkit_policy_decision_use(decision);
        return true;
    }
    // The engine does not say which frame navigates, so only the user's own click may send an
    // address to the browser: an embedded frame never does so by itself.
    bool userClicked = facts.linkActivated && facts.userGesture;
    switch (KavoURLPolicy::classifyNavigation(facts.uri, *service, isNewWindow, userClicked)) {
        case KavoNavigationDecision::openInExternalBrowser:
            // Without a user gesture the navigation is dropped and nothing is reported, so a page
            // can't open the browser on its own.
            if (facts.userGesture) reports_.externalLinks->linkLeftService(facts.uri);
            webkit_policy_decision_ignore(decision);
            break;
        case KavoNavigationDecision::block:
            webkit_policy_decision_ignore(decision);
            break;
        case KavoNavigationDecision::allowInService:
            webkit_policy_decision_use(decision);
            break;
        case KavoNavigationDecision::openAuthPopup:
            if (isNewWindow) {
                // The link wanted a new window, but its request is loaded in the service's own
                // view instead. The address tracker hears of the navigation before the load
                // begins, and ignoring the decision keeps the engine from opening the window too.
                entry.address.navigationPending();
                webkit_web_view_load_request(entry.view, webkit_navigation_action_get_request(action));
                webkit_policy_decision_ignore(decision);
            } else {
                webkit_policy_decision_use(decision);
            }
            break;
    }
    return true;
}

// Chooses between showing a response and downloading it: an attachment disposition or a MIME type
// the view can't show makes it a download.
bool KavoWebViewPool::decideResponse(WebKitPolicyDecision* decision) {
    auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    auto* response = webkit_response_policy_decision_get_response(responseDecision);
    // Stays empty when the response has no HTTP headers or lacks this one. The view borrows the
    // header's own text, so it must not outlive the response.
    std::optional<std::string_view> disposition;
    if (auto* headers = webkit_uri_response_get_http_headers(response))
        if (const char* value = soup_message_headers_get_one(headers, "Content-Disposition")) disposition = value;
    if (KavoURLPolicy::isAttachmentDisposition(disposition) ||
        !webkit_response_policy_decision_is_mime_type_supported(responseDecision))
        webkit_policy_decision_download(decision);
    else
        webkit_policy_decision_use(decision);
    return true;
}

// Returns the view for the new window, or null to open none. Classification runs as for a new
// window, and both allowInService and openAuthPopup end in a popup.
WebKitWebView* KavoWebViewPool::createPopup(Resident& opener, WebKitNavigationAction* action) {
    auto facts = factsOf(action);
    if (facts.uri.empty()) return nullptr;
    auto service = serviceFor(opener.serviceID);
    if (!service) {
        if (facts.userGesture) KavoDesktopURLOpener().openWithDefaultHandler(facts.uri);
        return nullptr;
    }
    switch (KavoURLPolicy::classifyNavigation(facts.uri, *service, true, facts.linkActivated && facts.userGesture)) {
        case KavoNavigationDecision::openInExternalBrowser:
            if (facts.userGesture) reports_.externalLinks->linkLeftService(facts.uri);
            return nullptr;
        case KavoNavigationDecision::block:
            return nullptr;
        case KavoNavigationDecision::allowInService:
        case KavoNavigationDecision::openAuthPopup:
            break;
    }
    // A related view shares the opener's web process, session, settings and page bridge.
    auto* popupView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener.view, nullptr));
    // Paired with the release in popupClosed(), which uses the session id the controller was given
    // here.
    sessions_.acquire(opener.sessionID);
    // The controller's callback captures the pool's bare pointer, so it checks this token before
    // calling popupClosed().
    std::weak_ptr<bool> alive = alive_;
    auto controller = std::make_unique<KavoAuthPopupController>(opener.serviceID, opener.sessionID, popupView,
                                                                service->name + popupTitleSuffix, pageWindows_,
                                                                [this, alive](KavoAuthPopupController* closed) {
                                                                    if (alive.lock()) popupClosed(closed);
                                                                });
    // Appending keeps the popups in opening order, which popupTitles() relies on.
    popupControllers_.push_back(std::move(controller));
    return popupView;
}

std::vector<std::string> KavoWebViewPool::popupTitles() const {
    std::vector<std::string> titles;
    for (const auto& popup : popupControllers_) {
        const char* title = gtk_window_get_title(popup->window());
        // A missing title becomes an empty string, so the list still has one entry per popup.
        titles.push_back(title ? title : "");
    }
    return titles;
}

// Called from the popup's own callback, so the controller must survive this call.
void KavoWebViewPool::popupClosed(KavoAuthPopupController* controller) {
    auto it = std::find_if(popupControllers_.begin(), popupControllers_.end(),
                           [controller](const auto& popup) { return popup.get() == controller; });
    // An unknown controller changes nothing, so a repeated call can't release the session twice.
    if (it == popupControllers_.end()) return;
    // Ownership moves out before the erase, which would otherwise destroy the controller here. It
    // is shared so that the posted task can hold it as well.
    std::shared_ptr<KavoAuthPopupController> closing(std::move(*it));
    popupControllers_.erase(it);
    sessions_.release(closing->sessionID());
    // Its window is still inside its own close signal: let go one main-loop turn later.
    MainThread::post([closing] {});
}

// A new load withdraws the error shown for the previous one and forgets its failure.
void KavoWebViewPool::loadStarted(Resident& entry) {
    entry.loadFailed = false;
    reports_.pages->errorReported(entry.serviceID, std::nullopt);
    emitNavigationState(entry);
}

void KavoWebViewPool::loadFinished(Resident& entry) {
    // Taken before the early return below, so a refusal is also collected when the load has
    // already failed.
    const auto refused = entry.refusal.takeRefused();
    // The engine ends a failed load with "finished" as well; that one was reported already.
    if (std::exchange(entry.loadFailed, false)) return;
    if (!refused.empty()) {
        // Reported as the engine reports the same refusal at a redirect.
        GError* blocked = g_error_new_literal(WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT,
                                              "Not allowed to use restricted network port");
        loadFailed(entry, refused, blocked);
        g_error_free(blocked);
        // loadFailed() raised the flag to swallow a coming finish, but this load's finish is the
        // one being handled. Left set, it could swallow a later one.
        entry.loadFailed = false;
        return;
    }
    emitNavigationState(entry);
    // The mute setting is applied again after a successful load, from the service's current
    // configuration.
    if (auto service = serviceFor(entry.serviceID)) setMuted(service->isMuted, entry.serviceID);
    // Only a page with the bridge reports its first paint.
    loadOrder_.pageLoaded(entry.serviceID, !entry.secret.empty());
}

bool KavoWebViewPool::loadFailed(Resident& entry, const std::string& failingAddress, const GError* error) {
    // Told before the quiet check, so that even a cancelled first page lets the held pages go on
    // without waiting out the leader's patience.
    loadOrder_.pageFailed(entry.serviceID);
    // Set for quiet failures too, because the engine sends "finished" after those as well.
    entry.loadFailed = true;
    if (KavoLoadFailureKind::isQuietFailure(error)) {
        entry.address.navigationSettled();
        emitNavigationState(entry);
        return false;
    }
    entry.address.loadFailed(failingAddress);
    reports_.pages->errorReported(entry.serviceID, KavoLoadFailureKind::forError(error));
    // The log names the service, error domain and code but not the address. A null error is logged
    // as "unknown (0)".
    logger_.warn("Navigation error for service " + entry.serviceID.toString() + ": " +
                     (error ? g_quark_to_string(error->domain) : "unknown") + " (" +
                     std::to_string(error ? error->code : 0) + ")",
                 "webview");
    emitNavigationState(entry);
    return true;
}

void KavoWebViewPool::webProcessTerminated(Resident& entry) {
    // Comes first so that held pages stop waiting for this one whether or not it is reloaded.
    loadOrder_.webProcessEnded(entry.serviceID);
    // The budget is measured on monotonic time, so changes to the wall clock don't affect it.
    // While it grants a reload the user sees no error; once it refuses, the view is left as it is
    // and repeatedCrash is reported.
    if (entry.crashBudget.takeReload(clock_.monotonicNow())) {
        logger_.warn("WebContent process terminated for " + entry.serviceID.toString() + ", reloading cleanly",
                     "webview");
        webkit_web_view_reload(entry.view);
        return;
    }
    logger_.error("WebContent process of " + entry.serviceID.toString() + " keeps terminating; not reloading again",
                  "webview");
    reports_.pages->errorReported(entry.serviceID, KavoLoadFailure::repeatedCrash);
}

void KavoWebViewPool::emitNavigationState(Resident& entry) {
    auto* view = entry.view;
    // Read once so that the navigation and title reports carry the same address.
    const auto address = pageAddress(entry);
    KavoNavigationState state{static_cast<bool>(webkit_web_view_can_go_back(view)),
                              static_cast<bool>(webkit_web_view_can_go_forward(view)),
                              static_cast<bool>(webkit_web_view_is_loading(view)), address};
    reports_.pages->navigationReported(entry.serviceID, state);
    const char* title = webkit_web_view_get_title(view);
    // A page without a title yet sends no title report, so no empty title is passed on.
    if (!title || !*title) return;
    reports_.pages->titleReported(entry.serviceID, title, address);
}

}  // namespace vorn
