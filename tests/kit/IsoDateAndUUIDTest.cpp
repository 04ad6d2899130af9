/*
 * Pins the text forms of dates and UUIDs by comparing them with fixed strings. Dates are written
 * in UTC and read back with an optional fraction or offset, while UUIDs are written in upper case
 * and read in either case. Malformed text gives an empty optional.
 */
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <gtest/gtest.h>

#include <set>

using vorn::IsoDate;
using vorn::VornUUID;
using namespace std::chrono;

TEST(IsoDate, FormatsWholeSecondsMillisecondsAndCompact) {
    auto t = sys_days(year(2026) / 1 / 5) + hours(7) + minutes(3) + seconds(9) + milliseconds(42);
    // The sum has millisecond precision, so it is cast to the clock's own duration for the
    // formatter. Its 42 ms vanish from the plain form and become .042 in the longer one.
    auto tp = time_point_cast<system_clock::duration>(t);
    EXPECT_EQ(IsoDate::format(tp), "2026-01-05T07:03:09Z");
    EXPECT_EQ(IsoDate::formatWithMilliseconds(tp), "2026-01-05T07:03:09.042Z");
    EXPECT_EQ(IsoDate::formatCompact(tp), "20260105T070309Z");
}

TEST(IsoDate, ParsesTheWrittenFormsAndRejectsOthers) {
    auto base = system_clock::time_point(sys_days(year(2026) / 1 / 5) + hours(7) + minutes(3) + seconds(9));
    struct Case {
        const char* text;
        std::optional<system_clock::time_point> expected;
    } cases[] = {
        {"2026-01-05T07:03:09Z", base},
        {"2026-01-05T07:03:09.5Z", base + milliseconds(500)},
        {"2026-01-05T09:03:09+02:00", base},
        {"2026-01-05T06:03:09-01:00", base},
        {"2026-01-05 07:03:09Z", std::nullopt},
        {"2026-02-30T07:03:09Z", std::nullopt},
        {"2026-01-05T07:03:09", std::nullopt},
        {"2026-01-05T07:03:09Zjunk", std::nullopt},
        {"", std::nullopt},
    };
    // Offsets are taken off to reach UTC: 09:03:09+02:00 and 06:03:09-01:00 are both 07:03:09Z. A
    // text without a zone, with a day that does not exist or with anything after the zone is
    // rejected.
    for (const auto& c : cases) EXPECT_EQ(IsoDate::parse(c.text), c.expected) << c.text;
}

TEST(VornUUID, RoundTripsUpperCaseAndReadsLowerCase) {
    auto u = VornUUID::parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->toString(), "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    // One digit short, a wrong separator, and letters that are not hexadecimal.
    for (const char* bad : {"3F2504E0-4F89-11D3-9A0C-0305E82C330", "3F2504E0X4F89-11D3-9A0C-0305E82C3301",
                            "ZZ2504E0-4F89-11D3-9A0C-0305E82C3301"})
        EXPECT_FALSE(VornUUID::parse(bad)) << bad;
}

TEST(VornUUID, RandomOnesAreVersionFourAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        auto s = VornUUID::random().toString();
        // Index 14 is the first digit of the third group (8+1+4+1) and holds the version. Index 19
        // starts the fourth group, where the two fixed variant bits leave only 8, 9, A or B.
        EXPECT_EQ(s[14], '4');
        EXPECT_TRUE(std::string("89AB").find(s[19]) != std::string::npos);
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 100u);
}
