#include "app/ViewModels/KavoPrivacyLockModel.hpp"

namespace vorn {

KavoPrivacyLockModel::KavoPrivacyLockModel(std::shared_ptr<KavoDeviceOwnerAuthenticator> ownerAuthenticator)
    : ownerAuthenticator_(std::move(ownerAuthenticator)) {}

void KavoPrivacyLockModel::lock() { isPrivacyLocked.set(true); }

void KavoPrivacyLockModel::unlockWithOwnerCheck(KavoOwnerPassword password) {
    if (!ownerAuthenticator_) return;
    ownerAuthenticator_->evaluate(std::move(password), [this, weak = std::weak_ptr(lifetime_)](bool authenticated) {
        if (authenticated && weak.lock()) isPrivacyLocked.set(false);
    });
}

void KavoPrivacyLockModel::applicationActivityChanged(bool active) { isAppInactive.set(!active); }

}  // namespace vorn
