/*
 * Answers questions about services and notifications straight from the workspace, and supplies the
 * steps that the page actions are built from. An action resolves a query to a copy of a service,
 * may wake its page, and sends a script through runPageScript, which turns the pool's reply into a
 * PageAnswer or an error text. Replies and delays come back later, so script replies test the
 * alive_ token and delayed work is held in timers_. Answers are JSON objects with "ok"; failures
 * add "error", and refusals add "requiresHuman" as well.
 */
#include "app/Agent/KavoAgentActionDriver.hpp"

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Services/KavoServiceLookup.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/PageJsonReader.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vorn {

using nlohmann::json;

KavoAgentActionDriver::KavoAgentActionDriver(KavoAgentWorkspace workspace, const KavoAgentScriptSource& scripts,
                                             Scheduler& scheduler)
    : workspace_(std::move(workspace)), scripts_(scripts), scheduler_(scheduler) {}

std::optional<KavoServiceInstance> KavoAgentActionDriver::resolveService(
    const std::optional<std::string>& query) const {
    const auto& services = workspace_.listing.serviceList.services.get();
    const auto trimmed = query ? UnicodeText::trimmed(*query) : std::string_view{};
    // A missing or blank query means the caller named no service: the selected one is used, else
    // the first in the list, and nullopt comes back only when the list is empty.
    if (trimmed.empty()) {
        if (auto selected = selectedService()) return selected;
        if (!services.empty()) return services.front();
        return std::nullopt;
    }
    // A query with text that matches nothing gives nullopt and does not fall back to the
    // selection, so an action does not land on a service the caller did not ask for.
    const auto* found = KavoServiceLookup::matching(services, trimmed);
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<KavoServiceInstance> KavoAgentActionDriver::selectedService() const {
    const auto selected = workspace_.listing.selection.selectedServiceID.get();
    if (!selected) return std::nullopt;
    // A selected id that is not in the list counts as no selection, and resolveService then goes
    // on to the first service.
    const auto* found = KavoServiceLookup::withID(workspace_.listing.serviceList.services.get(), *selected);
    return found ? std::optional(*found) : std::nullopt;
}

json KavoAgentActionDriver::servicesPayload() const {
    const auto selected = workspace_.listing.selection.selectedServiceID.get();
    json services = json::array();
    for (const auto& service : workspace_.listing.serviceList.services.get()) {
        const auto state = workspace_.listing.runtime.stateOf(service.id);
        // The url is the page's current address, or the configured one while the runtime state has
        // none. The accent is padded to six hex digits: 0xAAFF becomes "#00AAFF".
        services.push_back({
            {"id", service.id.toString()},
            {"templateID", service.templateID},
            {"name", service.name},
            {"url", state.currentURL.empty() ? service.urlString : state.currentURL},
            {"accentHex", fmt::format("#{:06X}", service.accentHex)},
            {"workspaceGroup", service.workspaceGroup},
            {"keepAwake", service.keepAwake},
            {"isMuted", service.isMuted},
            {"lifecycle", rawValue(state.lifecycle)},
            {"unreadCount", state.unreadCount},
            {"hasActivityDot", state.hasActivityDot},
            {"isSelected", selected && *selected == service.id},
        });
    }
    return {{"ok", true},
            {"appRunning", true},
            {"permissionMode", rawValue(workspace_.listing.settings.settings.get().aiPermissionMode)},
            {"totalUnreadCount", workspace_.badges.totalUnreadCount()},
            {"residentCount", workspace_.sleep.residentServiceCount()},
            {"services", std::move(services)}};
}

json KavoAgentActionDriver::feedPayload(const std::optional<std::string>& serviceQuery, bool unreadOnly,
                                        int limit) const {
    const auto query = serviceQuery ? UnicodeText::trimmed(*serviceQuery) : std::string_view{};
    // A limit of 0 or -5 becomes 1, and 500 becomes 100. The lower bound also keeps a negative
    // number from turning into a huge size_t.
    const auto maxItems = static_cast<size_t>(std::clamp(limit, 1, 100));
    const bool hideBodies = workspace_.listing.settings.settings.get().hideNotificationPreviews;
    json items = json::array();
    for (const auto& item : workspace_.feed.notificationFeed.get()) {
        // Tested against the items kept, not those looked at, so entries dropped by the filters
        // below do not use up the limit.
        if (items.size() >= maxItems) break;
        if (unreadOnly && item.isRead) continue;
        // Here the query is a filter on the item's service name, matched as a substring, and does
        // not go through resolveService: a blank one lets items of every service through.
        if (!query.empty() && !UnicodeText::containsIgnoringCase(item.serviceName, query)) continue;
        items.push_back({{"id", item.id.toString()},
                         {"service", item.serviceName},
                         {"title", item.title},
                         {"body", hideBodies ? std::string("(hidden by privacy mode)") : item.body},
                         {"isRead", item.isRead},
                         {"timestamp", IsoDate::format(item.timestamp)}});
    }
    const auto count = items.size();
    return {{"ok", true}, {"count", count}, {"items", std::move(items)}};
}

// Selecting reads the service's feed items: under the privacy lock, which keeps them unread for a link or a
// notification, an agent is refused and told why.
json KavoAgentActionDriver::selectService(const std::string& query) {
    if (!workspace_.windowTakesRequests.get())
        return {{"ok", false},
                {"locked", true},
                {"error", "VornKavo is locked: a service can be selected once the owner unlocks it."}};
    // An empty query resolves as well, so it selects the current service again or, with no
    // selection, the first one.
    const auto service = resolveService(query);
    if (!service) return failure("Service not found: " + query);
    workspace_.listing.choosing.selectService(service->id, true);
    return {{"ok", true}, {"selected", service->name}, {"id", service->id.toString()}};
}

void KavoAgentActionDriver::runPageScript(const VornUUID& serviceID, const std::string& script,
                                          PageCompletion completion) {
    workspace_.pool.evaluateJavaScriptString(
        script, serviceID, scripts_.scriptWorld(), scriptTimeoutSeconds,
        [this, alive = std::weak_ptr<bool>(alive_), completion = std::move(completion)](auto result) {
            // Must come before anything that touches the driver: pageFailureText below reads
            // workspace_, which is gone once the token has expired.
            if (alive.expired()) return;
            if (!result) return completion(tl::unexpected(pageFailureText(result.error())));
            PageAnswer answer{std::nullopt, *result};
            // Page text cut by UTF-16 length can leave a lone surrogate escape in the answer.
            auto parsed = PageJsonReader::parse(*result);
            // An array, a number or text that does not parse leaves object empty; callers then
            // fall back on answer.text, which holds the raw reply in either case.
            if (parsed && parsed->is_object()) answer.object = std::move(*parsed);
            completion(std::move(answer));
        });
}

bool KavoAgentActionDriver::isResident(const KavoServiceInstance& service) {
    return workspace_.pool.hasWebView(service.id);
}

void KavoAgentActionDriver::wakeAndSettle(const KavoServiceInstance& service, std::function<void()> then) {
    // With a resident page, then runs inside this call, before it returns; otherwise it runs from
    // a timer 900 ms after the wake. Callers must be ready for both orders.
    if (isResident(service)) return then();
    workspace_.sleep.wakeService(service);
    after(settleDelay, std::move(then));
}

void KavoAgentActionDriver::after(std::chrono::milliseconds delay, std::function<void()> fn) {
    // Ids only count up, so a new timer does not collide with one still pending in the map.
    const auto id = nextTimerID_++;
    // The handle lives in the map until it fires; destroying the driver cancels what is pending.
    timers_.emplace(id, scheduler_.after(delay, [this, id, fn = std::move(fn)] {
        // The handle moves to a local so that it lives until fn returns, and the entry goes first
        // because fn may start another timer through after(). The scheduler must not fire before
        // emplace has stored the handle, since at() throws for an id that is not there.
        auto keep = std::move(timers_.at(id));
        timers_.erase(id);
        fn();
    }));
}

// Read from the settings on each call, so a changed mode applies from the next action on.
KavoAIPermissionMode KavoAgentActionDriver::permissionMode() const {
    return workspace_.listing.settings.settings.get().aiPermissionMode;
}

std::string KavoAgentActionDriver::pageFailureText(const KavoWebViewPoolError& error) const {
    // Only a time-out while the window takes no requests gets the lock's wording; other errors
    // keep the pool's message.
    if (!error.timedOut() || workspace_.windowTakesRequests.get()) return error.message;
    return KavoWebViewPoolError::timedOutUnderTheLock(scriptTimeoutSeconds).message;
}

json KavoAgentActionDriver::failure(const std::string& error) { return {{"ok", false}, {"error", error}}; }

// Unlike failure, this sets "requiresHuman", which the chat tools' actionResult passes on so that
// the chat can tell a needed person from a plain error.
json KavoAgentActionDriver::refusal(const std::string& error) const {
    return {{"ok", false}, {"requiresHuman", true}, {"error", error}};
}

}  // namespace vorn
