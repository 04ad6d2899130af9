#pragma once

#include "app/Interfaces/KavoDeviceOwnerAuthenticator.hpp"

#include <string>

namespace vorn {

// Checks the password of the user running the program through PAM. The service's own stack is
// used when the system has one for it; otherwise PAM itself falls back to the default stack
// ("other"). PAM may block (a helper program, a failure delay), so each check runs on a background
// worker and the answer is posted to the main loop; the failure delay is waited out there so that
// quitting can cut it short.
class KavoPamOwnerAuthenticator final : public KavoDeviceOwnerAuthenticator {
public:
    explicit KavoPamOwnerAuthenticator(std::string serviceName = "vornkavo");

    void evaluate(KavoOwnerPassword password, Completion completion) override;

private:
    std::string serviceName_;
};

}  // namespace vorn
