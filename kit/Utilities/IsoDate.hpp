#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// ISO 8601 internet date-times in UTC, the one form every file and log line uses.
class IsoDate {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // "2026-01-15T10:00:00Z": whole seconds, as the store writes.
    static std::string format(TimePoint t);
    // "2026-01-15T10:00:00.123Z": milliseconds, as the logger writes.
    static std::string formatWithMilliseconds(TimePoint t);
    // "20260115T100000Z": for file names (no colons).
    static std::string formatCompact(TimePoint t);
    // Reads the forms above, any fraction of a second, and a numeric offset (+02:00) instead of Z.
    static std::optional<TimePoint> parse(std::string_view text);
};

}  // namespace vorn
