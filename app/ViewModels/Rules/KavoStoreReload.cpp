#include "app/ViewModels/Rules/KavoStoreReload.hpp"

#include <algorithm>

namespace vorn {

KavoStoreReload::KavoStoreReload(Parts parts) : parts_(std::move(parts)), record_(parts_.store.baseDirectory()) {}

void KavoStoreReload::catchUpAtStart() {
    if (parts_.serviceList.readFromFile()) clearRecordedRemovals();
    tellOfKeptAsideFiles();
}

void KavoStoreReload::reload() {
    // The other program's files win over changes of ours that have not reached the disk yet.
    parts_.store.discardUnwrittenServicesAndSettings();
    const auto before = parts_.serviceList.services.get();
    parts_.serviceList.reloadFromStore();
    if (parts_.serviceList.readFromFile()) {
        const auto cleared = clearRecordedRemovals();
        for (const auto& service : before)
            if (!parts_.serviceList.find(service.id) && !cleared.contains(service.id))
                parts_.pool.hibernate(service.id);
    }
    const auto& loaded = parts_.serviceList.services.get();
    parts_.runtime.keepOnly(loaded);
    parts_.settings.reloadFromStore();
    // A selection that is gone, or none while services came (the welcome screen was up), becomes
    // the first service.
    parts_.selectionCommands.keepSelectionListed(false);
    std::vector<VornUUID> added;
    for (const auto& service : loaded)
        if (std::none_of(before.begin(), before.end(), [&](const auto& known) { return known.id == service.id; }))
            added.push_back(service.id);
    parts_.hibernation.wakePinned(added);
    tellOfKeptAsideFiles();
}

std::set<VornUUID> KavoStoreReload::clearRecordedRemovals() {
    const auto contents = record_.read();
    for (const auto& file : contents.unreadable)
        parts_.logger.warn("The removal recorded in " + file.string() + " could not be read; nothing of it was deleted",
                           "storage");
    std::set<VornUUID> cleared;
    for (const auto& removal : contents.removals) {
        // Listed again (an older list put back): what it left is its own again.
        if (!parts_.serviceList.find(removal.serviceID)) {
            parts_.serviceListCommands.clearAfterRemoval(removal.service());
            cleared.insert(removal.serviceID);
        }
        record_.forget(removal.serviceID);
    }
    return cleared;
}

void KavoStoreReload::tellOfKeptAsideFiles() { parts_.banners.tellOfKeptAsideFiles(parts_.store.takeKeptAsideFiles()); }

}  // namespace vorn
