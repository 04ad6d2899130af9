#include "kit/Localization/BidiIsolates.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

#include "kit/Localization/LoadedLanguageCatalog.hpp"
#include "kit/Localization/PluralMessage.hpp"
#include "kit/Localization/VornLocalizationStore.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornResources.hpp"
#include "kit/Utilities/VornByteFormatter.hpp"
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

// How many values the template `english` takes: {0}, {1}, …
std::size_t placeholders(const std::string& english) {
    std::size_t count = 0;
    while (english.find("{" + std::to_string(count) + "}") != std::string::npos) ++count;
    return count;
}

// The template `english` with `value` in place of each of its values.
std::string filledWith(std::string text, const std::string& value) {
    for (std::size_t i = 0, count = placeholders(text); i < count; ++i) {
        const auto placeholder = "{" + std::to_string(i) + "}";
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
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

// Whether each isolate's brackets pair among themselves, and so do the brackets outside every isolate: a pair that an
// isolate splits is drawn apart, and a bracket without its partner is not laid out as one of a pair.
bool bracketsPairAroundIsolates(const std::string& text) {
    std::vector<std::string> open{""};  // the closing brackets awaited, outside the isolates and in each open one
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 3, "\u2068") == 0) open.emplace_back();
        if (text.compare(at, 3, "\u2069") == 0) {
            if (open.size() == 1 || !open.back().empty()) return false;
            open.pop_back();
        }
        const char c = text[at];
        if (c == '(' || c == '[') open.back().push_back(c == '(' ? ')' : ']');
        if (c == ')' || c == ']') {
            if (open.back().empty() || open.back().back() != c) return false;
            open.back().pop_back();
        }
    }
    return open.size() == 1 && open.front().empty();
}

// Every text of the right-to-left catalogs, as the lookup finishes it, keeps each bracket pair inside one isolate or
// outside them all: the plain translations, and the templates filled with values, as names and as numbers, or with
// their counts.
TEST(BidiIsolatesTest, NoIsolateOfTheRightToLeftCatalogsSplitsABracketPair) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    auto& store = vorn::VornLocalizationStore::shared();
    store.reloadCatalogs();
    const auto folder = vorn::VornResources::sourceTreeDirectory().value() / "localization";
    for (const vorn::VornLanguage language : {vorn::VornLanguage::ar, vorn::VornLanguage::fa, vorn::VornLanguage::he}) {
        SCOPED_TRACE(language.rawValue());
        store.preloadIfNeeded(language);
        const auto catalog = store.catalog(language);
        ASSERT_FALSE(catalog->strings().empty());
        for (const auto& [english, translation] : catalog->strings())
            EXPECT_TRUE(bracketsPairAroundIsolates(translation)) << english << " → " << translation;

        std::ifstream file(folder / (std::string(language.rawValue()) + ".json"));
        const auto templates = nlohmann::json::parse(file).at("templates");
        ASSERT_FALSE(templates.empty());
        for (const auto& [english, target] : templates.items()) {
            std::vector<std::string> filled;
            if (vorn::PluralMessage::isPluralPattern(target.get<std::string>())) {
                for (const std::int64_t count : {1, 2, 7, 11, 100}) {
                    const std::vector<std::int64_t> counts(placeholders(english), count);
                    filled.push_back(store.resolveCounts(english, "", counts, language));
                }
            } else {
                for (const std::string value : {"Slack", "7"})
                    filled.push_back(vorn::vornText(filledWith(english, value), "", language));
            }
            for (const auto& text : filled) EXPECT_TRUE(bracketsPairAroundIsolates(text)) << english << " → " << text;
        }
    }
}

TEST(BidiIsolatesTest, KeepsAFigureToTheRightToLeftWordAfterIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"۴ ثانیه", "۴⍽ثانیه"},
        {"توقف برای تمرکز (۳۰ دقیقه)", "توقف برای تمرکز (۳۰⍽دقیقه)"},
        {"إيقاف مؤقت (30 دقيقة)", "إيقاف مؤقت (30⍽دقيقة)"},  // Arabic writes 0 to 9
        {"۱۶۵٫۵ مگابایت", "۱۶۵٫۵⍽مگابایت"},
        {"۵۰٪ پردازنده", "۵۰٪⍽پردازنده"},
        {"⟦۳⟧ سرویس", "⟦۳⟧⍽سرویس"},  // a count the lookup isolated
        {"۴  ثانیه", "۴⍽ثانیه"},     // a run of spaces is one
        {"4 שניות", "4⍽שניות"},
        {"۸ GB رم", "۸ GB رم"},            // a Latin unit is kept by isolating it
        {"نسخه ۲، تازه", "نسخه ۲، تازه"},  // a comma parts them
        {"۲ب و ثانیه", "۲ب و ثانیه"},
        {"ثانیه ۴", "ثانیه ۴"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(BidiIsolates::keepingFiguresToTheirWords(marked(text)), marked(expected)) << text;
}

// Where the catalogs write a figure before its unit, or the code fills one in, the text on screen keeps them on one
// line in Persian and Arabic: their own units as the Latin ones, and a size's memory unit.
TEST(BidiIsolatesTest, APersianOrArabicFigureKeepsANoBreakSpaceToItsUnit) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    vorn::VornLocalizationStore::shared().reloadCatalogs();
    using L = vorn::VornLanguage;
    const struct {
        std::string shown;
        const char* kept;
    } cases[] = {
        {vorn::vornText("Preview on Dock (4s)", "", L::fa), "۴⍽ثانیه"},
        {vorn::vornText("30 min", "", L::fa), "۳۰⍽دقیقه"},
        {vorn::vornText("Focus Snooze (30 Minutes)", "", L::ar), "30⍽دقيقة"},
        {vorn::vornText("Do Not Disturb until 14:30 (45 min)", "", L::fa), "۴۵⍽دقیقه"},
        {vorn::vornText("Lazy Standby · 0 MB RAM until opened", "", L::fa), "۰⍽⟦MB RAM⟧"},
        {vorn::VornByteFormatter::format(165'500'000, L::fa), "۱۶۵٫۵⍽MB"},
    };
    for (const auto& c : cases) EXPECT_NE(c.shown.find(marked(c.kept)), std::string::npos) << c.shown;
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
