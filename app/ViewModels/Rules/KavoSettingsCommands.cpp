/*
 * Passes the user's changes on to the settings model, mostly as small functions that edit the
 * record in place. Setting the login item can fail, and the user is then told by a toast.
 * Registering the agents answers through a callback, which also ends in a toast.
 */
#include "app/ViewModels/Rules/KavoSettingsCommands.hpp"

namespace vorn {

KavoSettingsCommands::KavoSettingsCommands(Parts parts) : parts_(std::move(parts)) {}

void KavoSettingsCommands::updateSettings(const std::function<void(KavoSettings&)>& change) {
    parts_.settings.change(change);
}

void KavoSettingsCommands::rememberSelectedService(const VornUUID& serviceID) {
    parts_.settings.change([&](KavoSettings& s) { s.lastSelectedServiceID = serviceID; });
}

void KavoSettingsCommands::showRightPanel(KavoRightPanelMode mode) {
    parts_.settings.change([mode](KavoSettings& s) {
        s.rightPanelMode = mode;
        s.showUnifiedFeedDrawer = true;
    });
}

// With the drawer open on a panel, asking for that panel again closes it and keeps its mode;
// asking for another switches panels and leaves the drawer open.
void KavoSettingsCommands::toggleRightPanel(KavoRightPanelMode mode) {
    parts_.settings.change([mode](KavoSettings& s) {
        if (s.showUnifiedFeedDrawer && s.rightPanelMode == mode) {
            s.showUnifiedFeedDrawer = false;
            return;
        }
        s.rightPanelMode = mode;
        s.showUnifiedFeedDrawer = true;
    });
}

void KavoSettingsCommands::setLaunchAtLogin(bool enabled) {
    if (!parts_.settings.setLaunchAtLogin(enabled))
        parts_.banners.showToast(toastWords("Could not update autostart login item.", "Açılış öğesi güncellenemedi."),
                                 "exclamationmark.triangle.fill", true);
}

void KavoSettingsCommands::registerMCPAgents() {
    parts_.mcpRegistration.registerAgents(
        [this, alive = std::weak_ptr<const bool>(lifetime_)](auto outcome, const std::string& command) {
            // Comes before any use of this, which may be gone when the answer arrives.
            if (alive.expired()) return;
            const auto toast = KavoMCPAgentRegistration::toast(outcome, command, parts_.settings.language.get());
            // The text is built per language on demand, while the symbol and the warning flag are
            // taken once, from the toast above.
            parts_.banners.showToast(
                [outcome, command](VornLanguage language) {
                    return KavoMCPAgentRegistration::toast(outcome, command, language).text;
                },
                toast.symbol, toast.isWarning);
        });
}

}  // namespace vorn
