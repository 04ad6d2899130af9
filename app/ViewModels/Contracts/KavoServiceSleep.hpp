#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// How many services occupy memory, and putting them to sleep or waking them, as the header's memory
// pill, the tray, the menus and the performance settings do. The workspace's
// `KavoServiceHibernation` implements it.
class KavoServiceSleep {
public:
    virtual ~KavoServiceSleep() = default;

    virtual int residentServiceCount() const = 0;
    virtual int sleepingServiceCount() const = 0;
    virtual void sleepService(const VornUUID& serviceID) = 0;
    virtual void wakeService(const KavoServiceInstance& service) = 0;
    virtual void sleepInactiveServices(bool includePinned) = 0;
};

}  // namespace vorn
