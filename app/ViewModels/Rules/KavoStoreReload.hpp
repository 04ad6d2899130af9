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
#include "kit/System/Scheduler.hpp"

#include <memory>
#include <set>

namespace vorn {

// Taking the store as other programs left it. A service's website data, cache and feed items go only
// when the service itself was removed: in the window, or by `vornkavo remove`, whose removals the store's
// record names; its website data and cache stay while a listed service uses its session. A list that no longer names a
// service (a hand edit, a sync tool, an older copy put back) drops it from the window but deletes nothing. A file of
// the store deleted under the application is written back at once, and a services or settings file that cannot be read
// is kept aside and changes nothing in the window. Every file the store keeps aside is told of as it goes aside.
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
        Scheduler& scheduler;
    };

    explicit KavoStoreReload(Parts parts);
    ~KavoStoreReload();
    KavoStoreReload(const KavoStoreReload&) = delete;
    KavoStoreReload& operator=(const KavoStoreReload&) = delete;

    // At start, once the parts have read the store: the removals recorded while no application listened
    // (it may have quit before it heard of them), the files the reads kept aside, and the services and the
    // settings written where there were none, so the command-line program finds them while the application runs.
    void catchUpAtStart();
    // The store's files may have changed on disk (the command-line program said so, or the folder changed): the
    // store's one step for it writes each missing one back and tries refused saves again; the services and the
    // settings that another program changed are read, with what its recorded removals take; services it added are
    // selected when nothing was, and pinned ones wake. What this application wrote itself reads as no change, and
    // a change of the window's that another program's write overtook is told of.
    void takeOutsideChanges();

private:
    void reloadServices();
    // Writes the services or the settings where the store had nothing of them to write back.
    void writeWhereMissing(const std::vector<std::filesystem::path>& missing);
    void tellOfRefusedSaves();
    // Clears what each recorded service not listed left and forgets the record; the services cleared.
    std::set<VornUUID> clearRecordedRemovals();
    void tellOfKeptAsideFiles();

    Parts parts_;
    KavoRemovalRecord record_;
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
