#pragma once

#include "app/Interfaces/KavoControlAPIServerControl.hpp"
#include "app/ViewModels/KavoBannersModel.hpp"
#include "app/ViewModels/KavoMCPAgentRegistration.hpp"
#include "app/ViewModels/KavoRightPanelControl.hpp"
#include "app/ViewModels/KavoSettingsActions.hpp"
#include "app/ViewModels/KavoSettingsModel.hpp"
#include "app/ViewModels/KavoWorkspaceApplicationReports.hpp"

#include <functional>
#include <memory>

namespace vorn {

// Changing the settings for the user, the one way they change for the user (the model lets nothing else
// change them), with what a change switches beyond the record (the dock icon, the tray item, the hot
// key and the Control API), the language, the login item, the agents' registration, and the right
// drawer the other rules keep in the settings.
class KavoSettingsCommands final : public KavoSettingsActions, public KavoRightPanelControl {
public:
    struct Parts {
        KavoSettingsModel& settings;
        KavoBannersModel& banners;
        const KavoMCPAgentRegistration& mcpRegistration;
        // Made at its first use.
        std::function<KavoControlAPIServerControl&()> controlAPIServer;
        const KavoWorkspaceApplicationReports& reports;
    };

    explicit KavoSettingsCommands(Parts parts);

    void updateSettings(const std::function<void(KavoSettings&)>& change) override;
    // What the other rules keep in the settings for the user. None of these fields switches anything
    // beyond the record, so each is saved without the side effects of updateSettings.
    // The service the next start selects.
    void rememberSelectedService(const VornUUID& serviceID);
    // The right drawer and its panel.
    void showRightPanel(KavoRightPanelMode mode) override;
    void toggleRightPanel(KavoRightPanelMode mode) override;
    void setLanguage(const VornLanguageSelection& language) override { parts_.settings.setLanguage(language); }
    void setLanguage(VornLanguage language) { setLanguage(VornLanguageSelection::explicitLanguage(language)); }
    void setLaunchAtLogin(bool enabled) override;
    KavoControlAPIServerControl& controlAPIServer() override { return parts_.controlAPIServer(); }
    void registerMCPAgents() override;

    // The port the settings name for the Control API.
    int controlAPIPort() const;

private:
    // Fires the side effects of a settings change that updateSettings promises.
    void applySideEffects(const KavoSettings& before);

    Parts parts_;
    // The registration's answer holds this weakly, so it does nothing once the commands are gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
