/*
 * Owns the ordered list of services and keeps it in step with the store. The list is read once
 * during construction and again on reload, both times sorted by take before it is published. Every
 * edit publishes the changed list first and then saves all of it, since persist writes whatever
 * `services` holds at that moment. Edits that find nothing to change return early, without
 * publishing or saving.
 */
#include "app/ViewModels/Models/KavoServiceListModel.hpp"

#include <set>

#include "core/Services/KavoServiceListOrdering.hpp"
#include "core/Services/KavoServiceLookup.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

// takeStartingList uses store_ and fills `services`, and members are initialised in the order of
// their declaration, so both must be declared before startedFromFile_.
KavoServiceListModel::KavoServiceListModel(Parts parts) : store_(parts.store), startedFromFile_(takeStartingList()) {}

bool KavoServiceListModel::takeStartingList() {
    auto stored = store_.readServices(KavoPersistenceStore::IfUnreadable::keepAside);
    // Two checks are needed: the read can fail, and a read that succeeds can still bring no list.
    // Either way the model starts empty.
    const bool fromFile = stored && *stored;
    take(fromFile ? std::move(**stored) : std::vector<KavoServiceInstance>{});
    return fromFile;
}

const KavoServiceInstance* KavoServiceListModel::find(const VornUUID& serviceID) const {
    return KavoServiceLookup::withID(services.get(), serviceID);
}

std::vector<std::string> KavoServiceListModel::availableWorkspaceGroups() const {
    std::vector<std::string> groups;
    std::set<std::string> seen;
    for (const auto& service : services.get()) {
        const std::string group(UnicodeText::trimmed(service.workspaceGroup));
        // Groups are told apart by their trimmed, lowercased name, and the first spelling wins:
        // "Work", " work " and "Home" give "Work" and "Home".
        if (group.empty() || !seen.insert(UnicodeText::lowercased(group)).second) continue;
        groups.push_back(group);
    }
    return groups;
}

bool KavoServiceListModel::reloadFromStore() {
    auto stored = store_.readServices(KavoPersistenceStore::IfUnreadable::keepAside);
    if (stored && *stored) {
        take(std::move(**stored));
        return true;
    }
    // After an unreadable file was kept aside, the list in memory is written in its place. When
    // there was simply no list, nothing is written, and in both cases the current services stay.
    if (!stored && stored.error().keptAs) persist();
    return false;
}

void KavoServiceListModel::take(std::vector<KavoServiceInstance> stored) {
    services.set(KavoServiceListOrdering::sortedByOrderIndex(std::move(stored)));
}

void KavoServiceListModel::append(std::vector<KavoServiceInstance> added) {
    services.modify([&](std::vector<KavoServiceInstance>& list) {
        for (auto& service : added) list.push_back(std::move(service));
    });
    persist();
}

std::optional<KavoServiceInstance> KavoServiceListModel::change(const VornUUID& serviceID,
                                                                const std::function<void(KavoServiceInstance&)>& edit) {
    // An unknown id stops here, before an unchanged list would be published and saved.
    if (!find(serviceID)) return std::nullopt;
    std::optional<KavoServiceInstance> changed;
    services.modify([&](std::vector<KavoServiceInstance>& list) {
        for (auto& service : list) {
            if (service.id != serviceID) continue;
            edit(service);
            // Copied after the edit, so the caller gets the record as it now stands in the list.
            changed = service;
        }
    });
    persist();
    return changed;
}

std::optional<KavoServiceInstance> KavoServiceListModel::remove(const VornUUID& serviceID) {
    const auto* found = find(serviceID);
    if (!found) return std::nullopt;
    // Copied before the erase, since `found` points into the list that is about to change.
    KavoServiceInstance removed = *found;
    services.modify([&](std::vector<KavoServiceInstance>& list) {
        std::erase_if(list, [&](const KavoServiceInstance& service) { return service.id == serviceID; });
    });
    persist();
    return removed;
}

bool KavoServiceListModel::reorder(const VornUUID& draggedID, const VornUUID& targetID) {
    auto reordered = KavoServiceListOrdering::reordered(services.get(), draggedID, targetID);
    // No new order came back, so the list and the store are left as they are.
    if (!reordered) return false;
    services.set(std::move(*reordered));
    persist();
    return true;
}

bool KavoServiceListModel::move(const VornUUID& serviceID, int direction) {
    auto moved = KavoServiceListOrdering::moved(services.get(), serviceID, direction);
    if (!moved) return false;
    services.set(std::move(*moved));
    persist();
    return true;
}

void KavoServiceListModel::persist() { store_.saveServices(services.get()); }

}  // namespace vorn
