#pragma once

#include <string>

#include "kit/System/VornSuiteApp.hpp"

namespace vorn {

// What a command-line program of the suite tells its application.
class VornSuiteCLIBridge {
public:
    // "com.quillmere.suite.datachanged." + the app's lower-cased raw value.
    static std::string dataChangedNotificationName(VornSuiteApp app);

    // Tells every listener that the app's stored data changed on disk; silent without a bus.
    static void postDataChanged(VornSuiteApp app);
};

}  // namespace vorn
