#include "kit/Localization/ToolkitMessageLanguage.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/unit/ScopedEnvironment.hpp"

namespace {

using vorn::ToolkitMessageLanguage;
using vorn::test::ScopedEnvironment;
using L = vorn::VornLanguage;

bool holds(const std::vector<std::string>& environment, const std::string& entry) {
    return std::find(environment.begin(), environment.end(), entry) != environment.end();
}

TEST(ToolkitMessageLanguageTest, TheLibrariesFollowTheInterfaceWhileTheDesktopKeepsItsOwn) {
    const ScopedEnvironment desktop("LANGUAGE", "fr_CA:en_US");
    ToolkitMessageLanguage::use(L::de);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "de");
    EXPECT_EQ(ToolkitMessageLanguage::desktopValue(), "fr_CA:en_US");
    EXPECT_EQ(L::systemPreferredLanguages().front(), "fr_CA");  // the desktop's language, not the interface's
    const auto environment = ToolkitMessageLanguage::desktopEnvironment();
    EXPECT_TRUE(holds(environment, "LANGUAGE=fr_CA:en_US"));
    EXPECT_FALSE(holds(environment, "LANGUAGE=de"));

    ToolkitMessageLanguage::use(L::ptPT);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "pt_PT:pt");
    EXPECT_EQ(ToolkitMessageLanguage::desktopValue(), "fr_CA:en_US");

    // A value set by another hand since is the desktop's own.
    setenv("LANGUAGE", "nl", 1);
    EXPECT_EQ(ToolkitMessageLanguage::desktopValue(), "nl");
    ToolkitMessageLanguage::use(L::ja);
    EXPECT_EQ(ToolkitMessageLanguage::desktopValue(), "nl");
}

TEST(ToolkitMessageLanguageTest, ADesktopWithoutTheVariableStartsProgramsWithoutIt) {
    const ScopedEnvironment desktop("LANGUAGE", std::nullopt);
    ToolkitMessageLanguage::use(L::zhHant);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "zh_TW");
    EXPECT_EQ(ToolkitMessageLanguage::desktopValue(), std::nullopt);
    const auto environment = ToolkitMessageLanguage::desktopEnvironment();
    EXPECT_FALSE(std::any_of(environment.begin(), environment.end(),
                             [](const std::string& entry) { return entry.starts_with("LANGUAGE="); }));
}

}  // namespace
