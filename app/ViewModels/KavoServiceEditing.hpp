#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// What the service editor does with the service it shows: saving the edited record, signing the
// service out, removing it, and closing the editor. The workspace's `KavoServiceListCommands`
// implements it.
class KavoServiceEditing {
public:
    virtual ~KavoServiceEditing() = default;

    // Each is saved at once; an unknown id changes nothing.
    virtual void updateService(const KavoServiceInstance& service) = 0;
    // Deletes the service's website data, signing it out; it sleeps afterwards unless selected.
    virtual void clearSession(const VornUUID& serviceID) = 0;
    // Drops everything that belongs to the service and deletes its website data.
    virtual void removeService(const VornUUID& serviceID) = 0;
    virtual void dismissServiceEditor() = 0;
};

}  // namespace vorn
