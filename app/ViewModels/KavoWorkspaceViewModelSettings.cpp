// Toasts and the human-attention banner, settings changes and the language.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

namespace vorn {

void KavoWorkspaceViewModel::showToast(KavoToastText text, const std::string& symbol, bool isWarning,
                                       KavoToastText actionTitle,
                                       const std::optional<std::filesystem::path>& revealFileURL) {
    banners_.showToast(std::move(text), symbol, isWarning, std::move(actionTitle), revealFileURL);
}

void KavoWorkspaceViewModel::dismissToast() { banners_.dismissToast(); }

void KavoWorkspaceViewModel::requestHumanAttention(const std::string& serviceName, const std::string& reason,
                                                   const std::string& sourceAgent) {
    banners_.requestHumanAttention(serviceName, reason, sourceAgent);
}

void KavoWorkspaceViewModel::dismissHumanAttentionBanner() { banners_.dismissHumanAttentionBanner(); }

// The change returns the settings as they were before it, and the side effects come from comparing
// those with the current ones. Code that calls settings_.change directly skips this step.
void KavoWorkspaceViewModel::updateSettings(const std::function<void(KavoSettings&)>& change) {
    applySettingsSideEffects(settings_.change(change));
}

// Must run after the change is stored, since the new values are read from settings_. Each listener
// hears only of a preference that really differs, so flipping the sidebar, say, leaves the dock
// icon, hotkey and control server alone.
void KavoWorkspaceViewModel::applySettingsSideEffects(const KavoSettings& before) {
    const KavoSettings& after = settings_.settings.get();
    if (after.hideDockIcon != before.hideDockIcon && reports_.onActivationPolicyChanged)
        reports_.onActivationPolicyChanged(after.hideDockIcon);
    if (after.showMenuBarIcon != before.showMenuBarIcon && reports_.onMenuBarVisibilityChanged)
        reports_.onMenuBarVisibilityChanged(after.showMenuBarIcon);
    if (after.globalHotkeyEnabled != before.globalHotkeyEnabled && reports_.onGlobalHotkeyPreferenceChanged)
        reports_.onGlobalHotkeyPreferenceChanged(after.globalHotkeyEnabled);
    if (after.aiAgentControlAPIEnabled != before.aiAgentControlAPIEnabled ||
        after.aiAgentControlAPIPort != before.aiAgentControlAPIPort) {
        // A new port alone also leads here, so start has to accept a call while the server is
        // already running. With the API disabled, a changed port just calls stop.
        if (after.aiAgentControlAPIEnabled)
            controlAPIServer().start(controlAPIPort());
        else
            controlAPIServer().stop();
    }
    // Not tied to a particular field, because several settings, such as Do Not Disturb and
    // coloured badges, go into the badge plan.
    badges_.sync();
}

// Success is silent; a toast appears only when the login item could not be changed.
void KavoWorkspaceViewModel::setLaunchAtLogin(bool enabled) {
    if (!settings_.setLaunchAtLogin(enabled))
        showToast(toastWords("Could not update autostart login item.", "Açılış öğesi güncellenemedi."),
                  "exclamationmark.triangle.fill", true);
}

void KavoWorkspaceViewModel::setLanguage(const VornLanguageSelection& language) { settings_.setLanguage(language); }

void KavoWorkspaceViewModel::trayHostAvailabilityChanged(bool available) {
    settings_.trayHostAvailabilityChanged(available);
}

void KavoWorkspaceViewModel::registerMCPAgents() {
    mcpRegistration_.registerAgents(
        [this, alive = std::weak_ptr<const bool>(lifetime_)](auto outcome, const std::string& command) {
            // The outcome may come after the view model is gone. This test has to stay first,
            // because the lines below use its members.
            if (alive.expired()) return;
            const auto toast = KavoMCPAgentRegistration::toast(outcome, command, settings_.language.get());
            // The text is given as a function of the language, so it can be worded again if the
            // language changes while the toast waits or shows. Symbol and warning flag are fixed
            // from the first wording.
            showToast(
                [outcome, command](VornLanguage language) {
                    return KavoMCPAgentRegistration::toast(outcome, command, language).text;
                },
                toast.symbol, toast.isWarning);
        });
}

void KavoWorkspaceViewModel::toggleCompactSidebar() {
    // Goes through updateSettings, so the side effects run as well, unlike toggleRightPanel, which
    // changes the settings directly.
    updateSettings([](KavoSettings& s) { s.compactSidebar = !s.compactSidebar; });
}

void KavoWorkspaceViewModel::toggleFeedDrawer() {
    updateSettings([](KavoSettings& s) { s.showUnifiedFeedDrawer = !s.showUnifiedFeedDrawer; });
}

void KavoWorkspaceViewModel::showAIChatPanel() {
    updateSettings([](KavoSettings& s) {
        s.rightPanelMode = KavoRightPanelMode::aiChat;
        s.showUnifiedFeedDrawer = true;
    });
}

void KavoWorkspaceViewModel::showAISettings() { presentation_.showAISettings(); }

void KavoWorkspaceViewModel::toggleAIChatPanel() { toggleRightPanel(KavoRightPanelMode::aiChat); }

void KavoWorkspaceViewModel::toggleFeedPanel() { toggleRightPanel(KavoRightPanelMode::feed); }

// Pressing the button of the panel that is open closes it; pressing the other one switches. With
// the feed open, aiChat changes the mode and keeps the drawer open, and a second aiChat closes it.
void KavoWorkspaceViewModel::toggleRightPanel(KavoRightPanelMode mode) {
    settings_.change([mode](KavoSettings& s) {
        if (s.showUnifiedFeedDrawer && s.rightPanelMode == mode) {
            s.showUnifiedFeedDrawer = false;
            return;
        }
        // Reached when the drawer is closed or shows another mode. Both fields are set in one
        // change, so nobody sees the drawer open with the old mode.
        s.rightPanelMode = mode;
        s.showUnifiedFeedDrawer = true;
    });
}

// Unlike toggleRightPanel, this does not close anything: calling it twice with the same mode
// leaves the panel open.
void KavoWorkspaceViewModel::showRightPanel(KavoRightPanelMode mode) {
    settings_.change([mode](KavoSettings& s) {
        s.rightPanelMode = mode;
        s.showUnifiedFeedDrawer = true;
    });
}

}  // namespace vorn
