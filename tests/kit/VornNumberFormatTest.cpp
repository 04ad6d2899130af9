#include "kit/Localization/VornNumberFormat.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "kit/Localization/VornCount.hpp"

namespace {

using vorn::VornCount;
using vorn::VornNumberFormat;
using L = vorn::VornLanguage;

// A text that counts takes whole numbers only: "3/5", a name or a fraction cannot stand for a count.
static_assert(std::is_convertible_v<int, VornCount> && std::is_convertible_v<std::size_t, VornCount>);
static_assert(!std::is_constructible_v<VornCount, std::string> && !std::is_constructible_v<VornCount, const char*>);
static_assert(!std::is_constructible_v<VornCount, double> && !std::is_constructible_v<VornCount, bool>);

TEST(VornNumberFormatTest, EachLanguageWritesEveryKindOfNumberByOneRule) {
    struct Case {
        L language;
        const char* integer;   // 1234
        const char* fraction;  // 1 of 3
        const char* time;      // 07:41
        const char* badge;     // 7, and 120 past 99
        const char* bigBadge;
        const char* percent;  // 42
        const char* decimal;  // 1.5
    };
    const Case cases[] = {
        // Arabic writes 0 to 9 everywhere, times and badges included.
        {L::ar, "1,234", "1/3", "07:41", "7", "99+", "42\u200E%\u200E", "1.5"},
        // Persian writes its own digits everywhere, the header's counter and the rail's badges included.
        {L::fa, "۱٬۲۳۴", "۱/۳", "۰۷:۴۱", "۷", "۹۹+", "۴۲٪", "۱٫۵"},
        {L::he, "1,234", "1/3", "07:41", "7", "99+", "42%", "1.5"},
        {L::de, "1.234", "1/3", "07:41", "7", "99+", "42\u00A0%", "1,5"},
        {L::tr, "1.234", "1/3", "07:41", "7", "99+", "%42", "1,5"},
        {L::en, "1,234", "1/3", "07:41", "7", "99+", "42%", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language.rawValue()));
        const auto& numbers = VornNumberFormat::of(c.language);
        EXPECT_EQ(numbers.integer(1234), c.integer);
        EXPECT_EQ(numbers.fraction(1, 3), c.fraction);
        EXPECT_EQ(numbers.clockTime(7, 41), c.time);
        EXPECT_EQ(numbers.badge(7, 99), c.badge);
        EXPECT_EQ(numbers.badge(120, 99), c.bigBadge);
        EXPECT_EQ(numbers.badge(0, 99), std::nullopt);
        EXPECT_EQ(numbers.percent(42), c.percent);
        EXPECT_EQ(numbers.decimal(1.5, 1, 2), c.decimal);
        // One rule: the figures of a time or version read like the language's numbers.
        EXPECT_EQ(numbers.figures("07:41"), c.time);
        EXPECT_EQ(&numbers, &VornNumberFormat::of(c.language));
    }
}

// What the user types into a field of numbers: the language's digits or 0 to 9, grouped as the language groups
// them or not; anything else is no number.
TEST(VornNumberFormatTest, ReadsATypedWholeNumberInEitherDigits) {
    const auto& persian = VornNumberFormat::of(vorn::VornLanguage::fa);
    const auto& german = VornNumberFormat::of(vorn::VornLanguage::de);
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"۱۲", 12},
        {"12", 12},
        {"۱٬۲۳۴", 1234},
        {"1.234", 1234},
        {" ۴۵ ", 45},
        {"-۳", -3},
        {"١٥", 15},
        {"", std::nullopt},
        {"۱۲a", std::nullopt},
        {"--3", std::nullopt},
        {"3-", std::nullopt},
        {"1234567890123456", std::nullopt},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(persian.parsedInteger(typed), expected) << typed;
        EXPECT_EQ(german.parsedInteger(typed), expected) << typed;
    }
    EXPECT_EQ(persian.parsedInteger(persian.integer(98765)), 98765);
}

}  // namespace
