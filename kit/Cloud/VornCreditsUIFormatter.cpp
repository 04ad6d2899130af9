#include "kit/Cloud/VornCreditsUIFormatter.hpp"

#include "kit/Localization/BidiIsolates.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vorn {

namespace {

// Within half a hundredth of a whole number, the amount is shown as that whole number.
bool isNearlyWhole(double value) { return std::abs(value - std::round(value)) <= 0.005; }

}  // namespace

std::string VornCreditsUIFormatter::formatCredits(double amount, VornLanguage language) {
    if (!std::isfinite(amount) || amount < 0) amount = 0;
    int minimumFraction = 1;
    int maximumFraction = 2;
    if (amount >= 100) {
        minimumFraction = maximumFraction = 0;
    } else if (isNearlyWhole(amount)) {
        minimumFraction = 0;
        maximumFraction = 1;
    }
    return VornNumberFormat::of(language).decimal(amount, minimumFraction, maximumFraction);
}

std::string VornCreditsUIFormatter::formatCreditsWithUnit(double amount, VornLanguage language) {
    return BidiIsolates::keepingFiguresToTheirWords(formatCredits(amount, language) + " " +
                                                    vornText("cr", "kr", language));
}

std::string VornCreditsUIFormatter::formatBytes(std::int64_t bytes, VornLanguage language) {
    if (bytes <= 0) return {};
    const auto& numbers = VornNumberFormat::of(language);
    const double gigabytes = static_cast<double>(bytes) / 1073741824.0;
    if (gigabytes >= 1) return numbers.decimal(gigabytes, 1, 1) + " GB";
    return numbers.decimal(static_cast<double>(bytes) / 1048576.0, 0, 0) + " MB";
}

VornLimitInput VornCreditsUIFormatter::parseLimitInput(std::string_view text) {
    const std::string_view trimmed = UnicodeText::trimmed(text);
    if (trimmed.empty()) return {true, std::nullopt};
    std::string number;
    for (const char c : trimmed) {
        if (c == ' ') continue;
        number.push_back(c == ',' ? '.' : c);
    }
    // from_chars reads the C locale's syntax whatever the process locale, and also accepts "inf"
    // and "nan", which the finiteness check below turns away.
    // from_chars takes no plus sign, which the C syntax allows.
    const char* begin = number.data();
    const char* end = begin + number.size();
    if (number.size() > 1 && number[0] == '+' && number[1] != '-') ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end) return {false, std::nullopt};
    if (!std::isfinite(value) || value < 0) return {false, std::nullopt};
    if (value == 0) return {true, std::nullopt};
    return {true, value};
}

std::string VornCreditsUIFormatter::editableNumberText(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || *value <= 0) return {};
    // Past 2^63 a whole number no longer fits the integer form; the decimal form stays readable.
    if (isNearlyWhole(*value) && *value < 9.2e18)
        return fmt::format("{}", static_cast<std::int64_t>(std::round(*value)));
    return fmt::format("{:.2f}", *value);
}

}  // namespace vorn
