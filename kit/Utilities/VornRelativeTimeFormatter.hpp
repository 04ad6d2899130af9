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
};

}  // namespace vorn
