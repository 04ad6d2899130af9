#include "kit/System/VornSuiteCommandBus.hpp"

#include "kit/System/VornSuiteCLIBridge.hpp"

namespace vorn {

VornSuiteBusSignal::Observation VornSuiteCommandBus::observeDataChanged(VornSuiteApp app,
                                                                        std::function<void()> handler) {
    return VornSuiteBusSignal::observe(VornSuiteCLIBridge::dataChangedNotificationName(app), std::move(handler));
}

}  // namespace vorn
