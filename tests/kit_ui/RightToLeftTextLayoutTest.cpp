// The texts of Arabic and Hebrew as the window lays them out: each path, shortcut, name or size keeps its own
// order inside the right-to-left sentence, and every sentence reads from the right, even one that opens
// with a Latin name. Laid out by Pango as a label lays them out (its direction found in the text).
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <memory>
#include <regex>
#include <vector>

#include "kit/Cloud/VornAISettingsTexts.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Localization/VornLocalizationStore.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/VornReleaseLogReader.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace {

using L = vorn::VornLanguage;

struct Layout {
    explicit Layout(const std::string& text)
        : context(pango_font_map_create_context(pango_cairo_font_map_get_default()), g_object_unref),
          layout(pango_layout_new(context.get()), g_object_unref) {
        pango_layout_set_text(layout.get(), text.c_str(), -1);
    }
    // The left edge of the character that starts at `index`.
    int x(std::size_t index) const {
        PangoRectangle position;
        pango_layout_index_to_pos(layout.get(), static_cast<int>(index), &position);
        return PANGO_PIXELS(std::min(position.x, position.x + position.width));
    }
    PangoDirection direction() const {
        return pango_layout_line_get_resolved_direction(pango_layout_get_line_readonly(layout.get(), 0));
    }
    std::unique_ptr<PangoContext, decltype(&g_object_unref)> context;
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout;
};

// Byte offsets of the characters of `text[from, to)`, the invisible direction marks aside.
std::vector<std::size_t> letters(const std::string& text, std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t at = from; at < to; ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        const auto character = text.substr(at, 3);
        if (character == "\u2068" || character == "\u2069" || character == "\u200F") continue;
        out.push_back(at);
    }
    return out;
}

TEST(RightToLeftTextLayoutTest, LatinRunsKeepTheirOrderAndSentencesReadFromTheRight) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    vorn::VornLocalizationStore::shared().reloadCatalogs();
    struct Case {
        const char* english;                 // as the code builds it
        std::vector<const char*> latinRuns;  // each must read left to right, whole
    };
    const Case cases[] = {
        {"Install vornkavo in ~/.local/bin", {"vornkavo", "~/.local/bin"}},
        {"~/.local/bin is not on your PATH: add it in your shell's profile to run vornkavo by name.",
         {"~/.local/bin", "PATH", "vornkavo"}},
        {"Linked ~/.local/bin/vornkavo to /opt/vorn/bin/vornkavo", {"~/.local/bin/vornkavo", "/opt/vorn/bin/vornkavo"}},
        {"Sprandel is not running on 127.0.0.1:47891. Open Sprandel to delegate external web lookups.",
         {"Sprandel", "127.0.0.1:47891"}},
        {"8+ GB RAM", {"8+\u00A0GB RAM"}},
        {"Back (Ctrl+[)", {"Ctrl+["}},
        {"Close Split View (Shift+Ctrl+Backslash)", {"Shift+Ctrl+Backslash"}},
        {"Settings (Ctrl+,)", {"Ctrl+,"}},
    };
    for (L language : {L::ar, L::he}) {
        for (const auto& c : cases) {
            const auto text = vorn::vornText(c.english, "", language);
            SCOPED_TRACE(std::string(language.rawValue()) + ": " + text);
            ASSERT_NE(text, c.english);  // translated
            const Layout layout(text);
            EXPECT_EQ(layout.direction(), PANGO_DIRECTION_RTL);
            for (const std::string run : c.latinRuns) {
                const auto start = text.find(run);
                ASSERT_NE(start, std::string::npos) << run;
                const auto inside = letters(text, start, start + run.size());
                // Left to right within the run, and nothing from outside it drawn between its ends.
                for (std::size_t i = 1; i < inside.size(); ++i)
                    EXPECT_LT(layout.x(inside[i - 1]), layout.x(inside[i])) << run << " at " << i;
                const int left = layout.x(inside.front());
                const int right = layout.x(inside.back());
                for (const auto at : letters(text, 0, text.size()))
                    if (at < start || at >= start + run.size()) {
                        const int x = layout.x(at);
                        EXPECT_FALSE(x > left && x < right) << run << ": byte " << at << " is drawn inside it";
                    }
            }
        }
    }
}

