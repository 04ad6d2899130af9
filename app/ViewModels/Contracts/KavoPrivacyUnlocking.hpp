#pragma once

#include "app/Interfaces/KavoOwnerPassword.hpp"
#include "app/ViewModels/Contracts/KavoPrivacyUnlockProblem.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

#include <optional>
#include <string>

namespace vorn {

// What the privacy lock's screen reads and does: why the owner is asked, why the last attempt
// failed, and the owner check that lifts the lock. The workspace's `KavoPrivacyLockModel` implements it.
class KavoPrivacyUnlocking {
public:
    virtual ~KavoPrivacyUnlocking() = default;

    virtual const Published<std::optional<KavoPrivacyUnlockProblem>>& privacyUnlockProblem() const = 0;
    // Why the owner is asked, in the current language.
    virtual std::string privacyUnlockReason() const = 0;
    virtual void unlockPrivacyWithBiometrics(KavoOwnerPassword password) = 0;
    // The owner is typing a new password: why the last attempt failed is no longer news.
    virtual void privacyPasswordEdited() = 0;
};

}  // namespace vorn
