/*
 * Looks up each settings tab's name, titles and symbol in one table, and decides when the memory
 * monitor's sampler should run. The UI state only remembers the selected tab and whether the
 * monitor is expanded; it answers each change with an action that the caller has to carry out.
 */
#include "app/ViewState/KavoSettingsTab.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

struct TabInfo {
    std::string_view rawValue;
    std::string_view english;
    std::string_view turkish;
    std::string_view symbol;
};

// Rows are found by the enumerator's number, so they must stand in the order of `KavoSettingsTab`;
// a new tab needs its row at the same position.
constexpr std::array<TabInfo, 6> infos{{
    {"general", "General & Sleep", "Genel & Uyutma", "slider.horizontal.3"},
    {"aiAgent", "AI & MCP Agent", "AI & MCP Ajan", "sparkles"},
    {"privacy", "Alerts & Privacy", "Bildirim & Gizlilik", "hand.raised.fill"},
    {"performance", "Performance", "Performans", "gauge.with.dots.needle.33percent"},
    {"languageCLI", "Language & CLI", "Dil & CLI", "globe"},
    {"versionLogs", "Version & Logs", "Sürüm & Loglar", "doc.text.magnifyingglass"},
}};

const TabInfo& info(KavoSettingsTab tab) { return infos[static_cast<std::size_t>(tab)]; }

}  // namespace

std::string_view KavoSettingsTabs::rawValue(KavoSettingsTab tab) { return info(tab).rawValue; }

std::optional<KavoSettingsTab> KavoSettingsTabs::fromRawValue(std::string_view text) {
    // The comparison is exact, letter case included: "privacy" is found, "Privacy" gives none.
    for (const auto tab : allSettingsTabs)
        if (info(tab).rawValue == text) return tab;
    return std::nullopt;
}

std::string KavoSettingsTabs::title(KavoSettingsTab tab, VornLanguage language) {
    return vornText(info(tab).english, info(tab).turkish, language);
}

std::string_view KavoSettingsTabs::symbol(KavoSettingsTab tab) { return info(tab).symbol; }

KavoSettingsTab KavoSettingsTabs::initialTab(std::string_view settingsInitialTab) {
    return settingsInitialTab == "ai" ? KavoSettingsTab::aiAgent : KavoSettingsTab::general;
}

KavoSettingsUIState::SamplerAction KavoSettingsUIState::select(KavoSettingsTab tab) {
    selectedTab_ = tab;
    // Leaving the performance tab keeps the expanded flag, so coming back to it with the monitor
    // still open answers `start` again. `stop` is also given when no sampler was running, so the
    // caller must accept a repeated one.
    if (tab != KavoSettingsTab::performance) return SamplerAction::stop;
    return isMemoryMonitorExpanded_ ? SamplerAction::start : SamplerAction::none;
}

KavoSettingsUIState::SamplerAction KavoSettingsUIState::setMemoryMonitorExpanded(bool expanded) {
    isMemoryMonitorExpanded_ = expanded;
    return expanded ? SamplerAction::start : SamplerAction::stop;
}

}  // namespace vorn
