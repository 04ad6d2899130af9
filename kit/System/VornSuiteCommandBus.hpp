#pragma once

#include <functional>

#include "kit/System/VornSuiteApp.hpp"
#include "kit/System/VornSuiteBusSignal.hpp"

namespace vorn {

// The receiving side of the suite bus.
class VornSuiteCommandBus {
public:
    // Calls `handler` on the main context after every data-changed post for `app`, from any
    // process; keep the observation as long as the handler should run.
    [[nodiscard]] static VornSuiteBusSignal::Observation observeDataChanged(VornSuiteApp app,
                                                                            std::function<void()> handler);
};

}  // namespace vorn
