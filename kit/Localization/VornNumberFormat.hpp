#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Every number the interface shows, in the digits and marks of one language: counts, badges, fractions
// such as "1/3", clock times, percentages and decimals. One rule per language: Persian writes its own
// digits, every other language (Arabic too) 0 to 9. Immutable and safe to share between threads.
class VornNumberFormat {
public:
    // Made once per language and kept for the process.
    static const VornNumberFormat& of(VornLanguage language);
    // The ICU locale whose digits, separators and plural rules the language's numbers follow.
    static std::string localeOf(VornLanguage language);

    explicit VornNumberFormat(const std::string& localeID);
    ~VornNumberFormat();
    VornNumberFormat(const VornNumberFormat&) = delete;
    VornNumberFormat& operator=(const VornNumberFormat&) = delete;

    const std::string& localeID() const { return localeID_; }

    // Grouped: "1,234", "1.234", "۱٬۲۳۴".
    std::string integer(std::int64_t value) const;
    // With at least `minimumFraction` and at most `maximumFraction` decimals: "1.5", "1,5", "۱٫۵".
    std::string decimal(double value, int minimumFraction, int maximumFraction) const;
    // An amount of money in the currency named by its ISO 4217 code, as the language writes it, the sign and its
    // place too: "$2,500.00", "2 500,00 $US", "2.500,00 $"; in a right-to-left language a sign of letters isolated
    // ("2,500.00 ⁨US$⁩"). Nothing for a code ICU does not know.
    std::string currency(double amount, std::string_view isoCode) const;
    // A share in whole percent, with the language's sign and its place: "42%", "42 %", "%42", "۴۲٪".
    std::string percent(double wholePercent) const;
    // "1/3": a part of a whole, as the header's and the tray's counters show it.
    std::string fraction(std::int64_t part, std::int64_t whole) const;
    // "07:41" on a 24-hour clock.
    std::string clockTime(int hour, int minute) const;
    // A badge's count: nothing below 1, and the largest shown with a "+" past it ("99+").
    std::optional<std::string> badge(std::int64_t count, std::int64_t largest) const;
    // A whole number as the user types it: in the language's digits or in 0 to 9, grouped or not ("۱٬۲۳۴",
    // "1.234", "1234"); nothing for any other text.
    std::optional<std::int64_t> parsedInteger(std::string_view typed) const;
    // Each 0 to 9 of a text of figures and marks ("1.2.3", "14:30") in the language's digits.
    std::string figures(std::string_view latinFigures) const;

private:
    struct Formatters;

    std::string localeID_;
    std::unique_ptr<const Formatters> formatters_;
};

}  // namespace vorn
