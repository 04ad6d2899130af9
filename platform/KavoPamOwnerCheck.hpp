#pragma once

#include "app/Interfaces/KavoDeviceOwnerAuthenticator.hpp"

#include <string>

namespace vorn {

// Checks the password of the user running the program through PAM, in the calling thread. The
// service's own stack is used when the system has one for it; otherwise PAM itself falls back to
// the default stack ("other"). A module may block for as long as it likes (a failure delay, a
// fingerprint reader, a slow network), so only the owner check program calls this, in a process
// the application can kill.
class KavoPamOwnerCheck {
public:
    static KavoDeviceOwnerAuthenticator::Answer check(const std::string& serviceName,
                                                      const KavoOwnerPassword& password);
};

}  // namespace vorn
