#pragma once

#include "kit/System/BackgroundWorkError.hpp"

#include <tl/expected.hpp>

#include <functional>

namespace vorn {

// Whether the sibling agent browser answers its loopback health check, or why it could not be
// asked. Main thread; the completion runs once, on the main loop.
class KavoAgentBrowserHealth {
public:
    using Answer = tl::expected<bool, BackgroundWorkError>;

    virtual ~KavoAgentBrowserHealth() = default;
    virtual void checkHealth(std::function<void(Answer running)> completion) = 0;
};

}  // namespace vorn
