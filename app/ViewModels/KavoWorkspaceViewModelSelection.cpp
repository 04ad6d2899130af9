// Selecting the main-pane service, waking services and putting them to sleep, by hand and by the
// idle timer.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoHibernationPolicy.hpp"

#include <algorithm>
#include <chrono>

namespace vorn {
namespace {

constexpr std::chrono::seconds hibernationInterval{60};

}  // namespace

void KavoWorkspaceViewModel::selectService(const VornUUID& serviceID, bool wakeIfNeeded) {
    const auto* found = serviceList_.find(serviceID);
    if (!found) return;
    const KavoServiceInstance service = *found;
    if (const auto& previous = selection_.selectedServiceID.get(); previous && *previous != serviceID)
        runtime_.stampLastActiveIfResident(*previous, clock_.now());
    selection_.select(serviceID);
    settings_.change([&](KavoSettings& s) { s.lastSelectedServiceID = serviceID; });
    if (wakeIfNeeded) wakeService(service);
    if (runtime_.notificationCountDropped(serviceID)) badges_.sync();
    markFeedRead(serviceID);
}

std::optional<KavoServiceInstance> KavoWorkspaceViewModel::selectedService() const {
    const auto& id = selection_.selectedServiceID.get();
    const auto* service = id ? serviceList_.find(*id) : nullptr;
    return service ? std::optional(*service) : std::nullopt;
}

KavoServiceRuntimeState KavoWorkspaceViewModel::selectedRuntimeState() const {
    const auto& id = selection_.selectedServiceID.get();
    return id ? runtime_.stateOf(*id) : KavoServiceRuntimeState{};
}

void KavoWorkspaceViewModel::selectAdjacentService(int offset) {
    const auto visible = selection_.visibleSidebarServices();
    if (visible.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(visible.size());
    auto current = std::find_if(visible.begin(), visible.end(), [&](const KavoServiceInstance& service) {
        return service.id == selection_.selectedServiceID.get();
    });
    if (current == visible.end()) {
        selectService(visible.front().id, true);
        return;
    }
    const auto position = current - visible.begin();
    selectService(visible[static_cast<size_t>(((position + offset) % n + n) % n)].id, true);
}

void KavoWorkspaceViewModel::wakeService(const KavoServiceInstance& service) {
    const bool existed = webPool_->hasWebView(service.id);
    webPool_->ensureWebView(service);
    runtime_.markWaking(service.id, existed, clock_.now());
}

void KavoWorkspaceViewModel::putToSleep(const VornUUID& serviceID) {
    webPool_->hibernate(serviceID);
    runtime_.markSleeping(serviceID);
}

void KavoWorkspaceViewModel::sleepService(const VornUUID& serviceID) {
    const auto* service = serviceList_.find(serviceID);
    if (!service || !webPool_->hasWebView(serviceID)) return;
    const std::string name = service->name;
    putToSleep(serviceID);
    showToast(toastWords(name + " put to sleep (0% CPU)", name + " uyutuldu (%0 CPU)"), "moon.zzz.fill");
}

void KavoWorkspaceViewModel::sleepInactiveServices(bool includePinned) {
    const auto ids = KavoHibernationPolicy::inactiveResidentIDs(
        serviceList_.services.get(), runtime_.runtimeStates.get(), selection_.selectedServiceID.get(),
        splitView_.secondaryServiceID.get(), includePinned);
    for (const auto& id : ids) putToSleep(id);
    if (ids.empty()) {
        showToast(toastWords("All inactive services are already asleep", "Pasif servislerin tamamı zaten uykuda"),
                  "checkmark.circle.fill");
        return;
    }
    showToast(toastCount("Hibernated {0} inactive service(s) to save RAM",
                         "{0} pasif servis bellek tasarrufu için uyutuldu", ids.size()),
              "moon.stars.fill");
}

int KavoWorkspaceViewModel::residentServiceCount() const { return runtime_.residentCount(serviceList_.services.get()); }

int KavoWorkspaceViewModel::sleepingServiceCount() const {
    return static_cast<int>(serviceList_.services.get().size()) - residentServiceCount();
}

void KavoWorkspaceViewModel::startHibernationScheduler() {
    hibernationTimer_ = scheduler_.every(hibernationInterval, [this] { later([this] { evaluateAutoHibernation(); }); });
}

void KavoWorkspaceViewModel::evaluateAutoHibernation() {
    const auto ids = KavoHibernationPolicy::candidatesForAutoHibernation(
        serviceList_.services.get(), runtime_.runtimeStates.get(), selection_.selectedServiceID.get(),
        splitView_.secondaryServiceID.get(), settings_.settings.get().autoHibernateMinutes, clock_.now());
    for (const auto& id : ids) putToSleep(id);
    if (!ids.empty()) logger_.info("Auto-hibernated " + std::to_string(ids.size()) + " idle service(s)", "hibernation");
}

}  // namespace vorn
