#include "kit/System/VornSuiteCLIBridge.hpp"

#include "kit/System/VornSuiteBusSignal.hpp"

namespace vorn {

std::string VornSuiteCLIBridge::dataChangedNotificationName(VornSuiteApp app) {
    return "com.quillmere.suite.datachanged." + busStem(app);
}

void VornSuiteCLIBridge::postDataChanged(VornSuiteApp app) {
    VornSuiteBusSignal::post(dataChangedNotificationName(app));
}

}  // namespace vorn
