#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// What the menus do to one service besides sleeping it, opening its editor and moving it: its
// switches, signing out and removing it. Each change is saved at once; an unknown id changes nothing.
// The workspace's `KavoServiceListCommands` implements it.
class KavoServiceActions {
public:
    virtual ~KavoServiceActions() = default;

    virtual void toggleKeepAwake(const VornUUID& serviceID) = 0;
    virtual void toggleMute(const VornUUID& serviceID) = 0;
    virtual void toggleNotifications(const VornUUID& serviceID) = 0;
    // Deletes the service's website data, signing it out; it sleeps afterwards unless selected.
    virtual void clearSession(const VornUUID& serviceID) = 0;
    // Drops everything that belongs to the service and deletes its website data.
    virtual void removeService(const VornUUID& serviceID) = 0;
};

}  // namespace vorn
