#include "app/ViewModels/Rules/KavoStoreReload.hpp"

#include "core/Services/KavoServiceRemoval.hpp"

#include <algorithm>

namespace vorn {

KavoStoreReload::KavoStoreReload(Parts parts) : parts_(std::move(parts)), record_(parts_.store.baseDirectory()) {
    // A file may go aside in the middle of a part's read: it is told of once that read is over.
    parts_.store.setKeptAsideListener([this, weak = std::weak_ptr(lifetime_)] {
        parts_.scheduler.post([this, weak] {
            if (weak.lock()) tellOfKeptAsideFiles();
        });
    });
}

KavoStoreReload::~KavoStoreReload() { parts_.store.setKeptAsideListener(nullptr); }

void KavoStoreReload::catchUpAtStart() {
    if (parts_.serviceList.readFromFile()) clearRecordedRemovals();
    auto& store = parts_.store;
    if (store.stateOnDisk(store.servicesFile()) == KavoPersistenceStore::FileState::missing)
        parts_.serviceList.persist();
    if (store.stateOnDisk(store.settingsFile()) == KavoPersistenceStore::FileState::missing) parts_.settings.persist();
    tellOfKeptAsideFiles();
}

void KavoStoreReload::takeOutsideChanges() {
    auto& store = parts_.store;
    const auto changed = [&](const std::filesystem::path& file) {
        return store.stateOnDisk(file) == KavoPersistenceStore::FileState::changedByOthers;
    };
    const bool servicesChanged = changed(store.servicesFile());
    const bool settingsChanged = changed(store.settingsFile());
    store.restoreMissingFiles();
    // The other program's files win over changes of ours that have not reached the disk yet.
    if (servicesChanged) {
        store.discardUnwritten(store.servicesFile());
        reloadServices();
    }
    if (settingsChanged) {
        store.discardUnwritten(store.settingsFile());
        parts_.settings.reloadFromStore();
    }
    tellOfKeptAsideFiles();
}

void KavoStoreReload::reloadServices() {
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
    // A selection that is gone, or none while services came (the welcome screen was up), becomes
    // the first service.
    parts_.selectionCommands.keepSelectionListed(false);
    std::vector<VornUUID> added;
    for (const auto& service : loaded)
        if (std::none_of(before.begin(), before.end(), [&](const auto& known) { return known.id == service.id; }))
            added.push_back(service.id);
    parts_.hibernation.wakePinned(added);
}

std::set<VornUUID> KavoStoreReload::clearRecordedRemovals() {
    auto contents = record_.read();
    // Set aside, a damaged record is told of once and deletes nothing.
    for (auto& unreadable : contents.unreadable) parts_.store.keepAside(std::move(unreadable));
    std::set<VornUUID> cleared;
    const auto& listed = parts_.serviceList.services.get();
    for (const auto& removal : contents.removals) {
        // Listed again (an older list put back): what it left is its own again.
        if (!parts_.serviceList.find(removal.serviceID)) {
            const auto service = removal.service();
            parts_.serviceListCommands.clearAfterRemoval(
                service, removal.sessionDataGoes.value_or(KavoServiceRemoval::sessionDataGoes(service, listed)));
            cleared.insert(removal.serviceID);
        }
        record_.forget(removal.serviceID);
    }
    return cleared;
}

void KavoStoreReload::tellOfKeptAsideFiles() { parts_.banners.tellOfKeptAsideFiles(parts_.store.takeKeptAsideFiles()); }

}  // namespace vorn
