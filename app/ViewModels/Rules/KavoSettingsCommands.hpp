#pragma once

#include "app/Interfaces/KavoControlAPIServerControl.hpp"
#include "app/ViewModels/Contracts/KavoRightPanelControl.hpp"
#include "app/ViewModels/Contracts/KavoSettingsActions.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoMCPAgentRegistration.hpp"
#include "app/ViewModels/Models/KavoMadeAtFirstUse.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"

#include <functional>
#include <memory>

namespace vorn {

// Changing the settings for the user, the one way they change for the user (the model lets nothing else
// change them): the record, the language, the login item, the agents' registration, and the right
// drawer the other rules keep in the settings. What a change switches beyond the record (the dock icon,
// the tray item, the hot key, the Control API) follows the record by itself, whoever wrote it.
class KavoSettingsCommands final : public KavoSettingsActions, public KavoRightPanelControl {
public:
    struct Parts {
        KavoSettingsModel& settings;
        KavoBannersModel& banners;
        const KavoMCPAgentRegistration& mcpRegistration;
        // Made at its first use.
        KavoMadeAtFirstUse<KavoControlAPIServerControl>& controlAPIServer;
    };

    explicit KavoSettingsCommands(Parts parts);

    void updateSettings(const std::function<void(KavoSettings&)>& change) override;
    // What the other rules keep in the settings for the user.
    // The service the next start selects.
    void rememberSelectedService(const VornUUID& serviceID);
    // The right drawer and its panel.
    void showRightPanel(KavoRightPanelMode mode) override;
    void toggleRightPanel(KavoRightPanelMode mode) override;
    void setLanguage(const VornLanguageSelection& language) override { parts_.settings.setLanguage(language); }
    void setLanguage(VornLanguage language) { setLanguage(VornLanguageSelection::explicitLanguage(language)); }
    void setLaunchAtLogin(bool enabled) override;
    KavoControlAPIServerControl& controlAPIServer() override { return parts_.controlAPIServer.get(); }
    void registerMCPAgents() override;

private:
    Parts parts_;
    // The registration's answer holds this weakly, so it does nothing once the commands are gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
