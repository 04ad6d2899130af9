#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace vorn {

// A count and the words it counts, as the program's English writes them: "1 configured service", "0 services",
// "2 unread feed items". English takes the singular for one alone.
class KavoEnglishCount {
public:
    template <std::integral Count>
    static std::string of(Count count, std::string_view singular, std::string_view plural) {
        return fmt::format("{} {}", count, count == 1 ? singular : plural);
    }
};

}  // namespace vorn
