#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Interfaces/KavoServiceFinder.hpp"
#include "app/ViewModels/Contracts/KavoServiceReordering.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// The configured services in rail order and their file: every change is saved at once.
class KavoServiceListModel final : public KavoServiceReordering, public KavoServiceFinder {
public:
    struct Parts {
        KavoPersistenceStore& store;
    };

    // Reads the stored list, sorted by order index; an empty one stands in for a file that is missing or
    // cannot be read (kept aside).
    explicit KavoServiceListModel(Parts parts);
    // Whether the list it started with came from a readable file, so that it tells which services are gone.
    bool startedFromFile() const { return startedFromFile_; }

    OwnedPublished<std::vector<KavoServiceInstance>, KavoServiceListModel> services;

    const KavoServiceInstance* find(const VornUUID& serviceID) const override;
    // The trimmed groups in list order, each once whatever its letter case.
    std::vector<std::string> availableWorkspaceGroups() const;

    // Takes the list as the store holds it now, after another program changed it; whether it took one. A file
    // that is missing or could not be read (kept aside, and the window's list written in its place) changes
    // nothing, and tells nothing of which services are gone.
    bool reloadFromStore();
    void append(std::vector<KavoServiceInstance> added);
    // Edits one service in place; the edited record, or nothing when the id is unknown.
    std::optional<KavoServiceInstance> change(const VornUUID& serviceID,
                                              const std::function<void(KavoServiceInstance&)>& edit);
    // The removed record, or nothing when the id is unknown. The others keep their order indexes.
    std::optional<KavoServiceInstance> remove(const VornUUID& serviceID);
    bool reorder(const VornUUID& draggedID, const VornUUID& targetID) override;
    bool move(const VornUUID& serviceID, int direction) override;
    void persist();

private:
    void take(std::vector<KavoServiceInstance> stored);
    bool takeStartingList();

    KavoPersistenceStore& store_;
    const bool startedFromFile_;
};

}  // namespace vorn
