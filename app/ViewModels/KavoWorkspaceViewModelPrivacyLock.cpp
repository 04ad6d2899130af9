#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

void KavoWorkspaceViewModel::unlockPrivacyWithBiometrics(KavoOwnerPassword password) {
    if (!ownerAuthenticator_) return;
    ownerAuthenticator_->evaluate(std::move(password), [this, weak = std::weak_ptr(lifetime_)](bool authenticated) {
        if (authenticated && weak.lock()) isPrivacyLocked.set(false);
    });
}

std::string KavoWorkspaceViewModel::privacyUnlockReason() const {
    return vornText("Unlock VornKavo to view your conversations",
                    "Sohbetlerinizi görüntülemek için VornKavo kilidini açın", language.get());
}

}  // namespace vorn