// "Sleeping: 1 (0% CPU)": the count is set apart from the Latin run after it, so it is drawn where the sentence
// puts it, before the parenthesis, not carried beyond it with "0% CPU".
TEST(RightToLeftTextLayoutTest, AnInsertedCountStaysBeforeTheParenthesisThatFollowsIt) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    vorn::VornLocalizationStore::shared().reloadCatalogs();
    const char* texts[] = {"{0} awake · {1} sleeping (0% CPU)",
                           "{0} active in memory, {1} sleeping (0% CPU). Click to sleep inactive services."};
    for (L language : {L::ar, L::he}) {
        for (const char* english : texts) {
            const auto text = vorn::vornCountText(english, "", {2, 7}, language);
            SCOPED_TRACE(std::string(language.rawValue()) + ": " + text);
            const Layout layout(text);
            EXPECT_EQ(layout.direction(), PANGO_DIRECTION_RTL);
            const auto count = text.find('7');
            const auto bracket = text.find('(');
            ASSERT_NE(count, std::string::npos);
            ASSERT_NE(bracket, std::string::npos);
            ASSERT_LT(count, bracket);
            // Read from the right: the other count, this count, then the parenthesis with "0% CPU" whole.
            EXPECT_GT(layout.x(text.find('2')), layout.x(count));
            EXPECT_GT(layout.x(count), layout.x(bracket));
            const auto zero = text.find("0%", bracket);
            EXPECT_LT(layout.x(zero), layout.x(text.find("CPU", bracket)));
        }
    }
}

// "Preview on Dock (4s)": the Latin name is isolated without the bracket after it, so the number and its unit are
// drawn inside their own brackets, after the name as the sentence reads from the right.
TEST(RightToLeftTextLayoutTest, ABracketAfterALatinNameKeepsItsPartnerAndWhatItHolds) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    vorn::VornLocalizationStore::shared().reloadCatalogs();
    for (L language : {L::ar, L::he}) {
        const auto text = vorn::vornText("Preview on Dock (4s)", "", language);
        SCOPED_TRACE(std::string(language.rawValue()) + ": " + text);
        const Layout layout(text);
        EXPECT_EQ(layout.direction(), PANGO_DIRECTION_RTL);
        const auto name = text.find("Dock");
        const auto open = text.find('(');
        const auto close = text.find(')');
        ASSERT_NE(name, std::string::npos);
        ASSERT_NE(close, std::string::npos);
        const int left = std::min(layout.x(open), layout.x(close));
        const int right = std::max(layout.x(open), layout.x(close));
        for (const auto at : letters(text, open + 1, close)) {
            EXPECT_GT(layout.x(at), left) << "byte " << at;
            EXPECT_LT(layout.x(at), right) << "byte " << at;
        }
        for (const auto at : letters(text, name, name + 4)) EXPECT_GT(layout.x(at), right) << "byte " << at;
        // The number is read first inside the brackets, its unit after it.
        const auto digit = text.find('4');
        EXPECT_GT(layout.x(digit), layout.x(letters(text, digit + 1, close).back()));
    }
}

