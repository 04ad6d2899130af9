/*
 * These tests pin how a value is written into a translated text and how the matching plural form
 * is picked. LanguageValueFormat rewrites the digits of plain whole numbers, wraps other text in
 * directional isolates (U+2068 to U+2069) for right-to-left languages, and leaves everything alone
 * in its verbatim variant. PluralMessage takes the raw counts only to choose a form and prints the
 * strings supplied beside them, so the output of the first can feed the second.
 */
#include "kit/Localization/LanguageValueFormat.hpp"

#include <gtest/gtest.h>

#include "kit/Localization/PluralMessage.hpp"

namespace {

using vorn::LanguageValueFormat;
using vorn::PluralMessage;
using L = vorn::VornLanguage;

TEST(LanguageValueFormatTest, PutsValuesInTheLanguagesDigitsAndIsolatesTheRestAndCountsRightToLeft) {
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
        {L::fa, "127.0.0.1:47893", "\u2068127.0.0.1:47893\u2069"},  // an address, typed as it is written
        {L::ar, "21", "21"},                                        // Arabic texts here write 0 to 9
        {L::ar, "~/.local/bin", "\u2068~/.local/bin\u2069"},
        {L::he, "Shift+Ctrl+[", "\u2068Shift+Ctrl+[\u2069"},
        {L::de, "12345", "12.345"},
        {L::de, "Slack", "Slack"},
        {L::de, "127.0.0.1:8080", "127.0.0.1:8080"},
        {L::ru, "007", "007"},  // not a count
        {L::hi, "-3", "-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageValueFormat::forLanguage(c.language)->inserted(c.value), c.expected)
            << c.language.rawValue() << " " << c.value;
    // The same text becomes "12.345" under German, so verbatim also means no digit grouping.
    EXPECT_EQ(LanguageValueFormat::verbatim()->inserted("12345"), "12345");
    // Unlike the bare "۵" that inserted gives for "5", a count for Persian comes back inside
    // isolates.
    EXPECT_EQ(LanguageValueFormat::forLanguage(L::fa)->insertedCount(7), "\u2068۷\u2069");
    EXPECT_EQ(LanguageValueFormat::forLanguage(L::de)->insertedCount(1234), "1.234");
    EXPECT_EQ(LanguageValueFormat::verbatim()->finished("Sprandel אינו"), "Sprandel אינו");
    // A Hebrew text gets a leading right-to-left mark (U+200F), and the Latin run is isolated so
    // that it cannot reorder the words around it.
    EXPECT_EQ(LanguageValueFormat::forLanguage(L::he)->finished("Sprandel אינו"), "\u200F\u2068Sprandel\u2069 אינו");
}

TEST(LanguageValueFormatTest, OnlyPlainWholeNumbersCount) {
    EXPECT_EQ(LanguageValueFormat::wholeNumber("42"), 42);
    EXPECT_EQ(LanguageValueFormat::wholeNumber("-3"), -3);
    EXPECT_EQ(LanguageValueFormat::wholeNumber("0"), 0);
    // The last value has sixteen digits and is refused for its length, although it would fit in a
    // 64-bit integer.
    for (const char* value : {"", "-", "007", "4.5", "1,000", "12a", "1234567890123456"})
        EXPECT_FALSE(LanguageValueFormat::wholeNumber(value)) << value;
}

// ICU only chooses the form; "#" and a plain {i} read what the caller's formatter wrote for the count.
TEST(PluralMessageTest, ChoosesTheFormByTheLocalesRulesAndWritesTheGivenNumbers) {
    // A quoted '#' or '{' is literal while a bare # takes the written count, so '#'# gives "#"
    // followed by the number.
    const auto message = PluralMessage::compile(
        "{0, plural, one {# файл} few {# файла} many {# файлов} other {# файла}} из {1} ({1, plural, one {'#'# "
        "'{'папка'}'} other {'#'# папок}})",
        "ru");
    ASSERT_TRUE(message);
    // Russian puts 22 in "few". 5 belongs to "many", which the second plural does not list, so it
    // falls back to "other".
    EXPECT_EQ(message->format({22, 5}, {"22", "пять"}), "22 файла из пять (#пять папок)");
    EXPECT_EQ(message->format({11, 1}, {"⁨11⁩", "⁨1⁩"}),
              "⁨11⁩ файлов из ⁨1⁩ (#⁨1⁩ {папка})");
    EXPECT_EQ(message->format({1}, {"1"}), std::nullopt);  // {1} is given no count
    // The closing brace of the plural argument is missing here.
    EXPECT_FALSE(PluralMessage::compile("{0, plural, one {# файл} other {# файлов}", "ru"));
    EXPECT_FALSE(PluralMessage::compile("{0, plural, offset:1 one {# файл} other {# файлов}}", "ru"));
    // Spaces around the index and text before the argument do not hide a plural.
    EXPECT_TRUE(PluralMessage::isPluralPattern("Bis zu { 0 ,plural, one {#} other {#}}"));
    EXPECT_FALSE(PluralMessage::isPluralPattern("{0} Dateien ({1})"));
}

}  // namespace
