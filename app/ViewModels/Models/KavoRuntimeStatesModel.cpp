/*
 * Holds one state per service and turns each event into a new version of it. Most changes follow
 * one path: copy the state with stateOf, edit the copy, and hand it to store, which publishes it;
 * changes to the set of services go through one modify of the whole map. Unread numbers come from
 * three sources, the page title, the page's badge and counted notifications, which unreadSources_
 * weighs against each other. The title's part is parsed through a small cache that has to be
 * cleaned along with the states.
 */
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"

#include <algorithm>
#include <set>

#include "core/Services/KavoUnreadTitleParser.hpp"

namespace vorn {
namespace {

void takeIndicator(KavoServiceRuntimeState& state, const KavoUnreadSources::Indicator& indicator) {
    state.unreadCount = indicator.count;
    state.hasActivityDot = indicator.hasActivityDot;
}

}  // namespace

const KavoServiceRuntimeState& KavoRuntimeStatesModel::stateOf(const VornUUID& serviceID) const {
    // One shared default serves every unknown service, so reading never adds an entry; callers
    // that must tell the two cases apart ask contains.
    static const KavoServiceRuntimeState fresh;
    const auto& states = runtimeStates.get();
    const auto found = states.find(serviceID);
    return found == states.end() ? fresh : found->second;
}

bool KavoRuntimeStatesModel::contains(const VornUUID& serviceID) const {
    return runtimeStates.get().contains(serviceID);
}

void KavoRuntimeStatesModel::store(const VornUUID& serviceID, const KavoServiceRuntimeState& state) {
    runtimeStates.set(serviceID, state);
}

void KavoRuntimeStatesModel::resetFor(const std::vector<KavoServiceInstance>& services) {
    // The new map is built in full first, so the published states are replaced in a single change.
    RuntimeStates fresh;
    for (const auto& service : services) fresh[service.id] = KavoServiceRuntimeState{};
    runtimeStates.modify([&](RuntimeStates& states) { states = std::move(fresh); });
}

void KavoRuntimeStatesModel::keepOnly(const std::vector<KavoServiceInstance>& services) {
    std::set<VornUUID> listed;
    for (const auto& service : services) listed.insert(service.id);
    runtimeStates.modify([&](RuntimeStates& states) {
        std::erase_if(states, [&](const auto& entry) { return !listed.contains(entry.first); });
        // An existing state is left untouched by try_emplace, which only fills gaps: with states A
        // and B and a list of B and C, A goes, B stays as it was and C starts fresh.
        for (const auto& id : listed) states.try_emplace(id);
    });
    std::erase_if(parsedTitles_, [&](const auto& entry) { return !listed.contains(entry.first); });
}

void KavoRuntimeStatesModel::addFresh(const std::vector<KavoServiceInstance>& services) {
    runtimeStates.modify([&](RuntimeStates& states) {
        // Unlike keepOnly, this overwrites a state the service already has.
        for (const auto& service : services) states[service.id] = KavoServiceRuntimeState{};
    });
}

// A service leaves traces in three places, and all three are cleared, so one that comes back under
// the same id inherits no old count.
void KavoRuntimeStatesModel::forget(const VornUUID& serviceID) {
    runtimeStates.modify([&](RuntimeStates& states) { states.erase(serviceID); });
    unreadSources_.forget(serviceID);
    parsedTitles_.erase(serviceID);
}

KavoUnreadSources::TitleCount KavoRuntimeStatesModel::titleCount(const VornUUID& serviceID, const std::string& title) {
    auto found = parsedTitles_.find(serviceID);
    // Only the last title of each service is kept, and it is compared in full: the titles A, A, B,
    // A are parsed three times, as the second A is answered from the cache and the last one is
    // not.
    if (found == parsedTitles_.end() || found->second.title != title) {
        const auto parsed = KavoUnreadTitleParser::parse(title);
        found =
            parsedTitles_.insert_or_assign(serviceID, ParsedTitle{title, {parsed.count, parsed.hasActivityDot}}).first;
    }
    return found->second.count;
}

void KavoRuntimeStatesModel::markWaking(const VornUUID& serviceID, bool hadWebView, TimePoint now) {
    auto state = stateOf(serviceID);
    state.lifecycle = hadWebView ? KavoServiceLifecycle::awake : KavoServiceLifecycle::loading;
    state.lastActiveAt = now;
    // A new view loads the page anew; a view that stays keeps its failed page until the next load starts.
    if (!hadWebView) {
        state.loadFailure.reset();
        state.pageShown = false;
    }
    store(serviceID, state);
}

// Works on a copy of the current state, so the title, address and unread count stay visible while
// the service sleeps; only what needs a running page is switched off.
void KavoRuntimeStatesModel::markSleeping(const VornUUID& serviceID) {
    auto state = stateOf(serviceID);
    state.lifecycle = KavoServiceLifecycle::sleeping;
    state.isLoading = false;
    state.isPlayingAudio = false;
    store(serviceID, state);
}

void KavoRuntimeStatesModel::markSessionReset(const VornUUID& serviceID) {
    KavoServiceRuntimeState fresh;
    fresh.lifecycle = KavoServiceLifecycle::sleeping;
    store(serviceID, fresh);
}

void KavoRuntimeStatesModel::stampLastActive(const VornUUID& serviceID, TimePoint now) {
    // Without this check stateOf would supply a fresh state for a removed service, and store would
    // publish it as if the service were still there.
    if (!contains(serviceID)) return;
    auto state = stateOf(serviceID);
    state.lastActiveAt = now;
    store(serviceID, state);
}

void KavoRuntimeStatesModel::stampLastActiveIfResident(const VornUUID& serviceID, TimePoint now) {
    if (stateOf(serviceID).isResidentInMemory()) stampLastActive(serviceID, now);
}

void KavoRuntimeStatesModel::titleReported(const VornUUID& serviceID, const std::string& title,
                                           const std::string& url) {
    auto state = stateOf(serviceID);
    // The new title is passed in directly, since state.pageTitle still holds the previous one
    // here. Once stored below, it is the title that later badges and notifications are weighed
    // against.
    takeIndicator(state, unreadSources_.titleReported(serviceID, titleCount(serviceID, title)));
    state.pageTitle = title;
    // An empty address means none was reported, so the last known one stays.
    if (!url.empty()) state.currentURL = url;
    // A title shows that a loading page has come alive; a sleeping service is not woken by a late
    // one.
    if (state.lifecycle == KavoServiceLifecycle::loading) state.lifecycle = KavoServiceLifecycle::awake;
    store(serviceID, state);
}

void KavoRuntimeStatesModel::badgeReported(const VornUUID& serviceID, int count, bool hasFlag) {
    auto state = stateOf(serviceID);
    takeIndicator(state,
                  unreadSources_.badgeReported(serviceID, count, hasFlag, titleCount(serviceID, state.pageTitle)));
    store(serviceID, state);
}

void KavoRuntimeStatesModel::audioReported(const VornUUID& serviceID, bool playing) {
    auto state = stateOf(serviceID);
    // A repeated report ends here, so nothing is published when nothing changed.
    if (state.isPlayingAudio == playing) return;
    state.isPlayingAudio = playing;
    store(serviceID, state);
}

void KavoRuntimeStatesModel::errorReported(const VornUUID& serviceID, std::optional<KavoLoadFailure> failure) {
    auto state = stateOf(serviceID);
    // A report without a failure clears the earlier one.
    state.loadFailure = failure;
    store(serviceID, state);
}

void KavoRuntimeStatesModel::navigationReported(const VornUUID& serviceID, const KavoNavigationState& navigation) {
    auto state = stateOf(serviceID);
    state.canGoBack = navigation.canGoBack;
    state.canGoForward = navigation.canGoForward;
    state.isLoading = navigation.isLoading;
    if (!navigation.currentURL.empty()) state.currentURL = navigation.currentURL;
    // The lifecycle follows the report whatever it was before, unlike in titleReported, where only
    // a loading service becomes awake.
    state.lifecycle = navigation.isLoading ? KavoServiceLifecycle::loading : KavoServiceLifecycle::awake;
    store(serviceID, state);
}

void KavoRuntimeStatesModel::pageShown(const VornUUID& serviceID) {
    auto state = stateOf(serviceID);
    // Once set, this holds until markWaking gets a new view or the state is started afresh.
    if (state.pageShown) return;
    state.pageShown = true;
    store(serviceID, state);
}

void KavoRuntimeStatesModel::notificationArrived(const VornUUID& serviceID, TimePoint at, bool isRead) {
    auto state = stateOf(serviceID);
    state.lastNotificationAt = at;
    // With a title count of 3 the unread count is left as it is, as the title already speaks for
    // the page; with 0 the notification is counted instead. The time above is stamped in both
    // cases.
    if (!isRead && titleCount(serviceID, state.pageTitle).count < 1)
        state.unreadCount = unreadSources_.notificationCounted(serviceID);
    store(serviceID, state);
}

void KavoRuntimeStatesModel::notificationCountDropped(const VornUUID& serviceID) {
    // The sources are asked first because that call also drops their count, which must happen even
    // when the service has no state.
    if (!unreadSources_.forgetNotificationCount(serviceID) || !contains(serviceID)) return;
    auto state = stateOf(serviceID);
    // A title that carries a count keeps the number on show; otherwise it falls to 0.
    if (titleCount(serviceID, state.pageTitle).count != 0) return;
    state.unreadCount = 0;
    store(serviceID, state);
}

int KavoRuntimeStatesModel::residentCount(const std::vector<KavoServiceInstance>& services) const {
    return static_cast<int>(std::count_if(services.begin(), services.end(), [&](const KavoServiceInstance& service) {
        // The check with contains keeps the default state of an unknown service out of the count.
        return contains(service.id) && stateOf(service.id).isResidentInMemory();
    }));
}

}  // namespace vorn
