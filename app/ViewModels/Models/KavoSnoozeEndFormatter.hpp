#pragma once

#include <chrono>
#include <string>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// The end of a do-not-disturb snooze as "HH:mm" on a 24-hour clock in the local time zone, in the
// interface language's digits.
class KavoSnoozeEndFormatter {
public:
    static std::string format(std::chrono::system_clock::time_point end, VornLanguage language);
};

}  // namespace vorn
