#pragma once

#include <chrono>
#include <string>

namespace vorn {

// The end of a do-not-disturb snooze as "HH:mm" on a 24-hour clock in the local time zone, with
// the digits of the interface language's locale.
class KavoSnoozeEndFormatter {
public:
    static std::string format(std::chrono::system_clock::time_point end, const std::string& languageCode);
};

}  // namespace vorn
