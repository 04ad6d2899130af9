/*
 * Formats two local times of the current day and compares the text in several languages. Both come
 * from one std::tm that mktime turns into a time point.
 */
#include "app/ViewModels/Models/KavoSnoozeEndFormatter.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

namespace {

TEST(KavoSnoozeEndFormatterTest, TwentyFourHourClockInEachLanguagesDigits) {
    // 21:07 local time today, whatever the zone.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 21;
    local.tm_min = 7;
    local.tm_sec = 0;
    const auto evening = std::chrono::system_clock::from_time_t(std::mktime(&local));
    using L = vorn::VornLanguage;
    for (const L language : {L::en, L::tr, L::de, L::ptBR, L::zhHans, L::ar, L::he})
        EXPECT_EQ(vorn::KavoSnoozeEndFormatter::format(evening, language), "21:07") << language.rawValue();
    // Persian gets its own digits, while Arabic in the loop above keeps 0 to 9.
    EXPECT_EQ(vorn::KavoSnoozeEndFormatter::format(evening, L::fa), "۲۱:۰۷");
    // The minute stays 7, and the one-digit hour must gain a leading zero.
    local.tm_hour = 6;
    const auto morning = std::chrono::system_clock::from_time_t(std::mktime(&local));
    EXPECT_EQ(vorn::KavoSnoozeEndFormatter::format(morning, L::en), "06:07");
}

}  // namespace
