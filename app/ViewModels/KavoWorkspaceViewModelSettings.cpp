// Toasts and the human-attention banner, settings changes, and do-not-disturb with its snooze.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "app/ViewModels/KavoSnoozeEndFormatter.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>
#include <chrono>

namespace vorn {
namespace {

constexpr std::chrono::seconds toastDuration{4};
constexpr int minimumSnoozeMinutes = 5;
constexpr int maximumSnoozeMinutes = 720;

}  // namespace

void KavoWorkspaceViewModel::showToast(const std::string& message, const std::string& symbol, bool isWarning,
                                       const std::optional<std::string>& actionTitle,
                                       const std::optional<std::filesystem::path>& revealFileURL) {
    toastTask_.cancel();
    toast.set(KavoToastMessage{VornUUID::random(), message, symbol, isWarning, actionTitle, revealFileURL});
    toastTask_ = scheduler_.after(toastDuration, [this] { toast.set(std::nullopt); });
}

void KavoWorkspaceViewModel::requestHumanAttention(const std::string& serviceName, const std::string& reason,
                                                   const std::string& sourceAgent) {
    const std::string trimmed(UnicodeText::trimmed(reason));
    if (trimmed.empty()) return;
    humanAttentionBanner.set(
        KavoHumanAttentionBanner{VornUUID::random(), serviceName, trimmed, sourceAgent, clock_.now()});
}

void KavoWorkspaceViewModel::updateSettings(const std::function<void(KavoSettings&)>& change) {
    const KavoSettings before = settings.get();
    settings.modify(change);
    persistSettings();
    const KavoSettings& after = settings.get();
    if (after.hideDockIcon != before.hideDockIcon && onActivationPolicyChanged)
        onActivationPolicyChanged(after.hideDockIcon);
    if (after.showMenuBarIcon != before.showMenuBarIcon && onMenuBarVisibilityChanged)
        onMenuBarVisibilityChanged(after.showMenuBarIcon);
    if (after.globalHotkeyEnabled != before.globalHotkeyEnabled && onGlobalHotkeyPreferenceChanged)
        onGlobalHotkeyPreferenceChanged(after.globalHotkeyEnabled);
    if (after.aiAgentControlAPIEnabled != before.aiAgentControlAPIEnabled ||
        after.aiAgentControlAPIPort != before.aiAgentControlAPIPort) {
        if (after.aiAgentControlAPIEnabled)
            controlAPIServer().start(controlAPIPort());
        else
            controlAPIServer().stop();
    }
    syncBadgeSummaries();
}

void KavoWorkspaceViewModel::persistSettings() { store_->saveSettings(settings.get()); }

void KavoWorkspaceViewModel::setLaunchAtLogin(bool enabled) {
    const bool succeeded = loginItem_ && loginItem_->setEnabled(enabled);
    launchAtLogin.set(loginItem_ && loginItem_->exists());
    if (!succeeded)
        showToast(localizedText("Could not update autostart login item.", "Açılış öğesi güncellenemedi."),
                  "exclamationmark.triangle.fill", true);
}

void KavoWorkspaceViewModel::toggleAIChatPanel() {
    const auto& current = settings.get();
    if (current.showUnifiedFeedDrawer && current.rightPanelMode == KavoRightPanelMode::aiChat) {
        settings.modify([](KavoSettings& s) { s.showUnifiedFeedDrawer = false; });
    } else {
        settings.modify([](KavoSettings& s) { s.rightPanelMode = KavoRightPanelMode::aiChat; });
        settings.modify([](KavoSettings& s) { s.showUnifiedFeedDrawer = true; });
    }
    persistSettings();
}

void KavoWorkspaceViewModel::toggleDoNotDisturb(std::optional<bool> enabled) {
    dndSnoozeTask_.cancel();
    dndSnoozeUntil.set(std::nullopt);
    const bool on = enabled.value_or(!settings.get().doNotDisturb);
    settings.modify([on](KavoSettings& s) { s.doNotDisturb = on; });
    persistSettings();
    syncBadgeSummaries();
    if (on)
        showToast(localizedText("Do Not Disturb ON — alerts silenced", "Rahatsız Etme AÇIK — bildirimler sessiz"),
                  "bell.slash.fill");
    else
        showToast(localizedText("Do Not Disturb OFF", "Rahatsız Etme KAPALI"), "bell.fill");
}

void KavoWorkspaceViewModel::snoozeDoNotDisturb(int requestedMinutes) {
    const int minutes = std::clamp(requestedMinutes, minimumSnoozeMinutes, maximumSnoozeMinutes);
    dndSnoozeTask_.cancel();
    const std::chrono::minutes span(minutes);
    dndSnoozeUntil.set(clock_.now() + span);
    settings.modify([](KavoSettings& s) { s.doNotDisturb = true; });
    persistSettings();
    syncBadgeSummaries();
    const std::string count = std::to_string(minutes);
    const std::string end = dndSnoozeEndTimeFormatted().value_or(count + "m");
    showToast(localizedText("Do Not Disturb until " + end + " (" + count + " min)",
                            end + " saatine kadar Rahatsız Etme açık (" + count + " dk)"),
              "moon.stars.fill");
    // Measured on the monotonic clock, so a changed wall clock neither shortens nor stretches it.
    dndSnoozeTask_ = scheduler_.after(span, [this] {
        dndSnoozeUntil.set(std::nullopt);
        dndSnoozeTask_ = TimerHandle();
        if (!settings.get().doNotDisturb) return;
        settings.modify([](KavoSettings& s) { s.doNotDisturb = false; });
        persistSettings();
        syncBadgeSummaries();
        showToast(localizedText("Focus snooze ended — notifications restored",
                                "Odak süresi doldu — bildirimler yeniden açık"),
                  "bell.badge.fill");
    });
}

std::optional<std::string> KavoWorkspaceViewModel::dndSnoozeEndTimeFormatted() const {
    const auto& until = dndSnoozeUntil.get();
    if (!until || *until <= clock_.now()) return std::nullopt;
    return KavoSnoozeEndFormatter::format(*until, language.get().locale());
}

}  // namespace vorn
