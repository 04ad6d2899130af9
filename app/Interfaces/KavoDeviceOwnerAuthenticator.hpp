#pragma once

#include "app/Interfaces/KavoOwnerPassword.hpp"

#include <functional>
#include <string>

namespace vorn {

// The system's check that the person at the computer is its owner, answered for one password.
class KavoDeviceOwnerAuthenticator {
public:
    enum class Verdict {
        accepted,
        // The system checked the password and it was not the owner's.
        rejected,
        // The system could not check it at all: no owner account, a stack that is missing or cannot
        // read the password database, or an account that takes no more attempts.
        uncheckable,
    };
    struct Answer {
        Verdict verdict = Verdict::uncheckable;
        // The system's own words on why, for the log; never the password.
        std::string reason;
    };
    // Called exactly once, on the main loop.
    using Completion = std::function<void(Answer answer)>;
    virtual ~KavoDeviceOwnerAuthenticator() = default;
    // Returns at once; every call is an independent attempt.
    virtual void evaluate(KavoOwnerPassword password, Completion completion) = 0;
};

}  // namespace vorn
