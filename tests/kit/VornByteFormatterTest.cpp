/*
 * Checks the exact texts VornByteFormatter gives for byte counts, rates, durations, savings and
 * CSV fields, and the digests VornChecksum computes for files. The number tests run once per
 * process locale: the fixture installs the locale before the body, so a result that took its
 * decimal separator from the C library would no longer match. The savings, CSV and checksum tests
 * run without that fixture. The checksum test writes small files to a temporary folder and
 * rebuilds a partial fingerprint by hand, as the full digest of a file holding the same bytes the
 * fingerprint feeds.
 */
#include "kit/Utilities/VornByteFormatter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "kit/Utilities/VornChecksum.hpp"
#include "support/unit/ScopedProcessLocale.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace {

using vorn::VornByteFormatter;
using vorn::VornChecksum;
using L = vorn::VornLanguage;

// The same texts whatever the process locale: German and Turkish use a decimal comma.
class VornByteFormatterTest : public ::testing::TestWithParam<const char*> {
protected:
    // For "C" no guard is made, so the test runs in the locale the process already has. A skip
    // raised here also keeps the test body from running.
    void SetUp() override {
        if (std::string(GetParam()) != "C") {
            locale_.emplace(GetParam());
            if (!locale_->active()) GTEST_SKIP() << GetParam() << " is not installed";
        }
    }
    // Optional because the "C" run has none. It belongs to the fixture, so it stays in place until
    // the test body is over.
    std::optional<vorn::test::ScopedProcessLocale> locale_;
};

