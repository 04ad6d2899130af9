#include "kit/Utilities/VornRelativeTimeFormatter.hpp"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "kit/Localization/VornNumberFormat.hpp"

namespace vorn {
namespace {

struct Unit {
    double seconds;
    URelativeDateTimeUnit unit;
};

// Largest first; a month and a year are their average lengths.
constexpr std::array<Unit, 7> units{{{365.2425 * 86400, UDAT_REL_UNIT_YEAR},
                                     {30.436875 * 86400, UDAT_REL_UNIT_MONTH},
                                     {7 * 86400, UDAT_REL_UNIT_WEEK},
                                     {86400, UDAT_REL_UNIT_DAY},
                                     {3600, UDAT_REL_UNIT_HOUR},
                                     {60, UDAT_REL_UNIT_MINUTE},
                                     {1, UDAT_REL_UNIT_SECOND}}};

// A formatter takes far longer to make than to use: one per locale and thread, kept.
const icu::RelativeDateTimeFormatter* formatterFor(const std::string& localeTag) {
    thread_local std::map<std::string, std::unique_ptr<icu::RelativeDateTimeFormatter>> formatters;
    if (const auto found = formatters.find(localeTag); found != formatters.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    const auto locale = icu::Locale::forLanguageTag(localeTag, status);
    auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(locale, nullptr, UDAT_STYLE_SHORT,
                                                                      UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) return nullptr;
    return formatters.emplace(localeTag, std::move(formatter)).first->second.get();
}

// The index of the largest unit the distance fills at least once; seconds below one.
std::size_t chooseUnit(double offset) {
    for (std::size_t i = 0; i < units.size(); ++i)
        if (std::fabs(offset) >= units[i].seconds) return i;
    return units.size() - 1;
}

std::chrono::system_clock::duration seconds(double count) {
    return std::chrono::ceil<std::chrono::system_clock::duration>(std::chrono::duration<double>(count));
}

}  // namespace

std::chrono::system_clock::time_point VornRelativeTimeFormatter::nextChange(std::chrono::system_clock::time_point date,
                                                                            std::chrono::system_clock::time_point now) {
    const double offset = std::chrono::duration<double>(date - now).count();
    const std::size_t chosen = chooseUnit(offset);
    const double unit = units[chosen].seconds;
    const double amount = std::trunc(std::fabs(offset) / unit);
    if (offset > 0)
        // Ahead of now: the amount falls once the distance drops below its whole units.
        return date - seconds(amount * unit) + std::chrono::system_clock::duration(1);
    // Behind: the next whole unit, or the next larger unit where that comes first (a week to a month).
    double next = (amount + 1) * unit;
    if (chosen > 0) next = std::min(next, units[chosen - 1].seconds);
    return date + seconds(next);
}

std::string VornRelativeTimeFormatter::format(std::chrono::system_clock::time_point date,
                                              std::chrono::system_clock::time_point now, VornLanguage language) {
    const double offset = std::chrono::duration<double>(date - now).count();
    const Unit& chosen = units[chooseUnit(offset)];
    // A moment that is now has just happened, as one an instant earlier: "0 sec. ago", not "in 0 sec.".
    const double amount = offset == 0 ? -0.0 : std::trunc(offset / chosen.seconds);

    const auto* formatter = formatterFor(VornNumberFormat::localeOf(language));
    if (!formatter) return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    formatter->formatNumeric(amount, chosen.unit, text, status);
    if (U_FAILURE(status)) return {};
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vorn
