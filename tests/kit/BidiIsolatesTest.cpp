#include "kit/Localization/BidiIsolates.hpp"

#include <gtest/gtest.h>

namespace {

using vorn::BidiIsolates;

// ⟦ and ⟧ stand for the isolate marks U+2068 and U+2069, ⍽ for a no-break space.
std::string marked(std::string text) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"⟦", "\u2068"}, {"⟧", "\u2069"}, {"⍽", "\u00A0"}})
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

TEST(BidiIsolatesTest, IsolatesEachLatinRunWithWhatSticksToIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sprandel אינו פועל", "⟦Sprandel⟧ אינו פועל"},
        {"أضف ~/.local/bin إلى PATH.", "أضف ⟦~/.local/bin⟧ إلى ⟦PATH⟧."},
        {"يتطلب 8+ GB RAM", "يتطلب ⟦8+⍽GB RAM⟧"},  // a figure keeps to its unit on one line
        {"ב-Chrome יש", "ב-⟦Chrome⟧ יש"},          // the hyphen belongs to the Hebrew prefix
        {"התקנת vornkavo ב־~/.local/bin", "התקנת ⟦vornkavo⟧ ב־⟦~/.local/bin⟧"},
        {"(Sprandel) اجرا", "(⟦Sprandel⟧) اجرا"},  // brackets opened outside stay outside
        {"برنامه (Google Chat) باز", "برنامه (⟦Google Chat⟧) باز"},
        {"روی 127.0.0.1:47891 اجرا", "روی 127.0.0.1:47891 اجرا"},  // digits alone already read left to right
        {"۰٪ CPU در حالت بیکاری", "۰٪ ⟦CPU⟧ در حالت بیکاری"},      // Persian digits read with the Persian text
        {"فعال ⟦Shift+Ctrl+[⟧ الآن", "فعال ⟦Shift+Ctrl+[⟧ الآن"},  // already isolated values stay whole
        {"Office 365 و Outlook", "⟦Office 365⟧ و ⟦Outlook⟧"},
        {"نائمة: 1 (0% CPU)", "نائمة: 1 (⟦0%⍽CPU⟧)"},  // a number before a bracket stays with the sentence
        {"ערים: ⟦2⟧ · שינה: 1 (0% CPU)", "ערים: ⟦2⟧ · שינה: 1 (⟦0%⍽CPU⟧)"},
        {"إصدار 1.5 GB و 2 GB", "إصدار ⟦1.5⍽GB⟧ و ⟦2⍽GB⟧"},
        {"פתח את VornKavo\nושם Linux", "פתח את ⟦VornKavo⟧\nושם ⟦Linux⟧"},
        {"כללי", "כללי"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(BidiIsolates::isolatingLatinRuns(marked(text)), marked(expected)) << text;
}

TEST(BidiIsolatesTest, MarksEachParagraphThatWouldStartFromTheLeft) {
    const std::pair<const char*, const char*> cases[] = {
        {"⟦Sprandel⟧ אינו פועל", "\u200F⟦Sprandel⟧ אינו פועל"},
        {"(⟦8+ GB RAM⟧)", "\u200F(⟦8+ GB RAM⟧)"},
        {"אינו ⟦Sprandel⟧", "אינו ⟦Sprandel⟧"},
        {"אבג\n⟦PATH⟧ הוא", "אבג\n\u200F⟦PATH⟧ הוא"},
        {"127.0.0.1", "127.0.0.1"},  // no strong character: the label's own direction holds
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(BidiIsolates::rightToLeftParagraphs(marked(text)), marked(expected)) << text;
}

TEST(BidiIsolatesTest, IsolatesAWholeValue) { EXPECT_EQ(BidiIsolates::isolated("Ctrl+,"), marked("⟦Ctrl+,⟧")); }

}  // namespace
