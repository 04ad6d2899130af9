#pragma once

#include <memory>

#include "app/Interfaces/KavoDeviceOwnerAuthenticator.hpp"
#include "app/ViewModels/Published.hpp"

namespace vorn {

// The privacy lock over the window, and whether the application is in the background (for the
// privacy blur). Only a confirmed owner check lifts the lock.
class KavoPrivacyLockModel {
public:
    // Without an authenticator the lock cannot be lifted: nothing unlocks unchecked.
    explicit KavoPrivacyLockModel(std::shared_ptr<KavoDeviceOwnerAuthenticator> ownerAuthenticator);

    OwnedPublished<bool, KavoPrivacyLockModel> isPrivacyLocked{false};
    OwnedPublished<bool, KavoPrivacyLockModel> isAppInactive{false};

    void lock();
    // A wrong password, an error or no answer leaves the lock on without a message.
    void unlockWithOwnerCheck(KavoOwnerPassword password);
    void applicationActivityChanged(bool active);

private:
    std::shared_ptr<KavoDeviceOwnerAuthenticator> ownerAuthenticator_;
    // The check's answer holds this weakly, so it does nothing once the model is gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
