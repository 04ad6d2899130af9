#include "app/ViewModels/Rules/KavoStoreReload.hpp"

#include <algorithm>

namespace vorn {

KavoStoreReload::KavoStoreReload(Parts parts) : parts_(std::move(parts)), record_(parts_.store.baseDirectory()) {
    // A file may go aside in the middle of a part's read: it is told of once that read is over.
    parts_.store.setKeptAsideListener([this, weak = std::weak_ptr(lifetime_)] {
        parts_.scheduler.post([this, weak] {
            if (weak.lock()) tellOfKeptAsideFiles();
        });
    });
    // Heard on the store's writer thread.
    parts_.store.setRefusedSavesListener([this, weak = std::weak_ptr(lifetime_)] {
        parts_.scheduler.post([this, weak] {
            if (weak.lock()) tellOfRefusedSaves();
        });
    });
}

KavoStoreReload::~KavoStoreReload() {
    parts_.store.setKeptAsideListener(nullptr);
    parts_.store.setRefusedSavesListener(nullptr);
}

void KavoStoreReload::catchUpAtStart() {
    // Only a list read from a readable file names the services that are gone.
    if (parts_.serviceList.startedFromFile()) clearRecordedRemovals();
    takeOutsideChanges();
}

void KavoStoreReload::takeOutsideChanges() {
    auto& store = parts_.store;
    const auto changes = store.takeOutsideChanges();
    writeWhereMissing(changes.missing);
    const auto changed = [&](const std::filesystem::path& file) {
        return std::find(changes.changed.begin(), changes.changed.end(), file) != changes.changed.end();
    };
    // The other program's files win over changes of ours that had not reached the disk: the store dropped them.
    if (changed(store.servicesFile())) reloadServices();
    if (changed(store.settingsFile())) parts_.settings.reloadFromStore();
    parts_.banners.tellOfOvertakenChanges(changes.overtaken);
    tellOfKeptAsideFiles();
}

void KavoStoreReload::writeWhereMissing(const std::vector<std::filesystem::path>& missing) {
    for (const auto& file : missing) {
        if (file == parts_.store.servicesFile()) parts_.serviceList.persist();
        if (file == parts_.store.settingsFile()) parts_.settings.persist();
    }
}

void KavoStoreReload::reloadServices() {
    const auto before = parts_.serviceList.services.get();
    if (parts_.serviceList.reloadFromStore()) {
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
            parts_.serviceListCommands.clearAfterRemoval(removal.service(), removal.sessionDataGoesBeside(listed));
            cleared.insert(removal.serviceID);
        }
        record_.forget(removal.serviceID);
    }
    return cleared;
}

void KavoStoreReload::tellOfRefusedSaves() {
    std::vector<KavoStoreSaveProblem> refused;
    for (const auto& save : parts_.store.refusedSaves())
        refused.push_back({KavoStoreSaveProblem::Kind::refused, save.file, save.error.code});
    parts_.banners.tellOfRefusedSaves(std::move(refused));
}

void KavoStoreReload::tellOfKeptAsideFiles() { parts_.banners.tellOfKeptAsideFiles(parts_.store.takeKeptAsideFiles()); }

}  // namespace vorn
