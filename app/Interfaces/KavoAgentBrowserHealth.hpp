#pragma once

#include <functional>

namespace vorn {

// Whether the sibling agent browser answers its loopback health check. Main thread; the
// completion runs once, on the main loop.
class KavoAgentBrowserHealth {
public:
    virtual ~KavoAgentBrowserHealth() = default;
    virtual void checkHealth(std::function<void(bool running)> completion) = 0;
};

}  // namespace vorn
