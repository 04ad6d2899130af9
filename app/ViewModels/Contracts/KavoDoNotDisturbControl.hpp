#pragma once

#include "kit/Utilities/Published.hpp"

#include <chrono>
#include <optional>
#include <string>

namespace vorn {

// Do-not-disturb and its focus snooze, as the header's bell, the tray, the menus and the privacy
// settings switch them; whether it is on is the settings' `doNotDisturb`. The workspace's
// `KavoDoNotDisturbCommands` implements it.
class KavoDoNotDisturbControl {
public:
    virtual ~KavoDoNotDisturbControl() = default;

    virtual const Published<std::optional<std::chrono::system_clock::time_point>>& dndSnoozeUntil() const = 0;
    // "HH:mm" while a snooze runs, else none.
    virtual std::optional<std::string> dndSnoozeEndTimeFormatted() const = 0;
    // Flips it when `enabled` is none.
    virtual void toggleDoNotDisturb(std::optional<bool> enabled) = 0;
    virtual void snoozeDoNotDisturb(int minutes) = 0;
};

}  // namespace vorn
