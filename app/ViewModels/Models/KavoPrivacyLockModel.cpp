#include "app/ViewModels/Models/KavoPrivacyLockModel.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {
namespace {

constexpr const char* logCategory = "privacy-lock";

}  // namespace

KavoPrivacyLockModel::KavoPrivacyLockModel(Parts parts)
    : ownerAuthenticator_(std::move(parts.ownerAuthenticator)), logger_(parts.logger), language_(parts.language) {}

std::string KavoPrivacyLockModel::privacyUnlockReason() const {
    return vornText("Unlock VornKavo to view your conversations",
                    "Sohbetlerinizi görüntülemek için VornKavo kilidini açın", language_.get());
}

void KavoPrivacyLockModel::lock() {
    if (!isPrivacyLocked.get()) attemptsBeforeThisLock_ = newestAttempt_;
    isPrivacyLocked.set(true);
    unlockProblem_.set(std::nullopt);
}

void KavoPrivacyLockModel::unlockPrivacyWithBiometrics(KavoOwnerPassword password) {
    if (!ownerAuthenticator_) return;
    const auto attempt = ++newestAttempt_;
    const bool passwordWasEmpty = password.view().empty();
    // An empty field is told at once rather than after the delay PAM adds to a refusal, which left the
    // screen blank for seconds; it is checked all the same, since an account may have no password.
    unlockProblem_.set(passwordWasEmpty ? std::optional(KavoPrivacyUnlockProblem::noPasswordTyped) : std::nullopt);
    ownerAuthenticator_->evaluate(std::move(password),
                                  [this, weak = std::weak_ptr(lifetime_), attempt,
                                   passwordWasEmpty](const KavoDeviceOwnerAuthenticator::Answer& answer) {
                                      if (weak.lock()) attemptAnswered(attempt, passwordWasEmpty, answer);
                                  });
}

void KavoPrivacyLockModel::privacyPasswordEdited() {
    attemptsBeforeTyping_ = newestAttempt_;
    unlockProblem_.set(std::nullopt);
}

void KavoPrivacyLockModel::attemptAnswered(std::uint64_t attempt, bool passwordWasEmpty,
                                           const KavoDeviceOwnerAuthenticator::Answer& answer) {
    using Verdict = KavoDeviceOwnerAuthenticator::Verdict;
    if (answer.verdict == Verdict::accepted) {
        // A password typed before this lock was engaged does not lift it.
        if (attempt <= attemptsBeforeThisLock_) return;
        isPrivacyLocked.set(false);
        unlockProblem_.set(std::nullopt);
        return;
    }
    KavoPrivacyUnlockProblem problem = KavoPrivacyUnlockProblem::passwordCannotBeChecked;
    if (answer.verdict == Verdict::uncheckable) {
        logger_.error("The login password cannot be checked: " + answer.reason, logCategory);
    } else if (passwordWasEmpty) {
        // Refused while empty: the account has a password, and none was typed.
        problem = KavoPrivacyUnlockProblem::noPasswordTyped;
        logger_.info("Unlock refused: no password was typed", logCategory);
    } else {
        problem = KavoPrivacyUnlockProblem::wrongPassword;
        logger_.warn("Unlock refused: wrong password", logCategory);
    }
    // A late answer to an older attempt, one the owner has typed over, or one that comes after the lock was
    // lifted says nothing.
    if (attempt == newestAttempt_ && attempt > attemptsBeforeTyping_ && isPrivacyLocked.get())
        unlockProblem_.set(problem);
}

void KavoPrivacyLockModel::applicationActivityChanged(bool active) { isAppInactive.set(!active); }

}  // namespace vorn
