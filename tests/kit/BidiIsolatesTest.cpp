#include "kit/Localization/BidiIsolates.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "kit/Localization/LoadedLanguageCatalog.hpp"
#include "kit/Localization/VornLocalizationStore.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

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
        // Persian and Arabic-Indic digits read with the sentence, yet keep to their unit.
        {"۰٪ CPU در حالت بیکاری", "۰٪⍽⟦CPU⟧ در حالت بیکاری"},
        {"٣ GB و ٠٪ CPU", "٣⍽⟦GB⟧ و ٠٪⍽⟦CPU⟧"},
        {"⟦۸⟧ GB رم", "⟦۸⟧⍽⟦GB⟧ رم"},  // a count the lookup isolated
        {"نسخهٔ ۲ برای Linux", "نسخهٔ ۲ برای ⟦Linux⟧"},
        {"فعال ⟦Shift+Ctrl+[⟧ الآن", "فعال ⟦Shift+Ctrl+[⟧ الآن"},  // already isolated values stay whole
        {"Office 365 و Outlook", "⟦Office 365⟧ و ⟦Outlook⟧"},
        {"WhatsApp، Telegram و Slack", "⟦WhatsApp⟧، ⟦Telegram⟧ و ⟦Slack⟧"},  // a list parted with the Arabic comma
        {"نائمة: 1 (0% CPU)", "نائمة: 1 (⟦0%⍽CPU⟧)"},  // a number before a bracket stays with the sentence
        {"ערים: ⟦2⟧ · שינה: 1 (0% CPU)", "ערים: ⟦2⟧ · שינה: 1 (⟦0%⍽CPU⟧)"},
        {"إصدار 1.5 GB و 2 GB", "إصدار ⟦1.5⍽GB⟧ و ⟦2⍽GB⟧"},
        // A bracket goes into a run only with its partner: split, each half would be drawn apart.
        {"معاينة على Dock (4 ث)", "معاينة على ⟦Dock⟧ (4 ث)"},
        {"תצוגה מקדימה ב־Dock (4 שנ׳)", "תצוגה מקדימה ב־⟦Dock⟧ (4 שנ׳)"},
        {"على Dock [beta (4 ث)]", "على ⟦Dock⟧ [beta (4 ث)]"},
        {"على Dock (4s) الآن", "على ⟦Dock (4s)⟧ الآن"},
        {"على Dock (4s) (5 ث)", "على ⟦Dock (4s)⟧ (5 ث)"},  // a whole pair stays in the run cut before the next
        {"على Google (Chrome) الآن", "على ⟦Google (Chrome)⟧ الآن"},
        {"افتح Chrome (Ctrl+N )", "افتح ⟦Chrome (Ctrl+N )⟧"},
        {"פתח את VornKavo\nושם Linux", "פתח את ⟦VornKavo⟧\nושם ⟦Linux⟧"},
        {"כללי", "כללי"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(BidiIsolates::isolatingLatinRuns(marked(text)), marked(expected)) << text;
}

// Every translation of the right-to-left catalogs, as the lookup finishes it, keeps each bracket pair inside one
// isolate or outside them all.
TEST(BidiIsolatesTest, NoIsolateOfTheRightToLeftCatalogsSplitsABracketPair) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    auto& store = vorn::VornLocalizationStore::shared();
    store.reloadCatalogs();
    for (const vorn::VornLanguage language : {vorn::VornLanguage::ar, vorn::VornLanguage::fa, vorn::VornLanguage::he}) {
        store.preloadIfNeeded(language);
        const auto catalog = store.catalog(language);
        ASSERT_FALSE(catalog->strings().empty()) << language.rawValue();
        for (const auto& [english, translation] : catalog->strings()) {
            // Each isolate's brackets, and the brackets outside them, must pair among themselves.
            std::vector<std::string> open{""};
            bool paired = true;
            for (std::size_t at = 0; at < translation.size() && paired; ++at) {
                if (translation.compare(at, 3, "\u2068") == 0) open.emplace_back();
                if (translation.compare(at, 3, "\u2069") == 0 && open.size() > 1) {
                    paired = open.back().empty();
                    open.pop_back();
                }
                const char c = translation[at];
                if (c == '(' || c == '[') open.back().push_back(c == '(' ? ')' : ']');
                if (c == ')' || c == ']') {
                    paired = !open.back().empty() && open.back().back() == c;
                    if (paired) open.back().pop_back();
                }
            }
            EXPECT_TRUE(paired) << language.rawValue() << ": " << english << " → " << translation;
        }
    }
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
