/*
 * Text helpers that must give the same result in every process locale are tested here, along with
 * a regular expression wrapper. The text part covers case mapping, normalisation, counting and
 * cutting by visible character, trimming, comparison and UTF-8 validity. The regex part compiles a
 * pattern first, which yields nothing if the pattern is broken, and then searches, matches or
 * replaces with it. Many inputs are spelled as raw bytes so that the exact code points are
 * certain.
 */
#include "kit/Utilities/UnicodeRegex.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <gtest/gtest.h>

#include "support/unit/ScopedProcessLocale.hpp"

namespace {

using vorn::UnicodeRegex;
using vorn::UnicodeText;

TEST(UnicodeTextTest, CaseMappingIgnoresATurkishProcessLocale) {
    vorn::test::ScopedProcessLocale turkish("tr_TR.UTF-8");
    EXPECT_EQ(UnicodeText::lowercased("TITLE"), "title");  // not the dotless ı
    EXPECT_EQ(UnicodeText::uppercased("inbox"), "INBOX");  // not the dotted İ
    EXPECT_EQ(UnicodeText::lowercased("ÇAĞRI Ö"), "çağri ö");
    // Uppercasing can lengthen a text, as one ß becomes two letters, so no caller may assume equal
    // lengths.
    EXPECT_EQ(UnicodeText::uppercased("straße"), "STRASSE");
    EXPECT_TRUE(UnicodeText::equalsIgnoringCase("Straße", "STRASSE"));
    EXPECT_TRUE(UnicodeText::containsIgnoringCase("Neue Nachricht von ÅSA", "von åsa"));
    EXPECT_FALSE(UnicodeText::containsIgnoringCase("inbox", "outbox"));
    EXPECT_TRUE(UnicodeText::startsWithIgnoringCase("WhatsApp Web", "whatsapp"));
}

TEST(UnicodeTextTest, CanonicallyEquivalentTextsBecomeEqual) {
    const std::string decomposed = "Cafe\xCC\x81";  // e + combining acute
    EXPECT_EQ(UnicodeText::nfc(decomposed), "Caf\xC3\xA9");
    EXPECT_EQ(UnicodeText::nfc("plain"), "plain");
    // Case is ignored and the accent is compared by meaning: e plus a combining accent equals the
    // single code point É.
    EXPECT_TRUE(UnicodeText::equalsIgnoringCase(decomposed, "CAF\xC3\x89"));
}

TEST(UnicodeTextTest, CountsUserPerceivedCharacters) {
    struct Case {
        std::string text;
        std::size_t count;
    };
    // The family is three emoji held together by two zero-width joiners: 18 bytes and five code
    // points, but one character to the reader.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\r\nb", 3},                                                                    // CR LF is one character
        {"Cafe\xCC\x81", 4},                                                              // combining mark
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},  // family emoji
        {"\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7!", 2},                                         // flag, then "!"
        {"日本語", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(UnicodeText::graphemeCount(c.text), c.count) << c.text;

    const std::string flagged =
        "\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7"
        "abc";
    // The flag is two regional indicators, eight bytes in all, and counts as one, so a prefix of
    // two is the flag and "a".
    EXPECT_EQ(UnicodeText::graphemePrefix(flagged, 2),
              "\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7"
              "a");
    EXPECT_EQ(UnicodeText::graphemeSuffix(flagged, 3), "abc");
    // Asking for more characters than there are gives the whole text.
    EXPECT_EQ(UnicodeText::graphemePrefix("ab", 5), "ab");
    EXPECT_EQ(UnicodeText::graphemeSuffix("", 2), "");
}

TEST(UnicodeTextTest, TrimsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(UnicodeText::trimmed(" \t\n de \r\n"), "de");
    EXPECT_EQ(UnicodeText::trimmed("\xC2\xA0\xE3\x80\x80x y\xE2\x80\xA8"),
              "x y");  // no-break, ideographic, line separator
    EXPECT_EQ(UnicodeText::trimmed("   "), "");
    EXPECT_EQ(UnicodeText::trimmed("\xE2\x80\x8B"
                                   "a"),
              "\xE2\x80\x8B"
              "a");  // zero-width space is not white space
}

TEST(UnicodeTextTest, LineBreakTrimKeepsSpacesAndTabs) {
    // Trimming stops at the first character that is not a line break: the leading spaces end it on
    // the left and the tab on the right.
    EXPECT_EQ(UnicodeText::trimmedLineBreaks("\r\n  a b\t\n\xE2\x80\xA8"), "  a b\t");  // up to the line separator
    // Vertical tab, form feed and next line (U+0085) count as line breaks too.
    EXPECT_EQ(UnicodeText::trimmedLineBreaks("\n\x0B\x0C\r\xC2\x85"), "");
    EXPECT_EQ(UnicodeText::trimmedLineBreaks("a\nb"), "a\nb");
}

TEST(UnicodeTextTest, LocalizedCompareIgnoresCase) {
    EXPECT_EQ(UnicodeText::compareLocalized("arabic", "Arabic"), 0);
    EXPECT_LT(UnicodeText::compareLocalized("Catalan", "chinese"), 0);
    // A byte comparison would put "Zulu" before "apple", since capitals have the lower codes.
    EXPECT_GT(UnicodeText::compareLocalized("Zulu", "apple"), 0);
}

TEST(UnicodeTextTest, RecognisesBrokenUtf8) {
    EXPECT_TRUE(UnicodeText::isValidUtf8("Türkçe"));
    // 0xC3 opens a two-byte sequence that the end of the text cuts short.
    EXPECT_FALSE(UnicodeText::isValidUtf8("bad \xC3"));
    EXPECT_FALSE(UnicodeText::isValidUtf8("\xFF"));
}

TEST(UnicodeRegexTest, FindsMatchesWithGroups) {
    auto regex = UnicodeRegex::compile(R"((\d+) (new|unread)( messages)?)");
    ASSERT_TRUE(regex);
    // The ü takes two bytes in UTF-8, so a mix-up between byte and character offsets would shift
    // the third match.
    const auto matches = regex->findAll("3 new, 12 unread messages, ü 4 new");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].text, "3 new");
    // Index 0 is the first parenthesised group, as the whole match is kept in text.
    EXPECT_EQ(matches[0].groups[0], "3");
    // An optional group that took no part is absent, which differs from one that matched an empty
    // string.
    EXPECT_FALSE(matches[0].groups[2].has_value());
    EXPECT_EQ(matches[1].groups[2], " messages");
    EXPECT_EQ(matches[2].groups[0], "4");
    const auto first = regex->findFirst("ü 12 unread messages, 3 new");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "12 unread messages");
    EXPECT_FALSE(regex->findFirst("nothing new"));
    EXPECT_TRUE(regex->contains("x 1 new"));
    // contains accepts a match anywhere, while matches needs the pattern to cover the whole text.
    EXPECT_FALSE(regex->matches("x 1 new"));
    EXPECT_TRUE(regex->matches("1 new"));
}

TEST(UnicodeRegexTest, ReplacesWithGroupTemplates) {
    auto regex = UnicodeRegex::compile("(?i)(name=)(\\w+)");
    ASSERT_TRUE(regex);
    EXPECT_EQ(regex->replaceAll("NAME=Ayşe name=Bob", "$1<$2>"), "NAME=<Ayşe> name=<Bob>");
    // The C++ literal holds \$1, and the backslash makes the dollar sign plain text instead of a
    // group reference.
    EXPECT_EQ(regex->replaceAll("name=x", "\\$1"), "$1");
    EXPECT_EQ(regex->replaceAll("nothing here", "$1"), "nothing here");
}

TEST(UnicodeRegexTest, RejectsBrokenPatterns) {
    EXPECT_FALSE(UnicodeRegex::compile("(unclosed"));
    // The range runs backwards.
    EXPECT_FALSE(UnicodeRegex::compile("[z-a]"));
}

}  // namespace
