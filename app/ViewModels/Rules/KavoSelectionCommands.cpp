/*
 * Moves the selection and carries out what each kind of move brings with it. A choice by the user
 * runs through selectService, which stepping through the sidebar also ends in; the start, list
 * changes and pane swaps set the selection directly and skip the stamping and read marks. The
 * runtime states, feed, settings and hibernation rules are shared with the other commands.
 */
#include "app/ViewModels/Rules/KavoSelectionCommands.hpp"

#include <algorithm>

namespace vorn {

KavoSelectionCommands::KavoSelectionCommands(Parts parts) : parts_(std::move(parts)) {}

void KavoSelectionCommands::selectService(const VornUUID& serviceID, bool wakeIfNeeded) {
    const auto* found = parts_.serviceList.find(serviceID);
    if (!found) return;
    // Copied, so the wake below does not depend on the list staying unchanged while the selection
    // and settings are set.
    const KavoServiceInstance service = *found;
    // Choosing the selected service again stamps nothing.
    if (const auto& previous = parts_.selection.selectedServiceID.get(); previous && *previous != serviceID)
        parts_.runtime.stampLastActiveIfResident(*previous, parts_.clock.now());
    parts_.selection.selectedServiceID.set(serviceID);
    parts_.settingsCommands.rememberSelectedService(serviceID);
    if (wakeIfNeeded) parts_.hibernation.wakeService(service);
    parts_.runtime.notificationCountDropped(serviceID);
    parts_.feed.markRead(serviceID);
}

void KavoSelectionCommands::selectAdjacentService(int offset) {
    const auto visible = parts_.selection.visibleSidebarServices();
    if (visible.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(visible.size());
    auto current = std::find_if(visible.begin(), visible.end(), [&](const KavoServiceInstance& service) {
        return service.id == parts_.selection.selectedServiceID.get();
    });
    // With nothing selected, or a selection the sidebar does not show, the first visible service
    // is chosen whichever way the step goes.
    if (current == visible.end()) {
        selectService(visible.front().id, true);
        return;
    }
    const auto position = current - visible.begin();
    // The remainder of a negative number is negative in C++, hence the added n: with 3 services,
    // position 0 and offset -1, -1 becomes 2, the last one.
    selectService(visible[static_cast<size_t>(((position + offset) % n + n) % n)].id, true);
}

void KavoSelectionCommands::restoreAtStart() {
    const auto& last = parts_.settings.settings.get().lastSelectedServiceID;
    if (last && parts_.serviceList.find(*last))
        parts_.selection.selectedServiceID.set(*last);
    else
        selectFirstListed();
}

void KavoSelectionCommands::keepSelectionListed(bool wakeIfNeeded) {
    const auto& selected = parts_.selection.selectedServiceID.get();
    if (selected && parts_.serviceList.find(*selected)) return;
    selectFirstListed();
    // An empty list leaves no selection, so nothing is woken.
    if (const auto service = parts_.selection.selectedService(); service && wakeIfNeeded)
        parts_.hibernation.wakeService(*service);
}

void KavoSelectionCommands::selectShownService(const VornUUID& serviceID) {
    if (!parts_.serviceList.find(serviceID)) return;
    parts_.selection.selectedServiceID.set(serviceID);
    parts_.settingsCommands.rememberSelectedService(serviceID);
}

void KavoSelectionCommands::selectFirstListed() {
    const auto& services = parts_.serviceList.services.get();
    parts_.selection.selectedServiceID.set(services.empty() ? std::nullopt : std::optional(services.front().id));
}

}  // namespace vorn
