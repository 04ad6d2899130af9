#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Short texts for byte counts, rates and durations in decimal (1000-based) units, their numbers in the
// language's number format whatever the process locale.
class VornByteFormatter {
public:
    static std::string format(std::int64_t bytes, VornLanguage language);
    static std::string formatRate(double bytesPerSecond, VornLanguage language);
    // "mm:ss" below an hour, else "h:mm:ss".
    static std::string formatDuration(double seconds, VornLanguage language);
    static double savingsPercent(std::int64_t original, std::int64_t optimized);
    // Always quoted; a leading = + - @ tab or carriage return is defused with an apostrophe.
    static std::string csvSafeField(std::string_view text);
};

}  // namespace vorn
