#pragma once

#include "app/ViewModels/KavoPresentationModel.hpp"
#include "app/ViewModels/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/KavoSettingsCommands.hpp"
#include "app/ViewModels/KavoWindowPanelActions.hpp"

namespace vorn {

// The compact rail (kept in the settings) and the privacy lock, which closes what would take input
// above it.
class KavoWindowPanelCommands final : public KavoWindowPanelActions {
public:
    struct Parts {
        KavoPresentationModel& presentation;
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
