#include "kit/Utilities/VornRelativeTimeFormatter.hpp"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>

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

}  // namespace

std::string VornRelativeTimeFormatter::format(std::chrono::system_clock::time_point date,
                                              std::chrono::system_clock::time_point now, VornLanguage language) {
    const double offset = std::chrono::duration<double>(date - now).count();
    Unit chosen = units.back();
    for (const auto& unit : units)
        if (std::fabs(offset) >= unit.seconds) {
            chosen = unit;
            break;
        }
    const double amount = std::trunc(offset / chosen.seconds);

    const auto* formatter = formatterFor(language.locale());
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
