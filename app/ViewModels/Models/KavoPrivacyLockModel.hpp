#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/Interfaces/KavoDeviceOwnerAuthenticator.hpp"
#include "app/ViewModels/Contracts/KavoPrivacyUnlockProblem.hpp"
#include "app/ViewModels/Contracts/KavoPrivacyUnlocking.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

class VornAppLogger;

// The privacy lock over the window, and whether the application is in the background (for the
// privacy blur). Only a confirmed owner check lifts the lock. The lock screen asks in `language`.
class KavoPrivacyLockModel final : public KavoPrivacyUnlocking {
public:
    struct Parts {
        // Missing, the lock cannot be lifted: nothing unlocks unchecked.
        std::shared_ptr<KavoDeviceOwnerAuthenticator> ownerAuthenticator;
        VornAppLogger& logger;
        const Published<VornLanguage>& language;
    };

    explicit KavoPrivacyLockModel(Parts parts);

    OwnedPublished<bool, KavoPrivacyLockModel> isPrivacyLocked{false};
    OwnedPublished<bool, KavoPrivacyLockModel> isAppInactive{false};
    // Why the newest attempt failed; none while a typed password is checked, after a success, once the
    // owner types again and once locked anew.
    const Published<std::optional<KavoPrivacyUnlockProblem>>& privacyUnlockProblem() const override {
        return unlockProblem_;
    }
    std::string privacyUnlockReason() const override;

    void lock();
    // A refused or uncheckable password leaves the lock on, says why and logs it.
    void unlockPrivacyWithBiometrics(KavoOwnerPassword password) override;
    // The owner types anew: the last attempt's problem goes, and the failures of attempts still being
    // checked will not be told; their success still lifts the lock.
    void privacyPasswordEdited() override;
    void applicationActivityChanged(bool active);

private:
    void attemptAnswered(std::uint64_t attempt, bool passwordWasEmpty,
                         const KavoDeviceOwnerAuthenticator::Answer& answer);

    std::shared_ptr<KavoDeviceOwnerAuthenticator> ownerAuthenticator_;
    VornAppLogger& logger_;
    const Published<VornLanguage>& language_;
    OwnedPublished<std::optional<KavoPrivacyUnlockProblem>, KavoPrivacyLockModel> unlockProblem_;
    // Attempts run side by side; only the newest one's failure is shown.
    std::uint64_t newestAttempt_ = 0;
    std::uint64_t attemptsBeforeThisLock_ = 0;
    std::uint64_t attemptsBeforeTyping_ = 0;
    // The check's answer holds this weakly, so it does nothing once the model is gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
