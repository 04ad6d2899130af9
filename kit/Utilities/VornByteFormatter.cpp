/*
 * Turns byte counts, rates and durations into short display texts, and also computes a percentage
 * saved and quotes CSV fields. The display functions clamp unusable input to zero, pick a unit or
 * layout by size, and leave the digits to the language's number format.
 */
#include "kit/Utilities/VornByteFormatter.hpp"

#include <fmt/format.h>

#include <cmath>

#include "kit/Localization/VornNumberFormat.hpp"

namespace vorn {

namespace {

// Between a figure and its unit: in a right-to-left language a no-break space, as the text functions keep a figure
// to its unit there ("۱۶۵٫۵ MB"), since a line broken between them would read the unit first.
std::string unitSpace(VornLanguage language) { return language.isRTL() ? "\u00A0" : " "; }

}  // namespace

std::string VornByteFormatter::format(std::int64_t bytes, VornLanguage language) {
    const auto& numbers = VornNumberFormat::of(language);
    const auto space = unitSpace(language);
    // Negative counts show as zero. The unit follows from the whole count: 1536 is below a
    // million, so it is divided by 1e3 and shown in KB.
    const std::int64_t n = bytes < 0 ? 0 : bytes;
    const double value = static_cast<double>(n);
    if (n < 1'000) return numbers.integer(n) + space + "B";
    if (n < 1'000'000) return numbers.decimal(value / 1e3, 1, 1) + space + "KB";
    if (n < 1'000'000'000) return numbers.decimal(value / 1e6, 1, 1) + space + "MB";
    if (n < 1'000'000'000'000) return numbers.decimal(value / 1e9, 2, 2) + space + "GB";
    return numbers.decimal(value / 1e12, 2, 2) + space + "TB";
}

std::string VornByteFormatter::formatRate(double bytesPerSecond, VornLanguage language) {
    const auto& numbers = VornNumberFormat::of(language);
    const auto space = unitSpace(language);
    // NaN needs its own test: it fails every "<" comparison, so it would otherwise fall through to
    // the GB/s line.
    const double r = std::isnan(bytesPerSecond) || bytesPerSecond < 0 ? 0 : bytesPerSecond;
    if (r < 1e3) return numbers.integer(static_cast<std::int64_t>(std::round(r))) + space + "B/s";
    if (r < 1e6) return numbers.decimal(r / 1e3, 1, 1) + space + "KB/s";
    if (r < 1e9) return numbers.decimal(r / 1e6, 1, 1) + space + "MB/s";
    return numbers.decimal(r / 1e9, 2, 2) + space + "GB/s";
}

std::string VornByteFormatter::formatDuration(double seconds, VornLanguage language) {
    // Not-a-number and values beyond 64 bits show as 00:00 (no caller passes them).
    const double rounded = std::round(seconds);
    // The bound lies just under the largest 64-bit integer, since converting a larger double would
    // be undefined.
    const bool representable = std::isfinite(rounded) && rounded < 9.2e18;
    const std::int64_t t = representable && rounded > 0 ? static_cast<std::int64_t>(rounded) : 0;
    // Rounding comes first, so 59.6 shows as 01:00. For 3725 seconds, h is 1, m is 125 / 60 = 2
    // and s is 5, giving 1:02:05.
    const std::int64_t h = t / 3600, m = (t - 3600 * h) / 60, s = t % 60;
    const auto& numbers = VornNumberFormat::of(language);
    if (t < 3600) return numbers.figures(fmt::format("{:02}:{:02}", m, s));
    return numbers.figures(fmt::format("{}:{:02}:{:02}", h, m, s));
}

// From 200 to 150 is 25; growth gives a negative figure, as 100 to 150 gives -50. An original of
// zero or less gives 0, which avoids the division.
double VornByteFormatter::savingsPercent(std::int64_t original, std::int64_t optimized) {
    if (original <= 0) return 0;
    return (static_cast<double>(original) - static_cast<double>(optimized)) / static_cast<double>(original) * 100;
}

std::string VornByteFormatter::csvSafeField(std::string_view text) {
    std::string out = "\"";
    // Only the first character decides on the apostrophe: =1+1 becomes "'=1+1". Inner quotes are
    // doubled, so a"b becomes "a""b".
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) out += '\'';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace vorn
