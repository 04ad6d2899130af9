/*
 * Checks the short relative texts and the moment at which they go out of date. format() and
 * nextChange() both take the date first and the present second, so the tests fix the present at
 * one instant and need no clock. The second test ties the two together by formatting the same date
 * just before and exactly at the time nextChange() gives.
 */
#include <gtest/gtest.h>

#include "kit/Utilities/VornRelativeTimeFormatter.hpp"

using namespace vorn;
using namespace std::chrono;

// Units are cut down, not rounded: 5 minutes 59 seconds gives "5 min.", and 9 days give "1 wk." An
// offset of zero counts as past.
TEST(VornRelativeTimeFormatter, NamesTheLargestWholeUnitInTheLanguage) {
    const auto now = system_clock::time_point(seconds(1'700'000'000));
    struct Case {
        system_clock::duration offset;
        VornLanguage language;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {seconds(0), VornLanguage::en, "0 sec. ago"},
             {-seconds(12), VornLanguage::en, "12 sec. ago"},
             {-minutes(5) - seconds(59), VornLanguage::en, "5 min. ago"},
             {-hours(3), VornLanguage::en, "3 hr. ago"},
             {hours(2), VornLanguage::en, "in 2 hr."},
             {-hours(24 * 9), VornLanguage::en, "1 wk. ago"},
             {-minutes(5), VornLanguage::tr, "5 dk. önce"},
             {-hours(24 * 3), VornLanguage::tr, "3 gün önce"},
             {-hours(24 * 3), VornLanguage::de, "vor 3 Tagen"},
             // In the digits every other number of the language is shown in.
             {-minutes(5), VornLanguage::ar, "قبل 5 دقائق"},
             {-minutes(5), VornLanguage::fa, "۵ دقیقه پیش"},
         })
        EXPECT_EQ(VornRelativeTimeFormatter::format(now + c.offset, now, c.language), c.expected)
            << c.language.rawValue();
}

TEST(VornRelativeTimeFormatter, ATextHoldsUntilItsNextChangeAndReadsOtherwiseFromThen) {
    const auto now = system_clock::time_point(seconds(1'700'000'000));
    for (const system_clock::duration offset : std::vector<system_clock::duration>{
             seconds(0), -milliseconds(12'500), -milliseconds(59'900), -minutes(5) - seconds(59), -minutes(59),
             -hours(23), -hours(24 * 7 - 1), -hours(24 * 29), -hours(24 * 40), -hours(24 * 400), hours(2),
             milliseconds(500), seconds(61)}) {
        const auto date = now + offset;
        const auto shown = VornRelativeTimeFormatter::format(date, now, VornLanguage::en);
        const auto next = VornRelativeTimeFormatter::nextChange(date, now);
        SCOPED_TRACE(shown);
        // A time not later than now would make a caller that waits for it ask again at once.
        ASSERT_GT(next, now);
        // The change is exact to the millisecond: at 12.5 seconds ago the text says 12, and it
        // turns to 13 after 500 ms more.
        EXPECT_EQ(VornRelativeTimeFormatter::format(date, next - milliseconds(1), VornLanguage::en), shown);
        EXPECT_NE(VornRelativeTimeFormatter::format(date, next, VornLanguage::en), shown);
    }
}
