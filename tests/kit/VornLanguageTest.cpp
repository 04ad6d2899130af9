/*
 * Covers how a language is recognised, chosen and stored. The table tests need no environment; the
 * fixture tests get a private preference folder and cleared locale variables, then describe the
 * desktop through LANGUAGE. A stored code that names a language wins. "system", an absent value or
 * an unknown code hands over to the desktop's list, and English is the last resort. The tests
 * change the variables and the store between calls, so the answers must be worked out afresh each
 * time.
 */
#include "kit/Localization/VornLanguage.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace {

using vorn::VornLanguage;
using vorn::VornLanguageSelection;
using L = VornLanguage;

// Own preference file and desktop languages for every test.
class VornLanguageTest : public ::testing::Test {
protected:
    // Takes a colon-separated list, as LANGUAGE does. emplace destroys the earlier guard before it
    // makes the new one, so repeated calls replace the value and do not nest.
    void preferLanguages(const char* languages) { language_.emplace("LANGUAGE", languages); }
    // Writes the raw text past setCurrent, so untrimmed or unknown values reach the reader. A
    // failed ASSERT leaves only this helper, and the test body goes on.
    void store(const std::string& value) {
        ASSERT_TRUE(vorn::VornUserDefaults::standard().set(VornLanguage::defaultsKey, value));
    }
    std::optional<std::string> stored() { return vorn::VornUserDefaults::standard().string(VornLanguage::defaultsKey); }

    // Must stay above config_ and data_, whose initialisers use its path. Members are destroyed in
    // reverse order, so the folder outlives both.
    vorn::test::TemporaryDirectory home_;
    vorn::test::ScopedEnvironment config_{"XDG_CONFIG_HOME", (home_ / "config").string()};
    vorn::test::ScopedEnvironment data_{"XDG_DATA_HOME", (home_ / "data").string()};
    // These are unset so that the locale of whoever runs the tests cannot decide a result.
    vorn::test::ScopedEnvironment lcAll_{"LC_ALL", std::nullopt};
    vorn::test::ScopedEnvironment lcMessages_{"LC_MESSAGES", std::nullopt};
    vorn::test::ScopedEnvironment lang_{"LANG", std::nullopt};
    std::optional<vorn::test::ScopedEnvironment> language_{std::in_place, "LANGUAGE", std::nullopt};
};

