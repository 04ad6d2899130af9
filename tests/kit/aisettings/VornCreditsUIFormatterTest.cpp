/*
 * Checks how credit amounts and file sizes are written for reading, and how a spending cap travels
 * through its text field. The display side follows the language's separators. The field side does
 * not: parseLimitInput reads a comma as a decimal point, and editableNumberText writes a point and
 * no grouping, so that what it writes can be read back. A cap of 12000 written as "12,000" would
 * come back as 12.
 */
#include "kit/Cloud/VornCreditsUIFormatter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

TEST(VornCreditsUIFormatterTest, CreditsFollowTheLanguageAndTheFractionRules) {
    struct Case {
        double amount;
        VornLanguage language;
        const char* expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Decimals drop out for large amounts, so 1234.4 reads 1,234, while 12.5 keeps its one and
    // 0.25 its two. Rounding comes before trailing zeros are cut: 7.004 becomes 7 and 99.999
    // becomes 100. Negative, NaN and infinite amounts all read 0.
    for (const Case& c :
         {Case{1234.4, VornLanguage::en, "1,234"}, Case{1234.4, VornLanguage::tr, "1.234"},
          Case{12.5, VornLanguage::en, "12.5"}, Case{12.5, VornLanguage::tr, "12,5"}, Case{7.0, VornLanguage::en, "7"},
          Case{7.004, VornLanguage::en, "7"}, Case{99.999, VornLanguage::en, "100"},
          Case{0.25, VornLanguage::en, "0.25"}, Case{2.5, VornLanguage::en, "2.5"}, Case{-3, VornLanguage::en, "0"},
          Case{std::nan(""), VornLanguage::en, "0"}, Case{infinity, VornLanguage::tr, "0"},
          Case{2500, VornLanguage::en, "2,500"}, Case{2500, VornLanguage::de, "2.500"}}) {
        EXPECT_EQ(VornCreditsUIFormatter::formatCredits(c.amount, c.language), c.expected)
            << c.amount << " in " << c.language.rawValue();
    }
}

TEST(VornCreditsUIFormatterTest, BytesUseBinaryDivisorsAndNothingForEmptySizes) {
    EXPECT_EQ(VornCreditsUIFormatter::formatBytes(0, VornLanguage::en), "");
    EXPECT_EQ(VornCreditsUIFormatter::formatBytes(-5, VornLanguage::en), "");
    EXPECT_EQ(VornCreditsUIFormatter::formatBytes(1073741824, VornLanguage::en), "1.0 GB");
    // One byte short of 2^30 stays in megabytes, because the unit is chosen from the exact size
    // before rounding. 1023.999 MB then rounds to 1,024 MB.
    EXPECT_EQ(VornCreditsUIFormatter::formatBytes(1073741823, VornLanguage::en), "1,024 MB");
    // A size that is positive but under half a megabyte still gets a text, unlike zero: 500000 /
    // 1048576 is about 0.48, which rounds to 0.
    EXPECT_EQ(VornCreditsUIFormatter::formatBytes(500000, VornLanguage::en), "0 MB");
    EXPECT_EQ(VornCreditsUIFormatter::formatBytes(4'920'000'000, VornLanguage::en), "4.6 GB");
}

TEST(VornCreditsUIFormatterTest, LimitInputReadsCommasAsDecimalsAndRefusesWhatIsNoCap) {
    struct Case {
        const char* text;
        VornLimitInput expected;
    };
    // Both carry no value, so the flag alone tells an accepted "no limit" from text that was
    // refused. Callers must look at it before they read a missing value as unlimited.
    const VornLimitInput noCap{true, std::nullopt};
    const VornLimitInput invalid{false, std::nullopt};
    // Spaces go first, then a comma becomes a point, so "1 000,5" is 1000.5 and "1,000" is 1.
    // Mixing both marks leaves two points, and "1.000,5" is refused. Blank text and 0 mean no cap.
    // The whole text must be a finite number that is not negative, which rules out "12kr", "inf"
    // and "-5"; one leading plus is allowed, but not before another sign.
    for (const Case& c :
         {Case{"", noCap}, Case{"   \n", noCap}, Case{"0", noCap}, Case{" 7 ", {true, 7}}, Case{"12,5", {true, 12.5}},
          Case{"1 000", {true, 1000}}, Case{"1 000,5", {true, 1000.5}}, Case{"1,000", {true, 1}},
          Case{"1e3", {true, 1000}}, Case{"+4", {true, 4}}, Case{"-5", invalid}, Case{"abc", invalid},
          Case{"1.000,5", invalid}, Case{"1,000.5", invalid}, Case{"inf", invalid}, Case{"nan", invalid},
          Case{"12kr", invalid}, Case{"+-3", invalid}, Case{"+", invalid}}) {
        EXPECT_EQ(VornCreditsUIFormatter::parseLimitInput(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(VornCreditsUIFormatterTest, EditableTextWritesWholeCapsPlainAndOthersWithTwoDecimals) {
    EXPECT_EQ(VornCreditsUIFormatter::editableNumberText(std::nullopt), "");
    EXPECT_EQ(VornCreditsUIFormatter::editableNumberText(0), "");
    EXPECT_EQ(VornCreditsUIFormatter::editableNumberText(-3), "");
    EXPECT_EQ(VornCreditsUIFormatter::editableNumberText(std::numeric_limits<double>::infinity()), "");
    // Wholeness is judged after rounding to two decimals: 25.004 rounds to 25.00 and loses its
    // decimals, while 25.5 keeps both places as 25.50.
    EXPECT_EQ(VornCreditsUIFormatter::editableNumberText(25.004), "25");
    EXPECT_EQ(VornCreditsUIFormatter::editableNumberText(25.5), "25.50");
    EXPECT_EQ(VornCreditsUIFormatter::editableNumberText(0.333), "0.33");
    EXPECT_EQ(VornCreditsUIFormatter::editableNumberText(12000), "12000");
    // Too large for a whole 64-bit number: still a text, never a crash.
    EXPECT_FALSE(VornCreditsUIFormatter::editableNumberText(1e300).empty());
}

}  // namespace
}  // namespace vorn
