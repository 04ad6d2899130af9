#pragma once

#include "app/ViewModels/Contracts/KavoWindowPanelActions.hpp"
#include "app/ViewModels/Models/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/Rules/KavoPresentationCommands.hpp"
#include "app/ViewModels/Rules/KavoSettingsCommands.hpp"

namespace vorn {

// The compact rail (kept in the settings) and the privacy lock, which closes what would take input
// above it.
class KavoWindowPanelCommands final : public KavoWindowPanelActions {
public:
    struct Parts {
        KavoPresentationCommands& presentation;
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
