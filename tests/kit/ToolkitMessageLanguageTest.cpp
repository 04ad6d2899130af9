/*
 * The toolkit's libraries pick their message language from $LANGUAGE, and these tests pin how that
 * variable is taken over. use() writes the interface language into it while desktopValue() keeps
 * what the desktop had set, and start() also makes translation possible under the C locale. The
 * scoped helpers are set up before the first call, because use() must find the desktop's value in
 * place.
 */
#include "kit/Localization/ToolkitMessageLanguage.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/ScopedProcessLocale.hpp"

namespace {

using vorn::ToolkitMessageLanguage;
using vorn::test::ScopedEnvironment;
using L = vorn::VornLanguage;

TEST(ToolkitMessageLanguageTest, TheLibrariesFollowTheInterfaceWhileTheDesktopKeepsItsOwn) {
    const ScopedEnvironment desktop("LANGUAGE", "fr_CA:en_US");
    ToolkitMessageLanguage::use(L::de);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "de");
    EXPECT_EQ(ToolkitMessageLanguage::desktopValue(), "fr_CA:en_US");
    EXPECT_EQ(L::systemPreferredLanguages().front(), "fr_CA");  // the desktop's language, not the interface's

    // A second switch must not take the "de" written above for the desktop's own value.
    ToolkitMessageLanguage::use(L::ptPT);
    // The value is a colon-separated list in order of preference, so general Portuguese serves
    // where no pt_PT translation exists.
    EXPECT_STREQ(std::getenv("LANGUAGE"), "pt_PT:pt");
    EXPECT_EQ(ToolkitMessageLanguage::desktopValue(), "fr_CA:en_US");
}

TEST(ToolkitMessageLanguageTest, ADesktopWithoutTheVariableKeepsNone) {
    const ScopedEnvironment desktop("LANGUAGE", std::nullopt);
    ToolkitMessageLanguage::use(L::zhHant);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "zh_TW");
    EXPECT_EQ(ToolkitMessageLanguage::desktopValue(), std::nullopt);
}

// gettext translates nothing under the plain C locale, whatever $LANGUAGE says: the start lets it, and the
// C library's own messages then speak the interface language.
TEST(ToolkitMessageLanguageTest, TheStartMakesTheLibrariesSpeakTheInterfaceLanguageUnderTheCLocale) {
    const vorn::test::ScopedProcessLocale plain("C");
    const ScopedEnvironment desktop("LANGUAGE", std::nullopt);
    ToolkitMessageLanguage::use(L::de);
    // The variable already says "de" here, yet the message stays English because the process is
    // still in the C locale.
    EXPECT_STREQ(std::strerror(ENOENT), "No such file or directory");
    ToolkitMessageLanguage::start(L::de);
    EXPECT_STREQ(std::strerror(ENOENT), "Datei oder Verzeichnis nicht gefunden");
    // After start() a plain use() is enough to change the language of a running process.
    ToolkitMessageLanguage::use(L::fr);
    EXPECT_STREQ(std::strerror(ENOENT), "Aucun fichier ou dossier de ce type");
}

}  // namespace
