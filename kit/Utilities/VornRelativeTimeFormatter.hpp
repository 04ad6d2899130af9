#pragma once

#include <chrono>
#include <string>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// "5 min. ago", "vor 3 Std.", "2 gün önce": how long ago (or until) a moment is, in the largest
// whole unit from seconds to years, with abbreviated unit names in the language's locale.
struct VornRelativeTimeFormatter {
    static std::string format(std::chrono::system_clock::time_point date, std::chrono::system_clock::time_point now,
                              VornLanguage language);
    // The first moment after `now` from which the text for `date` may read otherwise: the next whole
    // second, minute, hour… of its distance, so a text shown at `now` holds until then.
    static std::chrono::system_clock::time_point nextChange(std::chrono::system_clock::time_point date,
                                                            std::chrono::system_clock::time_point now);
};

}  // namespace vorn