TEST_P(VornByteFormatterTest, FormatsByteCounts) {
    // The unit is chosen before rounding: 999,999 is below 1,000,000, so it stays in KB and
    // 999.999 rounds to 1,000.0. Bytes are whole, KB and MB take one decimal, GB and TB two.
    // Negative counts read as zero, and INT64_MAX still lands in TB.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 B"},
        {-5, "0 B"},
        {999, "999 B"},
        {1'000, "1.0 KB"},
        {1'536, "1.5 KB"},
        {999'999, "1,000.0 KB"},
        {1'000'000, "1.0 MB"},
        {1'500'000'000, "1.50 GB"},
        {2'000'000'000'000, "2.00 TB"},
        {INT64_MAX, "9,223,372.04 TB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(VornByteFormatter::format(bytes, L::en), text) << bytes;
    // The interface language writes the number, whatever the process locale; a right-to-left one keeps it to its
    // unit with a no-break space.
    EXPECT_EQ(VornByteFormatter::format(1'536, L::de), "1,5 KB");
    // Persian gets its own digits and decimal separator, while the unit stays in Latin letters.
    EXPECT_EQ(VornByteFormatter::format(1'536, L::fa), "۱٫۵\u00A0KB");
    // Arabic keeps Western digits and the point here, so right-to-left does not by itself mean
    // other digits.
    EXPECT_EQ(VornByteFormatter::format(165'500'000, L::ar), "165.5\u00A0MB");
}

TEST_P(VornByteFormatterTest, FormatsRatesAndDurations) {
    // Rates follow the same rule as counts: 999.5 is below 1,000, so it stays in B/s and only then
    // rounds to 1,000. NaN and negative rates read as zero.
    const std::pair<double, const char*> rates[] = {
        {-3, "0 B/s"},       {NAN, "0 B/s"},          {999.5, "1,000 B/s"}, {0.4, "0 B/s"},
        {1'000, "1.0 KB/s"}, {2'500'000, "2.5 MB/s"}, {3e9, "3.00 GB/s"},
    };
    for (const auto& [rate, text] : rates) EXPECT_EQ(VornByteFormatter::formatRate(rate, L::en), text) << rate;
    EXPECT_EQ(VornByteFormatter::formatRate(2'500'000, L::fa), "۲٫۵\u00A0MB/s");

    // Seconds are rounded before they are split: 3599.4 becomes 3599, or 59:59, while 3599.5
    // becomes 3600 and gains an hour field. Hours are neither padded nor turned into days: 100,000
    // is 27 h, 46 min and 40 s.
    const std::pair<double, const char*> durations[] = {
        {0, "00:00"},          {59.5, "01:00"}, {3599.4, "59:59"}, {3599.5, "1:00:00"}, {3'725, "1:02:05"},
        {100'000, "27:46:40"}, {-10, "00:00"},  {NAN, "00:00"},    {INFINITY, "00:00"},
    };
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(VornByteFormatter::formatDuration(seconds, L::en), text) << seconds;
    EXPECT_EQ(VornByteFormatter::formatDuration(3'725, L::fa), "۱:۰۲:۰۵");
}

INSTANTIATE_TEST_SUITE_P(Locales, VornByteFormatterTest, ::testing::Values("C", "de_DE.UTF-8", "tr_TR.UTF-8"),
                         [](const auto& info) {
                             // GoogleTest does not accept '.' or '-' in a parameter name, so
                             // "de_DE.UTF-8" is cut to "de_DE". "C" has no dot, and substr with
                             // npos keeps it whole.
                             std::string name = info.param;
                             return name.substr(0, name.find('.')) == "C" ? std::string("C")
                                                                          : name.substr(0, name.find('.'));
                         });

TEST(VornByteFormatterPlainTest, SavingsAndCsvFields) {
    // An original size of zero or less gives 0 instead of a division.
    EXPECT_EQ(VornByteFormatter::savingsPercent(0, 5), 0);
    EXPECT_EQ(VornByteFormatter::savingsPercent(-1, 5), 0);
    EXPECT_DOUBLE_EQ(VornByteFormatter::savingsPercent(200, 50), 75);
    // Growth is reported as a negative saving, not clamped: (100 - 150) / 100 is -50 percent.
    EXPECT_DOUBLE_EQ(VornByteFormatter::savingsPercent(100, 150), -50);

    // Spreadsheets may run a field that starts with =, +, -, @, tab or carriage return as a
    // formula, so an apostrophe goes in front. Only the first character counts: " =x" stays as it
    // is. Every field is quoted, even an empty one, and inner quotes are doubled.
    const std::pair<const char*, const char*> fields[] = {
        {"", "\"\""},
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"+1", "\"'+1\""},
        {"-2", "\"'-2\""},
        {"@cmd", "\"'@cmd\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {" =x", "\" =x\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a,b", "\"a,b\""},
    };
    for (const auto& [text, field] : fields) EXPECT_EQ(VornByteFormatter::csvSafeField(text), field) << text;
}

TEST(VornChecksumTest, StreamsSha256AndFingerprintsTheEnds) {
    vorn::test::TemporaryDirectory temp;
    // The stream is a temporary that closes at the end of its statement, so the bytes are on file
    // before the returned path is read.
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(temp / name, std::ios::binary) << bytes;
        return temp / name;
    };
    EXPECT_EQ(VornChecksum::sha256(write("empty", "")).value(),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // The digest must not depend on the read size: three bytes take three reads, two reads, or a
    // single one.
    for (std::size_t chunk : {1u, 2u, 64u, 1u << 20})
        EXPECT_EQ(VornChecksum::sha256(write("abc", "abc"), chunk).value(),
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::string content(10'000, 'x');
    const auto a = write("a", content);
    content[5'000] = 'y';  // outside both 100-byte samples
    const auto b = write("b", content);
    // With 100-byte samples only bytes 0 to 99 and 9,900 to 9,999 are fed, so a change at 5,000
    // shows in the full digest alone.
    EXPECT_EQ(VornChecksum::partialFingerprint(a, 100).value(), VornChecksum::partialFingerprint(b, 100).value());
    EXPECT_NE(VornChecksum::sha256(a).value(), VornChecksum::sha256(b).value());
    content[9'950] = 'z';  // inside the last sample
    EXPECT_NE(VornChecksum::partialFingerprint(write("c", content), 100).value(),
              VornChecksum::partialFingerprint(b, 100).value());
    // Both files are 10,001 bytes long, so the size cannot tell them apart; only the last byte
    // does.
    EXPECT_NE(VornChecksum::partialFingerprint(write("d", content + "x"), 100).value(),
              VornChecksum::partialFingerprint(write("e", content + "y"), 100).value());

    // A file within one sample: size (8 bytes, little-endian) then the whole content.
    const std::string small = "hello";
    // The length 8 is needed because a plain C string would end at the first zero byte.
    std::string fed = std::string("\x05\0\0\0\0\0\0\0", 8) + small;
    const auto expected = VornChecksum::sha256(write("fed", fed)).value();
    EXPECT_EQ(VornChecksum::partialFingerprint(write("small", small), 100).value(), expected);
    // Between k and 2k bytes the samples overlap and both are fed.
    const std::string seven = "abcdefg";
    // For seven bytes and k = 5 the first sample is "abcde" and the last "cdefg", so "cde" is
    // hashed twice.
    const auto overlapped =
        VornChecksum::sha256(write("fed2", std::string("\x07\0\0\0\0\0\0\0", 8) + "abcde" + "cdefg"));
    EXPECT_EQ(VornChecksum::partialFingerprint(write("seven", seven), 5).value(), overlapped.value());

    const auto missing = VornChecksum::sha256(temp / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_FALSE(VornChecksum::partialFingerprint(temp / "missing"));
    EXPECT_FALSE(VornChecksum::sha256(temp.path()));  // a folder cannot be read
}

}  // namespace