// Each entry of the language lists, as both lists show it: a name in Latin script reads whole from the left
// with its English name after it, in an Arabic list too; an Arabic name keeps the list's direction.
TEST(RightToLeftTextLayoutTest, LanguageNamesReadWholeInEitherListDirection) {
    struct Case {
        L shownIn;
        L listed;
        const char* first;   // the name read first
        const char* second;  // the name in brackets after it
        bool firstOnTheLeft;
    };
    const Case cases[] = {
        {L::ar, L::az, "Azərbaycanca", "Azerbaijani", true},
        {L::ar, L::fr, "Français", "French", true},
        {L::he, L::ptBR, "Português (Brasil)", "Portuguese (Brazil)", true},
        {L::ar, L::ar, "العربية", "Arabic", false},
        {L::en, L::fa, "فارسی", "Persian", true},
        {L::en, L::az, "Azərbaycanca", "Azerbaijani", true},
    };
    for (const auto& c : cases) {
        const auto text = std::string(c.shownIn.paragraphMark()) + c.listed.listedName();
        SCOPED_TRACE(std::string(c.shownIn.rawValue()) + ": " + text);
        const Layout layout(text);
        EXPECT_EQ(layout.direction(), c.shownIn.isRTL() ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
        const auto first = text.find(c.first);
        const auto second = text.find(c.second, first + std::string(c.first).size());
        ASSERT_NE(first, std::string::npos);
        ASSERT_NE(second, std::string::npos);
        EXPECT_EQ(layout.x(first) < layout.x(second), c.firstOnTheLeft);
        // The English name is drawn inside its own brackets.
        const auto open = text.rfind('(', second);
        const auto close = text.find(')', second);
        const int left = std::min(layout.x(open), layout.x(close));
        const int right = std::max(layout.x(open), layout.x(close));
        EXPECT_GT(layout.x(second), left);
        EXPECT_LT(layout.x(second), right);
    }
}

// The model catalog's status line opens with its Latin version, yet reads from the right: the version first, then
// each count beside its own words.
TEST(RightToLeftTextLayoutTest, ALineThatOpensWithAVersionReadsFromTheRight) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    vorn::VornLocalizationStore::shared().reloadCatalogs();
    const std::string version = "2025.06-bundled";
    for (L language : {L::ar, L::fa, L::he}) {
        const auto text = vorn::VornAISettingsTexts::catalogStatus(version, 7, 0, language);
        SCOPED_TRACE(std::string(language.rawValue()) + ": " + text);
        const Layout layout(text);
        EXPECT_EQ(layout.direction(), PANGO_DIRECTION_RTL);
        const auto start = text.find(version);
        ASSERT_NE(start, std::string::npos);
        const auto counts = vorn::vornCountText("{0} models · {1} local installed", "", {7, 0}, language);
        const auto rest = text.find(counts);
        ASSERT_NE(rest, std::string::npos);
        // The counts' own order is the one their translation lays out alone.
        const Layout alone(counts);
        const auto inside = letters(counts, 0, counts.size());
        for (std::size_t i = 1; i < inside.size(); ++i)
            EXPECT_EQ(layout.x(rest + inside[i - 1]) < layout.x(rest + inside[i]),
                      alone.x(inside[i - 1]) < alone.x(inside[i]))
                << "byte " << inside[i] << " of the counts";
        for (const auto at : inside) EXPECT_LT(layout.x(rest + at), layout.x(start)) << "byte " << at;
    }
}

// The release notes come from the release log, not the catalogs, and read from the right all the same: a bullet that
// opens with "Control API" is a Persian or Hebrew sentence, and each Latin name in it keeps its own order.
TEST(RightToLeftTextLayoutTest, TheReleaseNotesReadFromTheRight) {
    const auto releases = vorn::VornReleaseLogReader::loadBundled("vornkavo");
    ASSERT_FALSE(releases.empty());
    const std::regex latinWords("[A-Za-z]+( [A-Za-z]+)*");
    for (L language : {L::ar, L::fa, L::he}) {
        for (const auto& release : releases) {
            auto texts = release.localizedDetails(language);
            texts.push_back(release.localizedSummary(language));
            for (const auto& text : texts) {
                SCOPED_TRACE(std::string(language.rawValue()) + ": " + text);
                const Layout layout(text);
                EXPECT_EQ(layout.direction(), PANGO_DIRECTION_RTL);
                for (auto run = std::sregex_iterator(text.begin(), text.end(), latinWords);
                     run != std::sregex_iterator(); ++run) {
                    const auto start = static_cast<std::size_t>(run->position());
                    const auto inside = letters(text, start, start + static_cast<std::size_t>(run->length()));
                    for (std::size_t i = 1; i < inside.size(); ++i)
                        EXPECT_LT(layout.x(inside[i - 1]), layout.x(inside[i])) << run->str() << " at " << i;
                }
            }
        }
    }
}

