/*
 * Turns a snooze's end into clock text with ICU, falling back to the root locale for an unusable
 * language tag and to an empty string when no formatter can be made.
 */
#include "app/ViewModels/KavoSnoozeEndFormatter.hpp"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace vorn {

std::string KavoSnoozeEndFormatter::format(std::chrono::system_clock::time_point end, const std::string& languageCode) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(languageCode, status);
    if (U_FAILURE(status)) {
        // Reset because ICU calls do nothing when handed a failed status.
        status = U_ZERO_ERROR;
        locale = icu::Locale::getRoot();
    }
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"HH:mm"), locale, status);
    if (U_FAILURE(status)) return {};
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(end.time_since_epoch()).count();
    icu::UnicodeString text;
    formatter.format(static_cast<UDate>(millis), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace vorn
