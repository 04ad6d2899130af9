/*
 * Decides which services have a web view in the pool and keeps their runtime states in step with
 * it. Waking goes through wakeService and sleeping through putToSleep, which each change the pool
 * first and the runtime state second. Bulk waking filters the list with a predicate, while bulk
 * sleeping takes its ids from KavoHibernationPolicy. wakeAtStart reads the selection, so that has
 * to be restored before it is called.
 */
#include "app/ViewModels/Rules/KavoServiceHibernation.hpp"

#include "core/Services/KavoHibernationPolicy.hpp"

#include <algorithm>
#include <chrono>
#include <string>

namespace vorn {
namespace {

// A service that reaches its idle limit just after one pass waits up to about a minute for the
// next.
constexpr std::chrono::seconds hibernationInterval{60};

}  // namespace

KavoServiceHibernation::KavoServiceHibernation(Parts parts) : parts_(std::move(parts)) {}

int KavoServiceHibernation::residentServiceCount() const {
    return parts_.runtime.residentCount(parts_.serviceList.services.get());
}

int KavoServiceHibernation::sleepingServiceCount() const {
    // Whatever is listed and not resident counts as sleeping: 5 listed with 2 resident gives 3.
    return static_cast<int>(parts_.serviceList.services.get().size()) - residentServiceCount();
}

void KavoServiceHibernation::wakeService(const KavoServiceInstance& service) {
    // Asked before ensureWebView, since afterwards a page that was already there could not be told
    // from one just made.
    const bool existed = parts_.pool.hasWebView(service.id);
    parts_.pool.ensureWebView(service);
    parts_.runtime.markWaking(service.id, existed, parts_.clock.now());
}

void KavoServiceHibernation::wakeAtStart() {
    const bool lazy = parts_.settings.settings.get().lazyLoadOnLaunch;
    const auto selectedID = parts_.selection.selectedServiceID.get();
    // With nothing selected, the comparison with the empty optional is false, and only the lazy
    // setting and the pin decide.
    wakeInLoadOrder(
        [&](const KavoServiceInstance& service) { return service.id == selectedID || !lazy || service.keepAwake; });
}

void KavoServiceHibernation::wakePinned(const std::vector<VornUUID>& serviceIDs) {
    wakeInLoadOrder([&](const KavoServiceInstance& service) {
        return service.keepAwake && std::find(serviceIDs.begin(), serviceIDs.end(), service.id) != serviceIDs.end();
    });
}

void KavoServiceHibernation::wakeInLoadOrder(const std::function<bool(const KavoServiceInstance&)>& wanted) {
    // The pool is asked again at each service's turn, so the selected one woken first is not woken
    // a second time by the loop.
    const auto waiting = [&](const KavoServiceInstance& service) {
        return wanted(service) && !parts_.pool.hasWebView(service.id);
    };
    if (const auto selected = parts_.selection.selectedService(); selected && waiting(*selected))
        wakeService(*selected);
    // Copied: waking publishes state that observers may answer by changing the list.
    const auto list = parts_.serviceList.services.get();
    for (const auto& service : list)
        if (waiting(service)) wakeService(service);
}

void KavoServiceHibernation::putToSleep(const VornUUID& serviceID) {
    parts_.pool.hibernate(serviceID);
    parts_.runtime.markSleeping(serviceID);
}

void KavoServiceHibernation::sleepService(const VornUUID& serviceID) {
    const auto* service = parts_.serviceList.find(serviceID);
    if (!service || !parts_.pool.hasWebView(serviceID)) return;
    // Taken before the sleep, which changes published state; the pointer from find is not used
    // after that.
    const std::string name = service->name;
    putToSleep(serviceID);
    parts_.banners.showToast(toastWords(name + " put to sleep (0% CPU)", name + " uyutuldu (%0 CPU)"), "moon.zzz.fill");
}

void KavoServiceHibernation::sleepInactiveServices(bool includePinned) {
    // The ids are settled before the first service sleeps, so the changing runtime states do not
    // affect which others are picked.
    const auto ids = KavoHibernationPolicy::inactiveResidentIDs(
        parts_.serviceList.services.get(), parts_.runtime.runtimeStates.get(), parts_.selection.selectedServiceID.get(),
        parts_.splitView.secondaryServiceID.get(), includePinned);
    for (const auto& id : ids) putToSleep(id);
    if (ids.empty()) {
        parts_.banners.showToast(
            toastWords("All inactive services are already asleep", "Pasif servislerin tamamı zaten uykuda"),
            "checkmark.circle.fill");
        return;
    }
    parts_.banners.showToast(toastCount("Hibernated {0} inactive service(s) to save RAM",
                                        "{0} pasif servis bellek tasarrufu için uyutuldu", ids.size()),
                             "moon.stars.fill");
}

void KavoServiceHibernation::startIdleTimer() {
    idleTimer_ = parts_.scheduler.every(hibernationInterval, [this] {
        // The tick only posts the pass. The check is on lifetime_ alone, so stopping the timer
        // does not hold back a pass already posted.
        parts_.scheduler.post([this, weak = std::weak_ptr(lifetime_)] {
            if (weak.lock()) sleepIdleServices();
        });
    });
}

void KavoServiceHibernation::sleepIdleServices() {
    const auto ids = KavoHibernationPolicy::candidatesForAutoHibernation(
        parts_.serviceList.services.get(), parts_.runtime.runtimeStates.get(), parts_.selection.selectedServiceID.get(),
        parts_.splitView.secondaryServiceID.get(), parts_.settings.settings.get().autoHibernateMinutes,
        parts_.clock.now());
    for (const auto& id : ids) putToSleep(id);
    // Automatic sleep shows no toast, and a pass that finds nothing idle leaves no log entry.
    if (!ids.empty())
        parts_.logger.info("Auto-hibernated " + std::to_string(ids.size()) + " idle service(s)", "hibernation");
}

}  // namespace vorn
