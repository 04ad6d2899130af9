#pragma once

#include "app/ViewModels/Contracts/KavoWindowPanelActions.hpp"
#include "app/ViewModels/Models/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/Rules/KavoSettingsCommands.hpp"

namespace vorn {

// The compact rail (kept in the settings) and the privacy lock; what is open over the window closes as
// the presentation rules follow the lock.
class KavoWindowPanelCommands final : public KavoWindowPanelActions {
public:
    struct Parts {
        KavoPrivacyLockModel& privacyLock;
        // The compact rail is kept in the settings.
        KavoSettingsCommands& settingsCommands;
    };

    explicit KavoWindowPanelCommands(Parts parts);

    void toggleCompactSidebar() override;
    void lockPrivacy() override;

private:
    Parts parts_;
};

}  // namespace vorn
