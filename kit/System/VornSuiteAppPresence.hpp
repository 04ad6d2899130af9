#pragma once

#include <filesystem>
#include <optional>

#include "kit/System/VornSuiteApp.hpp"

namespace vorn {

// Where a suite app is installed, whether it runs, and bringing it forward. On Linux an app is
// installed when its desktop entry "<bundle identifier>.desktop" is in the XDG application folders.
class VornSuiteAppPresence {
public:
    static std::optional<std::filesystem::path> installedURL(VornSuiteApp app);
    static bool isInstalled(VornSuiteApp app) { return installedURL(app).has_value(); }

    // Its bundle identifier owned on the session bus (any letter case), or a process of this user
    // named like its raw value (any letter case).
    static bool isRunning(VornSuiteApp app);

    // Activates the app that owns its name on the bus, else starts its desktop entry (a running
    // unique instance takes that as activation); false when neither was possible.
    static bool launch(VornSuiteApp app);
};

}  // namespace vorn