// The welcome text's Persian list of services, parted with the Persian comma, reads from the right name by name.
TEST(RightToLeftTextLayoutTest, APersianListOfLatinNamesReadsFromTheRight) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    vorn::VornLocalizationStore::shared().reloadCatalogs();
    const auto text = vorn::vornText(
        "Unify WhatsApp, Telegram, Messenger, Discord, Slack & more in one ultra-light native WebKit hub — zero "
        "Electron, isolated multi-account sessions, and smart 0% CPU hibernation.",
        "", L::fa);
    SCOPED_TRACE(text);
    const Layout layout(text);
    EXPECT_EQ(layout.direction(), PANGO_DIRECTION_RTL);
    const char* names[] = {"WhatsApp", "Telegram", "Messenger", "Discord", "Slack"};
    for (std::size_t i = 1; i < std::size(names); ++i) {
        ASSERT_NE(text.find(names[i]), std::string::npos) << names[i];
        EXPECT_GT(layout.x(text.find(names[i - 1])), layout.x(text.find(names[i]))) << names[i];
    }
}

// Where the header's tooltip or the welcome text wraps, "0% CPU" stays on one line: broken inside its isolate, its
// halves would be drawn apart from the right, and Persian's "۰٪" would end a line whose next one starts with "CPU".
TEST(RightToLeftTextLayoutTest, AFigureStaysOnTheLineOfItsUnit) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    vorn::VornLocalizationStore::shared().reloadCatalogs();
    const std::string sleeping = "{0} active in memory, {1} sleeping (0% CPU). Click to sleep inactive services.";
    const std::string welcome =
        "Unify WhatsApp, Telegram, Messenger, Discord, Slack & more in one ultra-light native WebKit hub — zero "
        "Electron, isolated multi-account sessions, and smart 0% CPU hibernation.";
    struct Case {
        L language;
        std::string text;
        const char* figure;
    };
    const Case cases[] = {
        {L::ar, vorn::vornCountText(sleeping, "", {2, 7}, L::ar), "0%"},
        {L::he, vorn::vornCountText(sleeping, "", {2, 7}, L::he), "0%"},
        {L::fa, vorn::vornCountText(sleeping, "", {2, 7}, L::fa), "۰٪"},
        {L::fa, vorn::vornText(welcome, "", L::fa), "۰٪"},
    };
    for (const auto& [language, text, figure] : cases) {
        SCOPED_TRACE(std::string(language.rawValue()) + ": " + text);
        const auto zero = text.find(figure);
        const auto unit = text.find("CPU");
        ASSERT_NE(zero, std::string::npos);
        ASSERT_NE(unit, std::string::npos);
        Layout layout(text);
        pango_layout_set_wrap(layout.layout.get(), PANGO_WRAP_WORD);
        for (int width = 100; width <= 400; width += 4) {
            pango_layout_set_width(layout.layout.get(), width * PANGO_SCALE);
            int zeroLine = 0, unitLine = 0, x = 0;
            pango_layout_index_to_line_x(layout.layout.get(), static_cast<int>(zero), 0, &zeroLine, &x);
            pango_layout_index_to_line_x(layout.layout.get(), static_cast<int>(unit), 0, &unitLine, &x);
            EXPECT_EQ(zeroLine, unitLine) << "at " << width << " px";
        }
    }
}

}  // namespace
