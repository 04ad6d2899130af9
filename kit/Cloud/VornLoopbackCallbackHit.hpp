#pragma once

#include <string>

namespace vorn {

// The browser's callback to the sign-in's loopback port: the authorization code, and the
// browser's connection, kept open for the final page.
struct VornLoopbackCallbackHit {
    std::string code;
    int clientFD = -1;
};

}  // namespace vorn
