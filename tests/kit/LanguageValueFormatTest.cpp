#include "kit/Localization/LanguageValueFormat.hpp"

#include <gtest/gtest.h>

#include "kit/Localization/PluralMessage.hpp"

namespace {

using vorn::LanguageValueFormat;
using vorn::PluralMessage;
using L = vorn::VornLanguage;

TEST(LanguageValueFormatTest, PutsValuesInTheLanguagesDigitsAndIsolatesTheRestRightToLeft) {
    struct Case {
        L language;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {L::fa, "5", "۵"},
        {L::fa, "14:30", "۱۴:۳۰"},
        {L::fa, "1234", "۱٬۲۳۴"},
        {L::fa, "Sprandel", "\u2068Sprandel\u2069"},
        {L::ar, "21", "21"},  // Arabic texts here write 0 to 9
        {L::ar, "~/.local/bin", "\u2068~/.local/bin\u2069"},
        {L::he, "Shift+Ctrl+[", "\u2068Shift+Ctrl+[\u2069"},
        {L::de, "12345", "12.345"},
        {L::de, "Slack", "Slack"},
        {L::ru, "007", "007"},  // not a count
        {L::hi, "-3", "-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageValueFormat::forLanguage(c.language)->inserted(c.value), c.expected)
            << c.language.rawValue() << " " << c.value;
    EXPECT_EQ(LanguageValueFormat::verbatim()->inserted("12345"), "12345");
    EXPECT_EQ(LanguageValueFormat::verbatim()->finished("Sprandel אינו"), "Sprandel אינו");
    EXPECT_EQ(LanguageValueFormat::forLanguage(L::he)->finished("Sprandel אינו"), "\u200F\u2068Sprandel\u2069 אינו");
}

TEST(LanguageValueFormatTest, OnlyPlainWholeNumbersCount) {
    EXPECT_EQ(LanguageValueFormat::wholeNumber("42"), 42);
    EXPECT_EQ(LanguageValueFormat::wholeNumber("-3"), -3);
    EXPECT_EQ(LanguageValueFormat::wholeNumber("0"), 0);
    for (const char* value : {"", "-", "007", "4.5", "1,000", "12a", "1234567890123456"})
        EXPECT_FALSE(LanguageValueFormat::wholeNumber(value)) << value;
}

TEST(PluralMessageTest, ChoosesTheFormByTheLocalesRulesAndRejectsBadPatterns) {
    const auto message =
        PluralMessage::compile("{0, plural, one {# файл} few {# файла} many {# файлов} other {# файла}} в {1}", "ru");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->format({std::int64_t{22}, std::string("Slack")}), "22 файла в Slack");
    EXPECT_EQ(message->format({std::int64_t{11}, std::string("Slack")}), "11 файлов в Slack");
    EXPECT_EQ(message->format({std::string("many"), std::string("Slack")}), std::nullopt);  // no count to choose by
    EXPECT_FALSE(PluralMessage::compile("{0, plural, one {# файл} other {# файлов}", "ru"));
    EXPECT_TRUE(PluralMessage::isPluralPattern("Bis zu { 0 ,plural, one {#} other {#}}"));
    EXPECT_FALSE(PluralMessage::isPluralPattern("{0} Dateien ({1})"));
}

}  // namespace
