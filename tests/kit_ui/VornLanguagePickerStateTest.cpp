/*
 * Checks the language picker's state against a preference file and desktop languages set up for
 * the test. A state reads the stored preference when it is built and again in syncFromDefaults.
 * Its select method changes what the state reports and hands the choice to a callback, leaving the
 * file alone. Labels and the language list come from static functions, though the system label
 * still depends on the desktop's language.
 */
#include "kit/Design/VornLanguagePickerState.hpp"

#include <gtest/gtest.h>

#include <string>

#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace {

using vorn::VornLanguage;
using vorn::VornLanguagePickerState;
using vorn::VornLanguageSelection;
using L = VornLanguage;

// Own preference file and desktop languages (German) for every test.
class VornLanguagePickerStateTest : public ::testing::Test {
protected:
    void store(const std::string& value) {
        ASSERT_TRUE(vorn::VornUserDefaults::standard().set(VornLanguage::defaultsKey, value));
    }
    std::optional<std::string> stored() { return vorn::VornUserDefaults::standard().string(VornLanguage::defaultsKey); }

    // Has to stay ahead of config_, whose initializer builds its path from this directory; members
    // are built in declaration order.
    vorn::test::TemporaryDirectory home_;
    vorn::test::ScopedEnvironment config_{"XDG_CONFIG_HOME", (home_ / "config").string()};
    vorn::test::ScopedEnvironment lcAll_{"LC_ALL", std::nullopt};
    vorn::test::ScopedEnvironment lcMessages_{"LC_MESSAGES", std::nullopt};
    vorn::test::ScopedEnvironment lang_{"LANG", std::nullopt};
    vorn::test::ScopedEnvironment language_{"LANGUAGE", "de_DE"};
};

TEST_F(VornLanguagePickerStateTest, FollowsTheSystemForAnySpellingOfSystemAndForNoPreference) {
    struct Case {
        std::optional<std::string> preference;
        bool following;
    };
    // Surrounding blanks and letter case do not count, so " SYSTEM\n" follows the system. "Sys"
    // does not: the whole word is needed, even though the value names no language either.
    const Case cases[] = {{std::nullopt, true}, {"", true},     {"   ", true}, {"system", true},
                          {" SYSTEM\n", true},  {"Sys", false}, {"tr", false}, {"pt-BR", false}};
    for (const auto& c : cases) {
        if (c.preference)
            store(*c.preference);
        else
            ASSERT_TRUE(vorn::VornUserDefaults::standard().remove(VornLanguage::defaultsKey));
        EXPECT_EQ(VornLanguagePickerState().isFollowingSystem(), c.following) << c.preference.value_or("<none>");
    }
}

TEST_F(VornLanguagePickerStateTest, RereadsThePreferenceAndReportsOnlyAChange) {
    store("tr");
    VornLanguagePickerState state;
    EXPECT_EQ(state.selectedTarget(L::tr), "tr");
    // The constructor has already read "tr", so a sync that finds the same value reports no
    // change.
    EXPECT_FALSE(state.syncFromDefaults());
    store("system");
    EXPECT_TRUE(state.syncFromDefaults());
    EXPECT_EQ(state.selectedTarget(L::tr), "system");
    EXPECT_FALSE(state.syncFromDefaults());
}

// The picker only reports a choice: its host hands it to the owner of the interface language, which keeps it.
TEST_F(VornLanguagePickerStateTest, AChoiceGoesToTheHostAndThePickerStoresNothing) {
    struct Case {
        std::string stored, target;
        std::optional<VornLanguageSelection> heard;
        bool following;
        VornLanguage shown;
    };
    // A target the picker does not know, "klingon", never reaches the callback and leaves the
    // state on "tr". "system" resolves to German because the fixture sets LANGUAGE to de_DE.
    const Case cases[] = {
        {"system", "pt-BR", VornLanguageSelection::explicitLanguage(L::ptBR), false, L::ptBR},
        {"tr", "system", VornLanguageSelection::system(), true, L::de},
        {"tr", "klingon", std::nullopt, false, L::tr},
    };
    for (const auto& c : cases) {
        store(c.stored);
        VornLanguagePickerState state;
        std::optional<VornLanguageSelection> heard;
        state.select(c.target, [&](const VornLanguageSelection& chosen) { heard = chosen; });
        EXPECT_EQ(heard, c.heard) << c.target;
        if (heard) EXPECT_EQ(heard->resolvedLanguage(), c.shown) << c.target;
        EXPECT_EQ(state.isFollowingSystem(), c.following) << c.target;
        // The state already reports the new choice here while the file keeps the old one: after
        // "pt-BR" it still holds "system".
        EXPECT_EQ(stored(), c.stored) << c.target;
    }
}

TEST_F(VornLanguagePickerStateTest, AnUnsupportedSystemFollowsEnglish) {
    // Set before the state is built, so that both the choice and the menu label fall back to
    // English.
    vorn::test::ScopedEnvironment unsupported{"LANGUAGE", "xx_YY"};
    VornLanguagePickerState state;
    std::optional<VornLanguageSelection> heard;
    state.select("system", [&](const VornLanguageSelection& chosen) { heard = chosen; });
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->resolvedLanguage(), L::en);
    EXPECT_EQ(VornLanguagePickerState::systemMenuLabel(L::en), "System Language (English)");
}

TEST_F(VornLanguagePickerStateTest, LabelsTheEntriesInTheViewsLanguageAndSortsLanguagesByEnglishName) {
    EXPECT_EQ(VornLanguagePickerState::systemMenuLabel(L::en), "System Language (Deutsch)");
    EXPECT_EQ(VornLanguagePickerState::systemMenuLabel(L::tr), "Sistem Dili (Deutsch)");
    EXPECT_EQ(VornLanguagePickerState::defaultTitle(L::tr), "Dil");
    // A label opens with a mark for the view's direction: U+200E for left to right, U+200F for
    // Hebrew. The name in brackets is the English one even in a Hebrew view, and English itself
    // shows a single name.
    EXPECT_EQ(VornLanguagePickerState::labelFor("en", L::tr), "\u200EEnglish");
    EXPECT_EQ(VornLanguagePickerState::labelFor("tr", L::en), "\u200E\u2068Türkçe (Turkish)\u2069");
    // An entry keeps the list's direction whatever script its native name has.
    EXPECT_EQ(VornLanguagePickerState::labelFor("ar", L::en), "\u200E\u2068العربية\u2069 (\u2068Arabic\u2069)");
    EXPECT_EQ(VornLanguagePickerState::labelFor("de", L::he), "\u200F\u2068Deutsch (German)\u2069");

    std::string order;
    // The order is that of the English names, not of the codes: de comes after fr because German
    // follows French.
    for (const auto& entry : VornLanguagePickerState::languageEntries(L::en)) order += entry.target + " ";
    EXPECT_EQ(order,
              "ar az bg ca zh-Hans zh-Hant hr cs da nl en fi fr de el he hi hu id it ja ko ms nb fa pl pt-BR pt-PT "
              "ro ru sk es sv th tr uk vi ");
}

}  // namespace
