#include "kit/Utilities/VornByteFormatter.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace vorn {

std::string VornByteFormatter::format(std::int64_t bytes) {
    const std::int64_t n = bytes < 0 ? 0 : bytes;
    const double value = static_cast<double>(n);
    if (n < 1'000) return fmt::format("{} B", n);
    if (n < 1'000'000) return fmt::format("{:.1f} KB", value / 1e3);
    if (n < 1'000'000'000) return fmt::format("{:.1f} MB", value / 1e6);
    if (n < 1'000'000'000'000) return fmt::format("{:.2f} GB", value / 1e9);
    return fmt::format("{:.2f} TB", value / 1e12);
}

std::string VornByteFormatter::formatRate(double bytesPerSecond) {
    const double r = std::isnan(bytesPerSecond) || bytesPerSecond < 0 ? 0 : bytesPerSecond;
    if (r < 1e3) return fmt::format("{} B/s", static_cast<std::int64_t>(std::round(r)));
    if (r < 1e6) return fmt::format("{:.1f} KB/s", r / 1e3);
    if (r < 1e9) return fmt::format("{:.1f} MB/s", r / 1e6);
    return fmt::format("{:.2f} GB/s", r / 1e9);
}

std::string VornByteFormatter::formatDuration(double seconds) {
    // Not-a-number and values beyond 64 bits show as 00:00 (no caller passes them).
    const double rounded = std::round(seconds);
    const bool representable = std::isfinite(rounded) && rounded < 9.2e18;
    const std::int64_t t = representable && rounded > 0 ? static_cast<std::int64_t>(rounded) : 0;
    const std::int64_t h = t / 3600, m = (t - 3600 * h) / 60, s = t % 60;
    if (t < 3600) return fmt::format("{:02}:{:02}", m, s);
    return fmt::format("{}:{:02}:{:02}", h, m, s);
}

double VornByteFormatter::savingsPercent(std::int64_t original, std::int64_t optimized) {
    if (original <= 0) return 0;
    return (static_cast<double>(original) - static_cast<double>(optimized)) / static_cast<double>(original) * 100;
}

std::string VornByteFormatter::csvSafeField(std::string_view text) {
    std::string out = "\"";
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) out += '\'';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace vorn
