#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "app/ViewModels/Contracts/KavoDoNotDisturbControl.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "app/ViewModels/Rules/KavoSettingsCommands.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// Do-not-disturb and its timed snooze. The switch itself lives in the settings; the snooze's end is
// published here, and its timer runs on the monotonic clock so a changed wall clock does not move it.
class KavoDoNotDisturbCommands final : public KavoDoNotDisturbControl {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    struct Parts {
        const KavoSettingsModel& settings;
        // The switch changes through the settings' commands, their one writer.
        KavoSettingsCommands& settingsCommands;
        KavoBannersModel& banners;
        const Clock& clock;
        Scheduler& scheduler;
    };

    explicit KavoDoNotDisturbCommands(Parts parts);

    const Published<std::optional<TimePoint>>& dndSnoozeUntil() const override { return dndSnoozeUntil_; }

    // Without a value, flips the switch. Ends a running snooze either way.
    void toggleDoNotDisturb(std::optional<bool> enabled) override;
    // 5 to 720 minutes; switches do-not-disturb on until then.
    void snoozeDoNotDisturb(int minutes) override;
    // At shut-down: the snooze ends without touching the switch.
    void dropSnooze();
    // "HH:mm" while a snooze runs.
    std::optional<std::string> dndSnoozeEndTimeFormatted() const override;

private:
    void setSwitch(bool on);

    const KavoSettingsModel& settings_;
    KavoSettingsCommands& settingsCommands_;
    KavoBannersModel& banners_;
    const Clock& clock_;
    Scheduler& scheduler_;
    OwnedPublished<std::optional<TimePoint>, KavoDoNotDisturbCommands> dndSnoozeUntil_;
    TimerHandle snoozeTask_;
};

}  // namespace vorn
