// Selecting the main-pane service.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include <algorithm>

namespace vorn {

// Every step below assumes a listed service, so an unknown id leaves the selection, the settings
// and the feed as they were.
void KavoWorkspaceViewModel::selectService(const VornUUID& serviceID, bool wakeIfNeeded) {
    const auto* found = serviceList_.find(serviceID);
    if (!found) return;
    const KavoServiceInstance service = *found;
    // The service being left gets its last-active time now, while it is still the selected one.
    // Selecting the same service again does not stamp it.
    if (const auto& previous = selection_.selectedServiceID.get(); previous && *previous != serviceID)
        runtime_.stampLastActiveIfResident(*previous, clock_.now());
    selection_.select(serviceID);
    settings_.change([&](KavoSettings& s) { s.lastSelectedServiceID = serviceID; });
    if (wakeIfNeeded) hibernation_.wakeService(service);
    // Opening a service can lower its notification count; the badges are synced only if it did.
    if (runtime_.notificationCountDropped(serviceID)) badges_.sync();
    feed_.markRead(serviceID);
}

// Gives nothing both when no service is selected and when the selected id is not in the list. The
// result is a copy, so it outlives changes to the list.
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
    // Signed on purpose: position + offset may be negative, which an unsigned size would turn into
    // a huge number.
    const auto n = static_cast<std::ptrdiff_t>(visible.size());
    auto current = std::find_if(visible.begin(), visible.end(), [&](const KavoServiceInstance& service) {
        return service.id == selection_.selectedServiceID.get();
    });
    // The selected service is not among the visible ones, or none is selected. There is no
    // position to step from, so the first visible service is taken whatever the offset.
    if (current == visible.end()) {
        selectService(visible.front().id, true);
        return;
    }
    const auto position = current - visible.begin();
    // Wraps round at both ends. With 4 services, position 0 and offset -1, -1 % 4 is -1 in C++,
    // and adding 4 gives 3, the last one; position 3 and offset 1 give 0.
    selectService(visible[static_cast<size_t>(((position + offset) % n + n) % n)].id, true);
}

}  // namespace vorn
