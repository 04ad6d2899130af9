#include <gtest/gtest.h>

#include "kit/Utilities/VornRelativeTimeFormatter.hpp"

using namespace vorn;
using namespace std::chrono;

TEST(VornRelativeTimeFormatter, NamesTheLargestWholeUnitInTheLanguage) {
    const auto now = system_clock::time_point(seconds(1'700'000'000));
    struct Case {
        system_clock::duration offset;
        VornLanguage language;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {-seconds(12), VornLanguage::en, "12 sec. ago"},
             {-minutes(5) - seconds(59), VornLanguage::en, "5 min. ago"},
             {-hours(3), VornLanguage::en, "3 hr. ago"},
             {hours(2), VornLanguage::en, "in 2 hr."},
             {-hours(24 * 9), VornLanguage::en, "1 wk. ago"},
             {-minutes(5), VornLanguage::tr, "5 dk. önce"},
             {-hours(24 * 3), VornLanguage::tr, "3 gün önce"},
             {-hours(24 * 3), VornLanguage::de, "vor 3 Tagen"},
         })
        EXPECT_EQ(VornRelativeTimeFormatter::format(now + c.offset, now, c.language), c.expected)
            << c.language.rawValue();
}
