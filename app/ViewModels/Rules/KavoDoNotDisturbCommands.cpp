#include "app/ViewModels/Rules/KavoDoNotDisturbCommands.hpp"

#include <algorithm>

#include "app/ViewModels/Models/KavoSnoozeEndFormatter.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

constexpr int minimumSnoozeMinutes = 5;
constexpr int maximumSnoozeMinutes = 720;

}  // namespace

KavoDoNotDisturbCommands::KavoDoNotDisturbCommands(Parts parts)
    : settings_(parts.settings),
      settingsCommands_(parts.settingsCommands),
      banners_(parts.banners),
      clock_(parts.clock),
      scheduler_(parts.scheduler) {}

void KavoDoNotDisturbCommands::setSwitch(bool on) {
    settingsCommands_.updateSettings([on](KavoSettings& s) { s.doNotDisturb = on; });
}

void KavoDoNotDisturbCommands::toggleDoNotDisturb(std::optional<bool> enabled) {
    dropSnooze();
    const bool on = enabled.value_or(!settings_.settings.get().doNotDisturb);
    setSwitch(on);
    if (on)
        banners_.showToast(toastWords("Do Not Disturb ON — alerts silenced", "Rahatsız Etme AÇIK — bildirimler sessiz"),
                           "bell.slash.fill");
    else
        banners_.showToast(toastWords("Do Not Disturb OFF", "Rahatsız Etme KAPALI"), "bell.fill");
}

void KavoDoNotDisturbCommands::snoozeDoNotDisturb(int requestedMinutes) {
    const int minutes = std::clamp(requestedMinutes, minimumSnoozeMinutes, maximumSnoozeMinutes);
    snoozeTask_.cancel();
    const std::chrono::minutes span(minutes);
    dndSnoozeUntil_.set(clock_.now() + span);
    setSwitch(true);
    const auto until = *dndSnoozeUntil_.get();
    // Drawn again in each language the toast is shown in, its time and count in that language's digits.
    banners_.showToast(
        [until, minutes](VornLanguage language) {
            const std::string count = VornNumberFormat::of(language).integer(minutes);
            const std::string end = KavoSnoozeEndFormatter::format(until, language);
            return vornText("Do Not Disturb until " + end + " (" + count + " min)",
                            end + " saatine kadar Rahatsız Etme açık (" + count + " dk)", language);
        },
        "moon.stars.fill");
    snoozeTask_ = scheduler_.after(span, [this] {
        dndSnoozeUntil_.set(std::nullopt);
        snoozeTask_ = TimerHandle();
        if (!settings_.settings.get().doNotDisturb) return;
        setSwitch(false);
        banners_.showToast(
            toastWords("Focus snooze ended — notifications restored", "Odak süresi doldu — bildirimler yeniden açık"),
            "bell.badge.fill");
    });
}

void KavoDoNotDisturbCommands::dropSnooze() {
    snoozeTask_.cancel();
    dndSnoozeUntil_.set(std::nullopt);
}

std::optional<std::string> KavoDoNotDisturbCommands::dndSnoozeEndTimeFormatted() const {
    const auto& until = dndSnoozeUntil_.get();
    if (!until || *until <= clock_.now()) return std::nullopt;
    return KavoSnoozeEndFormatter::format(*until, settings_.language.get());
}

}  // namespace vorn