TEST(VornLanguageMatchTest, MapsTagsToLanguages) {
    struct Case {
        const char* tag;
        std::optional<L> expected;
    };
    // Case, '_' or '-', outer blanks and stray dashes do not matter. For Chinese the region
    // outweighs the script, so zh-Hans-HK gives zhHant, while bare zh gives zhHans. "iw" and "in"
    // are the old codes for Hebrew and Indonesian. The first subtag must match as a whole: "zhx"
    // and "nob" find nothing.
    const Case cases[] = {
        {"EN", L::en},
        {"zh_hant", L::zhHant},
        {"pt_BR", L::ptBR},
        {"zh-Hant-TW", L::zhHant},
        {"zh_HK", L::zhHant},
        {"zh-MO", L::zhHant},
        {"zh", L::zhHans},
        {"zh-CN", L::zhHans},
        {"zh-Hans", L::zhHans},
        {"zh-Hans-HK", L::zhHant},
        {"pt", L::ptBR},
        {"pt-AO", L::ptBR},
        {"pt_pt", L::ptPT},
        {"no", L::nb},
        {"nn-NO", L::nb},
        {"nb-NO", L::nb},
        {"iw-IL", L::he},
        {"in-ID", L::id},
        {"en_US_POSIX", L::en},
        {" de-AT\n", L::de},
        {"fr-CA", L::fr},
        {"-ja-", L::ja},
        {"sr-Latn-RS", std::nullopt},
        {"fil", std::nullopt},
        {"", std::nullopt},
        {" \t ", std::nullopt},
        {"zhx", std::nullopt},
        {"nob", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VornLanguage::match(c.tag), c.expected) << "'" << c.tag << "'";
}

TEST(VornLanguageMembersTest, NamesCodesAndDirections) {
    EXPECT_EQ(VornLanguage::allCases().size(), 37u);
    EXPECT_EQ(VornLanguage::allCases().front(), L::ar);
    EXPECT_EQ(VornLanguage::allCases().back(), L::zhHant);
    for (auto language : VornLanguage::allCases())
        EXPECT_EQ(VornLanguage::fromRawValue(language.rawValue()), language) << language.rawValue();
    // Unlike match, fromRawValue takes only the exact spelling; match accepts both of these tags.
    EXPECT_FALSE(VornLanguage::fromRawValue("pt_BR"));
    EXPECT_FALSE(VornLanguage::fromRawValue("EN"));

    EXPECT_EQ(VornLanguage(L::en).displayName(), "English");
    // The native name comes first with the English one in brackets; English itself is not
    // repeated.
    EXPECT_EQ(VornLanguage(L::tr).displayName(), "Türkçe (Turkish)");
    EXPECT_EQ(VornLanguage(L::de).displayName(), "Deutsch (German)");
    EXPECT_EQ(VornLanguage(L::zhHant).shortCode(), "ZH-TW");
    EXPECT_EQ(VornLanguage(L::zhHans).shortCode(), "ZH");
    EXPECT_EQ(VornLanguage(L::ptBR).shortCode(), "PT");
    EXPECT_EQ(VornLanguage(L::ptPT).shortCode(), "PT-PT");
    EXPECT_EQ(VornLanguage(L::nb).shortCode(), "NB");
    // The fallback runs one way, ptPT to ptBR and zhHant to zhHans. ptBR has no parent, so the
    // chain ends there.
    EXPECT_EQ(VornLanguage(L::ptPT).fallbackParent(), L::ptBR);
    EXPECT_EQ(VornLanguage(L::zhHant).fallbackParent(), L::zhHans);
    EXPECT_FALSE(VornLanguage(L::ptBR).fallbackParent());
    int rtl = 0;
    // Each true adds 1, so the sum counts the right-to-left languages. A new one changes this
    // figure as well as the total of 37 above.
    for (auto language : VornLanguage::allCases()) rtl += language.isRTL();
    EXPECT_EQ(rtl, 3);
    EXPECT_TRUE(VornLanguage(L::he).isRTL());

    // The order follows the English names, not the codes, which is why both Chinese forms stand
    // before Croatian.
    const auto sorted = VornLanguage::sortedCases();
    const std::vector<std::string_view> start{
        "Arabic", "Azerbaijani", "Bulgarian", "Catalan", "Chinese (Simplified)", "Chinese (Traditional)", "Croatian"};
    for (std::size_t i = 0; i < start.size(); ++i) EXPECT_EQ(sorted[i].englishName(), start[i]);
}

TEST_F(VornLanguageTest, StoredPreferenceDecidesTheCurrentLanguage) {
    preferLanguages("fr_CA:en_US");
    // Nothing is stored yet, and that reads as "system".
    EXPECT_EQ(VornLanguage::storedPreferenceCode(), "system");
    EXPECT_TRUE(VornLanguage::isFollowingSystem());
    EXPECT_EQ(VornLanguage::current(), L::fr);

    // Blanks and line ends around a stored code are dropped.
    store("  de \n");
    EXPECT_EQ(VornLanguage::storedPreferenceCode(), "de");
    EXPECT_EQ(VornLanguage::current(), L::de);
    EXPECT_EQ(VornLanguageSelection::current(), VornLanguageSelection::explicitLanguage(L::de));

    store("SYSTEM");
    EXPECT_TRUE(VornLanguage::isFollowingSystem());
    EXPECT_EQ(VornLanguage::current(), L::fr);
    EXPECT_EQ(VornLanguageSelection::current(), VornLanguageSelection::system());
    EXPECT_EQ(VornLanguageSelection::current().resolvedLanguage(), L::fr);

    // An unknown code is not the same as "system": the language still comes from the desktop, but
    // isFollowingSystem is false and the selection is an explicit French.
    store("xx");
    EXPECT_FALSE(VornLanguage::isFollowingSystem());
    EXPECT_EQ(VornLanguage::current(), L::fr);
    EXPECT_EQ(VornLanguageSelection::current(), VornLanguageSelection::explicitLanguage(L::fr));
}

TEST_F(VornLanguageTest, SystemLanguageComesFromTheDesktopLocaleVariables) {
    // The "@latin" part is cut off. Serbian is not among the languages, so English is the result
    // until LANG offers Turkish.
    preferLanguages("sr_RS@latin");
    EXPECT_EQ(VornLanguage::systemResolved(), L::en);
    vorn::test::ScopedEnvironment lang("LANG", "tr_TR.UTF-8");
    EXPECT_EQ(VornLanguage::systemResolved(), L::tr);
    // LC_ALL outranks LANG, and "C" names no language. That hides Turkish and leaves only the
    // entry from LANGUAGE.
    vorn::test::ScopedEnvironment all("LC_ALL", "C");
    EXPECT_EQ(VornLanguage::systemPreferredLanguages(), std::vector<std::string>{"sr_RS"});
    EXPECT_EQ(VornLanguage::systemResolved(), L::en);
    // The first entry that matches wins: "xx" is passed over and "de" is never reached.
    EXPECT_EQ(VornLanguage::resolve({"xx", "pt-PT", "de"}), L::ptPT);
    EXPECT_EQ(VornLanguage::resolve({}), L::en);
}

TEST_F(VornLanguageTest, DecodingNeverFails) {
    preferLanguages("ja");
    struct Case {
        nlohmann::json value;
        L expected;
    };
    // Numbers, null, empty text and unknown names give Japanese, the desktop's language here,
    // instead of an error. Strings get the same loose matching as tags.
    const Case cases[] = {
        {"pt_BR", L::ptBR}, {"system", L::ja},      {"", L::ja},     {42, L::ja},
        {nullptr, L::ja},   {"zh-Hant", L::zhHant}, {" sv ", L::sv}, {"klingon", L::ja},
    };
    for (const auto& c : cases) EXPECT_EQ(VornLanguage::decode(c.value), c.expected) << c.value.dump();
    // Written with a hyphen, although the underscore form is also read.
    EXPECT_EQ(VornLanguage(L::ptBR).encode(), nlohmann::json("pt-BR"));
}

TEST_F(VornLanguageTest, SettingKeepsTheChoiceAndAnswersTheLanguageItResolvesTo) {
    preferLanguages("it");
    EXPECT_EQ(VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(L::ptPT)), L::ptPT);
    EXPECT_EQ(stored(), "pt-PT");
    EXPECT_EQ(VornLanguage::current(), L::ptPT);

    // The choice is stored, not its result: "system" and not "it". That is why the later desktop
    // change to Swedish takes effect without another call.
    EXPECT_EQ(VornLanguage::setCurrent(VornLanguageSelection::system()), L::it);
    EXPECT_EQ(stored(), "system");
    EXPECT_TRUE(VornLanguage::isFollowingSystem());
    preferLanguages("sv");  // the desktop changed its language
    EXPECT_EQ(VornLanguage::current(), L::sv);
}

}  // namespace
