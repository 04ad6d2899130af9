#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// The tabs of the settings sheet, in rail order.
enum class KavoSettingsTab { general, aiAgent, privacy, performance, languageCLI, versionLogs };

inline constexpr std::array<KavoSettingsTab, 6> allSettingsTabs{
    KavoSettingsTab::general,     KavoSettingsTab::aiAgent,     KavoSettingsTab::privacy,
    KavoSettingsTab::performance, KavoSettingsTab::languageCLI, KavoSettingsTab::versionLogs};

struct KavoSettingsTabs {
    static std::string_view rawValue(KavoSettingsTab tab);
    // Nothing for any other text.
    static std::optional<KavoSettingsTab> fromRawValue(std::string_view text);
    static std::string title(KavoSettingsTab tab, VornLanguage language);
    static std::string_view symbol(KavoSettingsTab tab);
    // The tab the sheet opens on: the AI tab for exactly "ai", else the general one.
    static KavoSettingsTab initialTab(std::string_view settingsInitialTab);
};

// What the settings sheet holds while it is open: the chosen tab and whether the live memory
// section is open. The memory sampler runs only while both show it; each change answers what the
// sampler should do.
class KavoSettingsUIState {
public:
    enum class SamplerAction { none, start, stop };

    explicit KavoSettingsUIState(KavoSettingsTab first) : selectedTab_(first) {}

    KavoSettingsTab selectedTab() const { return selectedTab_; }
    bool isMemoryMonitorExpanded() const { return isMemoryMonitorExpanded_; }

    SamplerAction select(KavoSettingsTab tab);
    SamplerAction setMemoryMonitorExpanded(bool expanded);

private:
    KavoSettingsTab selectedTab_;
    bool isMemoryMonitorExpanded_ = false;
};

}  // namespace vorn
