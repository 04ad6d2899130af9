#pragma once

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/ViewModels/Contracts/KavoServiceActions.hpp"
#include "app/ViewModels/Contracts/KavoServiceCreating.hpp"
#include "app/ViewModels/Contracts/KavoServiceUpdating.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoFeedModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSplitViewModel.hpp"
#include "app/ViewModels/Rules/KavoSelectionCommands.hpp"
#include "app/ViewModels/Rules/KavoServiceHibernation.hpp"
#include "kit/System/Clock.hpp"

#include <memory>
#include <vector>

namespace vorn {

// Changing the service list for the user: adding, editing and removing services, deleting a service's
// website data and its switches, each saved at once, with what a change means for the pages, the
// runtime states, the selection, split view, the feed and the badges. An unknown id changes nothing.
// The order is the service list model's own (`KavoServiceReordering`).
class KavoServiceListCommands final : public KavoServiceCreating,
                                      public KavoServiceUpdating,
                                      public KavoServiceActions {
public:
    struct Parts {
        KavoServiceListModel& serviceList;
        KavoRuntimeStatesModel& runtime;
        const KavoSelectionModel& selection;
        KavoSplitViewModel& splitView;
        KavoFeedModel& feed;
        KavoBannersModel& banners;
        KavoServiceHibernation& hibernation;
        KavoSelectionCommands& selectionCommands;
        KavoWebViewPoolInterface& pool;
        const Clock& clock;
    };

    explicit KavoServiceListCommands(Parts parts);

    void addServices(const std::vector<KavoServiceTemplate>& templates) override;
    bool addCustomService(const KavoServiceTemplate& serviceTemplate,
                          const KavoServiceListAdditions::CustomRequest& request) override;
    // Appends new services with fresh runtime states and saves the list.
    void appendNewServices(std::vector<KavoServiceInstance> added);
    // Pinning a sleeping service awake, in the sheet or by the switch, loads it at once; unpinning leaves
    // it as it is.
    void updateService(const KavoServiceInstance& service) override;
    void removeService(const VornUUID& serviceID) override;
    // What a service no longer listed leaves goes, as after its removal here or by another program: its
    // runtime state, its feed items, its place in the split view, its page, and its website data when
    // `sessionDataGoes`, as decided on the list it was removed from.
    void clearAfterRemoval(const KavoServiceInstance& removed, bool sessionDataGoes);
    void clearSession(const VornUUID& serviceID) override;
    void toggleKeepAwake(const VornUUID& serviceID) override;
    void toggleMute(const VornUUID& serviceID) override;
    void toggleNotifications(const VornUUID& serviceID) override;

private:
    // As appending, then selects and wakes the first new service, and wakes the pinned ones.
    void adoptNewServices(std::vector<KavoServiceInstance> added);

    Parts parts_;
    // The pool's answers hold this weakly, so they do nothing once the commands are gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
