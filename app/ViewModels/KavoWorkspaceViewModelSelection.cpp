// Selecting the main-pane service, waking services and putting them to sleep, by hand and by the
// idle timer.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoHibernationPolicy.hpp"
#include "core/Services/KavoUnreadTitleParser.hpp"

#include <algorithm>
#include <chrono>

namespace vorn {
namespace {

constexpr std::chrono::seconds hibernationInterval{60};

}  // namespace

void KavoWorkspaceViewModel::selectService(const VornUUID& serviceID, bool wakeIfNeeded) {
    const auto* found = findService(serviceID);
    if (!found) return;
    const KavoServiceInstance service = *found;
    if (const auto& previous = selectedServiceID.get(); previous && *previous != serviceID) {
        auto states = runtimeStates.get();
        if (auto it = states.find(*previous); it != states.end() && it->second.isResidentInMemory()) {
            it->second.lastActiveAt = clock_.now();
            runtimeStates.set(std::move(states));
        }
    }
    selectedServiceID.set(serviceID);
    settings.modify([&](KavoSettings& s) { s.lastSelectedServiceID = serviceID; });
    persistSettings();
    if (wakeIfNeeded) wakeService(service);
    if (unreadSources_.forgetNotificationCount(serviceID) && runtimeStates.get().count(serviceID)) {
        auto state = stateOf(serviceID);
        if (KavoUnreadTitleParser::parse(state.pageTitle).count == 0) {
            state.unreadCount = 0;
            storeState(serviceID, state);
            syncBadgeSummaries();
        }
    }
    markFeedRead(serviceID);
}

std::optional<KavoServiceInstance> KavoWorkspaceViewModel::selectedService() const {
    if (!selectedServiceID.get()) return std::nullopt;
    const auto* service = findService(*selectedServiceID.get());
    return service ? std::optional(*service) : std::nullopt;
}

KavoServiceRuntimeState KavoWorkspaceViewModel::selectedRuntimeState() const {
    return selectedServiceID.get() ? stateOf(*selectedServiceID.get()) : KavoServiceRuntimeState{};
}

void KavoWorkspaceViewModel::selectAdjacentService(int offset) {
    const auto visible = visibleSidebarServices();
    if (visible.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(visible.size());
    auto current = std::find_if(visible.begin(), visible.end(), [&](const KavoServiceInstance& service) {
        return service.id == selectedServiceID.get();
    });
    if (current == visible.end()) {
        selectService(visible.front().id, true);
        return;
    }
    const auto position = current - visible.begin();
    selectService(visible[static_cast<size_t>(((position + offset) % n + n) % n)].id, true);
}

void KavoWorkspaceViewModel::wakeService(const KavoServiceInstance& service) {
    auto state = stateOf(service.id);
    const bool existed = webPool_->hasWebView(service.id);
    webPool_->ensureWebView(service);
    state.lifecycle = existed ? KavoServiceLifecycle::awake : KavoServiceLifecycle::loading;
    state.lastActiveAt = clock_.now();
    state.lastErrorMessage.reset();
    storeState(service.id, state);
}

void KavoWorkspaceViewModel::putToSleep(const VornUUID& serviceID) {
    webPool_->hibernate(serviceID);
    auto state = stateOf(serviceID);
    state.lifecycle = KavoServiceLifecycle::sleeping;
    state.isLoading = false;
    state.isPlayingAudio = false;
    storeState(serviceID, state);
}

void KavoWorkspaceViewModel::sleepService(const VornUUID& serviceID) {
    const auto* service = findService(serviceID);
    if (!service || !webPool_->hasWebView(serviceID)) return;
    const std::string name = service->name;
    putToSleep(serviceID);
    showToast(localizedText(name + " put to sleep (0% CPU)", name + " uyutuldu (%0 CPU)"), "moon.zzz.fill");
}

void KavoWorkspaceViewModel::sleepInactiveServices(bool includePinned) {
    const auto ids = KavoHibernationPolicy::inactiveResidentIDs(
        services.get(), runtimeStates.get(), selectedServiceID.get(), secondaryServiceID.get(), includePinned);
    for (const auto& id : ids) putToSleep(id);
    if (ids.empty()) {
        showToast(localizedText("All inactive services are already asleep", "Pasif servislerin tamamı zaten uykuda"),
                  "checkmark.circle.fill");
        return;
    }
    const std::string n = std::to_string(ids.size());
    showToast(localizedText("Hibernated " + n + " inactive service(s) to save RAM",
                            n + " pasif servis bellek tasarrufu için uyutuldu"),
              "moon.stars.fill");
}

void KavoWorkspaceViewModel::startHibernationScheduler() {
    hibernationTimer_ = scheduler_.every(hibernationInterval, [this] { later([this] { evaluateAutoHibernation(); }); });
}

void KavoWorkspaceViewModel::evaluateAutoHibernation() {
    const auto ids = KavoHibernationPolicy::candidatesForAutoHibernation(
        services.get(), runtimeStates.get(), selectedServiceID.get(), secondaryServiceID.get(),
        settings.get().autoHibernateMinutes, clock_.now());
    for (const auto& id : ids) putToSleep(id);
    if (!ids.empty()) logger_.info("Auto-hibernated " + std::to_string(ids.size()) + " idle service(s)", "hibernation");
}

}  // namespace vorn
