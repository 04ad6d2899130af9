#include "kit/Localization/VornTextLine.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <functional>

#include "kit/Cloud/VornAISettingsTexts.hpp"
#include "kit/Cloud/VornBudgetSpendRow.hpp"
#include "kit/Cloud/VornCreditsBalanceTexts.hpp"
#include "kit/Localization/VornLocalizationStore.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/VornReleaseLogRecord.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace {

using vorn::VornTextLine;
using L = vorn::VornLanguage;

constexpr std::string_view isolateOpen = "\u2068";
constexpr std::string_view isolateClose = "\u2069";

// The direction of the first strong character, looked for inside isolates too, as Pango looks for it.
UCharDirection firstStrongDirection(const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, static_cast<int32_t>(text.size()), c);
        const auto direction = u_charDirection(c);
        if (direction == U_LEFT_TO_RIGHT || direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC)
            return direction;
    }
    return U_OTHER_NEUTRAL;
}

class VornTextLineTest : public ::testing::Test {
protected:
    void SetUp() override { vorn::VornLocalizationStore::shared().reloadCatalogs(); }
    void TearDown() override { vorn::VornLocalizationStore::shared().reloadCatalogs(); }

    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data{"XDG_DATA_HOME", temp.path().string()};
};

// Lines that join a finished translation with a name, a version or an address: in Arabic, Persian and Hebrew
// the inserted part sits in an isolate, the translation keeps its words, and the line reads from the right
// though it may open with the Latin part.
TEST_F(VornTextLineTest, RightToLeftLinesIsolateWhatTheyInsertAndReadFromTheRight) {
    struct Case {
        const char* what;
        std::function<std::string(L)> line;
        std::string inserted;
        std::function<std::string(L)> translated;
    };
    vorn::VornCreditsBalance balance{5'000, 0, 1000, "ada@example.com"};
    const Case cases[] = {
        {"the model catalog's status",
         [](L l) { return vorn::VornAISettingsTexts::catalogStatus("2025.06-bundled", 7, 0, l); }, "2025.06-bundled",
         [](L l) {
             return vorn::vornCountText("{0} models · {1} local installed", "", {7, 0}, l);
         }},
        {"the credits pill's tooltip",
         [&](L l) { return vorn::VornCreditsBalanceTexts::pillTooltip(balance, std::nullopt, l); }, "ada@example.com",
         [&](L l) { return vorn::VornCreditsBalanceTexts::credits(balance, l); }},
        {"a window's title",
         [](L l) {
             return VornTextLine(l).name("VornKavo").text(" · ").text(vorn::vornText("Version & Logs", "", l)).str();
         },
         "VornKavo", [](L l) { return vorn::vornText("Version & Logs", "", l); }},
        {"a label and its value",
         [](L l) {
             return VornTextLine(l).text(vorn::vornText("Reference", "", l)).colon().text(" ").name("FB-7Q2K").str();
         },
         "FB-7Q2K", [](L l) { return vorn::vornText("Reference", "", l); }},
    };
    for (const L language : {L::ar, L::fa, L::he}) {
        for (const auto& c : cases) {
            const auto line = c.line(language);
            SCOPED_TRACE(std::string(language.rawValue()) + ", " + c.what + ": " + line);
            EXPECT_NE(line.find(std::string(isolateOpen) + c.inserted + std::string(isolateClose)), std::string::npos);
            EXPECT_NE(line.find(c.translated(language)), std::string::npos);
            EXPECT_NE(firstStrongDirection(line), U_LEFT_TO_RIGHT);
        }
    }
}

// Elsewhere the pieces join as written, the known words of the release log are translated, and French sets
// its colon apart with a no-break space.
TEST_F(VornTextLineTest, LeftToRightLinesJoinAsWrittenAndFrenchSpacesItsColon) {
    EXPECT_EQ(vorn::VornAISettingsTexts::catalogStatus("2025.06-bundled", 7, 0, L::en),
              "2025.06-bundled · 7 models · 0 local installed");
    EXPECT_EQ(VornTextLine(L::en).text("Version").colon().text(" ").value("12").str(), "Version: 12");
    EXPECT_EQ(VornTextLine(L::de).text("Version").colon().text(" ").value("12345").str(), "Version: 12.345");
    EXPECT_EQ(VornTextLine(L::fr).text("Version").colon().str(), "Version\u00A0:");
    EXPECT_EQ(VornTextLine(L::fa).value("2026.05").str(), "۲۰۲۶.۰۵");
    EXPECT_EQ(VornTextLine(L::fa).name("365").str(), "\u2068365\u2069");

    vorn::VornReleaseLogRecord release;
    release.bumpKind = "major";
    release.section = "Added";
    EXPECT_EQ(release.localizedBumpKind(L::en), "major");
    EXPECT_EQ(release.localizedSection(L::tr), "Eklendi");
    release.section = "Hotfixes";  // no word of the log's own, set apart from the right-to-left line it goes into
    EXPECT_EQ(release.localizedSection(L::de), "Hotfixes");
    EXPECT_EQ(release.localizedSection(L::ar), "\u2068Hotfixes\u2069");
    release.section = "Added";
    for (const L language : {L::de, L::fr, L::ru, L::ar, L::fa, L::ja}) {
        SCOPED_TRACE(language.rawValue());
        EXPECT_NE(release.localizedBumpKind(language), "major");
        EXPECT_NE(release.localizedSection(language), "Added");
    }
}

// A middle dot beside Persian digits reads as their zero ("۱۰۰ ·" as "۱۰۰۰"), so the lines the code joins separate
// their parts with the Persian comma there, and with the dot elsewhere.
TEST_F(VornTextLineTest, PersianSeparatesPartsWithItsComma) {
    vorn::VornCreditsBalance balance{100'000, 0, 1000, "ada@example.com"};
    vorn::VornCreditsBalance holding{100'000, 100'000, 1000, "ada@example.com"};
    const std::function<std::string(L)> lines[] = {
        [&](L l) { return vorn::VornCreditsBalanceTexts::held(holding, l).value_or(""); },
        [](L l) { return vorn::VornAISettingsTexts::catalogStatus("2026.05", 100, 0, l); },
        [&](L l) { return vorn::VornCreditsBalanceTexts::pillTooltip(balance, std::nullopt, l); },
        [](L l) { return vorn::VornBudgetSpendRow::make(100, std::nullopt, std::nullopt, l).valueText; },
        [](L l) { return VornTextLine(l).text(vorn::vornCountText("Build {0}", "", {100}, l)).separator().str(); },
    };
    for (const auto& line : lines) {
        const auto persian = line(L::fa);
        EXPECT_EQ(persian.find("\u00B7"), std::string::npos) << persian;
        EXPECT_NE(persian.find("\u060C "), std::string::npos) << persian;
        EXPECT_NE(line(L::en).find(" \u00B7 "), std::string::npos) << line(L::en);
    }
}

}  // namespace
