#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// Short texts for byte counts, rates and durations in decimal (1000-based) units. The decimal
// separator is always a full stop, whatever the process locale.
class VornByteFormatter {
public:
    static std::string format(std::int64_t bytes);
    static std::string formatRate(double bytesPerSecond);
    // "mm:ss" below an hour, else "h:mm:ss".
    static std::string formatDuration(double seconds);
    static double savingsPercent(std::int64_t original, std::int64_t optimized);
    // Always quoted; a leading = + - @ tab or carriage return is defused with an apostrophe.
    static std::string csvSafeField(std::string_view text);
};

}  // namespace vorn
