#pragma once

#include "app/Interfaces/KavoOwnerPassword.hpp"

#include <functional>

namespace vorn {

// The system's check that the person at the computer is its owner, answered for one password.
class KavoDeviceOwnerAuthenticator {
public:
    // Called exactly once, on the main loop; false for a wrong password and for any error.
    using Completion = std::function<void(bool authenticated)>;
    virtual ~KavoDeviceOwnerAuthenticator() = default;
    // Returns at once; every call is an independent attempt.
    virtual void evaluate(KavoOwnerPassword password, Completion completion) = 0;
};

}  // namespace vorn
