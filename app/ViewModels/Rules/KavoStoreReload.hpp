#pragma once

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "app/ViewModels/Rules/KavoSelectionCommands.hpp"
#include "app/ViewModels/Rules/KavoServiceHibernation.hpp"
#include "app/ViewModels/Rules/KavoServiceListCommands.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <set>

namespace vorn {

// Taking the store as other programs left it. A service's website data, cache and feed items go only
// when the service itself was removed: in the window, or by `vornkavo remove`, whose removals the store's
// record names. A list that no longer names a service (a hand edit, a sync tool, an older copy put back)
// drops it from the window but deletes nothing, and a services or settings file that is missing or cannot
// be read changes nothing in the window. The files the store kept aside are told of.
class KavoStoreReload {
public:
    struct Parts {
        KavoPersistenceStore& store;
        KavoServiceListModel& serviceList;
        KavoSettingsModel& settings;
        KavoRuntimeStatesModel& runtime;
        KavoBannersModel& banners;
        KavoSelectionCommands& selectionCommands;
        KavoServiceHibernation& hibernation;
        KavoServiceListCommands& serviceListCommands;
        KavoWebViewPoolInterface& pool;
        VornAppLogger& logger;
    };

    explicit KavoStoreReload(Parts parts);

    // At start, once the parts have read the store: the removals recorded while no application listened
    // (it may have quit before it heard of them), and the files the reads kept aside.
    void catchUpAtStart();
    // Another program changed the store: the services and the settings as it holds them now, with what its
    // recorded removals take; services it added are selected when nothing was, and pinned ones wake.
    void reload();

private:
    // Clears what each recorded service not listed left and forgets the record; the services cleared.
    std::set<VornUUID> clearRecordedRemovals();
    void tellOfKeptAsideFiles();

    Parts parts_;
    KavoRemovalRecord record_;
};

}  // namespace vorn
