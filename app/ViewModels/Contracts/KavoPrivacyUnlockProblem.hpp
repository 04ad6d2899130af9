#pragma once

namespace vorn {

// Why the last attempt to lift the privacy lock failed, as the lock card tells the user.
enum class KavoPrivacyUnlockProblem {
    noPasswordTyped,
    wrongPassword,
    // The system cannot check the password at all; typing it again will not help.
    passwordCannotBeChecked,
};

}  // namespace vorn
