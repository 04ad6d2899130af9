#pragma once

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "app/ViewModels/Models/KavoSplitViewModel.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

// Waking services and putting them to sleep, by hand and, once started, by the idle timer: the
// selected service and the split view's second one stay awake, and pinned ones unless asked.
class KavoServiceHibernation final : public KavoServiceSleep {
public:
    struct Parts {
        KavoWebViewPoolInterface& pool;
        const KavoServiceListModel& serviceList;
        KavoRuntimeStatesModel& runtime;
        const KavoSelectionModel& selection;
        const KavoSplitViewModel& splitView;
        const KavoSettingsModel& settings;
        KavoBannersModel& banners;
        const Clock& clock;
        Scheduler& scheduler;
        VornAppLogger& logger;
    };

    explicit KavoServiceHibernation(Parts parts);

    int residentServiceCount() const override;
    int sleepingServiceCount() const override;
    void sleepService(const VornUUID& serviceID) override;
    void wakeService(const KavoServiceInstance& service) override;
    void sleepInactiveServices(bool includePinned) override;
    // The start's pages: the selected service's, then every other's, or only the pinned ones' when the
    // settings start lazily.
    void wakeAtStart();
    // Those of `serviceIDs` that are pinned awake and asleep load as the start loads them (services added
    // while running, a service just pinned); the others sleep until they are chosen.
    void wakePinned(const std::vector<VornUUID>& serviceIDs);

    // Every minute, idle services beyond the settings' limit go to sleep.
    void startIdleTimer();
    bool idleTimerRunning() const { return idleTimer_.active(); }
    void stopIdleTimer() { idleTimer_.cancel(); }

private:
    // Wakes the sleeping services `wanted` picks in the start's order: the selected one first, then the
    // others in list order.
    void wakeInLoadOrder(const std::function<bool(const KavoServiceInstance&)>& wanted);
    void putToSleep(const VornUUID& serviceID);
    void sleepIdleServices();

    Parts parts_;
    TimerHandle idleTimer_;
    // The timer's deferred calls hold this weakly, so they do nothing once the rules are gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
