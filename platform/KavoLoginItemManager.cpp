/*
 * Turns the application's autostart entry on or off and reports whether it is on, through one
 * launch-at-login object set up at construction.
 */
#include "platform/KavoLoginItemManager.hpp"

#include "core/Services/KavoApplicationID.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {

KavoLoginItemManager::KavoLoginItemManager(VornAppLogger& logger)
    : launchAtLogin_(VornAutostartEntry{kavoApplicationID, "VornKavo",
                                        VornLaunchAtLogin::runningExecutable("vornkavo-app"), kavoApplicationID}),
      logger_(logger) {}

bool KavoLoginItemManager::exists() const { return launchAtLogin_.isEnabled(); }

// False means the change failed; the reason goes only to the log, as a warning.
bool KavoLoginItemManager::setEnabled(bool enabled) {
    const auto result = launchAtLogin_.setEnabled(enabled);
    if (!result) logger_.warn("Launch at login not changed: " + result.error().message, "lifecycle");
    return result.has_value();
}

}  // namespace vorn
