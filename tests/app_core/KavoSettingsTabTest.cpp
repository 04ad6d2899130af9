/*
 * Checks which settings tab a string opens, how tabs map to raw values and back, and when the
 * memory sampler is told to start or stop. Each select() or setMemoryMonitorExpanded() call
 * returns the action for the sampler, worked out from the tab and the monitor together, so the
 * calls in the last test depend on their order.
 */
#include "app/ViewState/KavoSettingsTab.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Action = KavoSettingsUIState::SamplerAction;

TEST(KavoSettingsTabTest, OnlyExactlyAiOpensTheAITab) {
    EXPECT_EQ(KavoSettingsTabs::initialTab("ai"), KavoSettingsTab::aiAgent);
    // Another case, a stray space or any other text falls back to the general tab, even
    // "performance".
    for (const char* other : {"general", "AI", " ai", "ai ", "", "aiAgent", "performance"})
        EXPECT_EQ(KavoSettingsTabs::initialTab(other), KavoSettingsTab::general) << '"' << other << '"';
}

TEST(KavoSettingsTabTest, RawValuesTitlesAndSymbolsGoBothWays) {
    for (const auto tab : allSettingsTabs)
        EXPECT_EQ(KavoSettingsTabs::fromRawValue(KavoSettingsTabs::rawValue(tab)), tab);
    // Unknown text gives no tab here instead of a default, and case counts.
    EXPECT_EQ(KavoSettingsTabs::fromRawValue("Performance"), std::nullopt);
    EXPECT_EQ(KavoSettingsTabs::title(KavoSettingsTab::privacy, VornLanguage::tr), "Bildirim & Gizlilik");
    EXPECT_EQ(KavoSettingsTabs::title(KavoSettingsTab::versionLogs, VornLanguage::en), "Version & Logs");
    EXPECT_EQ(KavoSettingsTabs::symbol(KavoSettingsTab::languageCLI), "globe");
}

TEST(KavoSettingsTabTest, TheSamplerRunsOnlyOnThePerformanceTabWithTheMonitorOpen) {
    KavoSettingsUIState state(KavoSettingsTab::general);
    EXPECT_EQ(state.select(KavoSettingsTab::performance), Action::none);  // monitor closed
    EXPECT_EQ(state.setMemoryMonitorExpanded(true), Action::start);
    EXPECT_EQ(state.select(KavoSettingsTab::performance), Action::start);  // again: starting twice does nothing
    // Leaving the tab stops the sampler although the monitor is still open.
    EXPECT_EQ(state.select(KavoSettingsTab::aiAgent), Action::stop);
    EXPECT_EQ(state.select(KavoSettingsTab::performance), Action::start);  // the monitor stayed open
    EXPECT_EQ(state.setMemoryMonitorExpanded(false), Action::stop);
    EXPECT_EQ(state.selectedTab(), KavoSettingsTab::performance);
}

}  // namespace
}  // namespace vorn
