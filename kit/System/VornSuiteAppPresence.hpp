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
    // The program its desktop entry starts, as written there (absolute or a bare name).
    static std::optional<std::filesystem::path> installedProgram(VornSuiteApp app);

    // Its bundle identifier owned on the session bus (any letter case), or a process of this user
    // named like its raw value (any letter case).
    static bool isRunning(VornSuiteApp app);

    // Activates the app that owns its name on the bus, else starts its desktop entry (a running
    // unique instance takes that as activation); false when neither was possible.
    static bool launch(VornSuiteApp app);
    // Starts the installed app; true when the start was handed to the system (its outcome is not
    // awaited). A desktop has no way to start an app without showing it, so there is no flag
    // for that.
    static bool start(VornSuiteApp app);
};

}  // namespace vorn
