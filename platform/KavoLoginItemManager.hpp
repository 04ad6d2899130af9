#pragma once

#include "app/Interfaces/KavoLoginItemControl.hpp"
#include "kit/System/VornLaunchAtLogin.hpp"

namespace vorn {

class VornAppLogger;

// VornKavo's autostart entry, named by the application's ID, starting the program this process
// runs from. A change is logged with its reason when it fails; the caller tells the user.
class KavoLoginItemManager final : public KavoLoginItemControl {
public:
    explicit KavoLoginItemManager(VornAppLogger& logger);

    bool exists() const override;
    bool setEnabled(bool enabled) override;

private:
    VornLaunchAtLogin launchAtLogin_;
    VornAppLogger& logger_;
};

}  // namespace vorn
