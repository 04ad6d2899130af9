#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// What the service editor changes in the service it shows: saving the edited record, signing the
// service out, removing it. The workspace's `KavoServiceListCommands` implements it.
class KavoServiceUpdating {
public:
    virtual ~KavoServiceUpdating() = default;

    // Each is saved at once; an unknown id changes nothing.
    virtual void updateService(const KavoServiceInstance& service) = 0;
    // Deletes the service's website data, signing it out; it sleeps afterwards unless selected.
    virtual void clearSession(const VornUUID& serviceID) = 0;
    // Drops everything that belongs to the service and deletes its website data.
    virtual void removeService(const VornUUID& serviceID) = 0;
};

}  // namespace vorn
