#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// What the tray item shows, apart from how it is drawn: its symbol, short title and tooltip, and
// the entries of its menu.
struct KavoTrayPresentation {
    static constexpr const char* idleTooltip = "VornKavo \u2014 Unified Messaging Hub";

    struct Badge {
        std::string symbolName;
        // Beside the symbol: " 12", " 99+", " •" or nothing.
        std::string shortTitle;
        // The count to draw into the image while messages are unread.
        std::optional<std::string> countText;
        bool needsAttention = false;

        bool operator==(const Badge&) const = default;
    };

    enum class MenuCommand { openMainWindow, sleepInactive, toggleDoNotDisturb, privacyLock, quit };
    // A separator has no command.
    struct MenuEntry {
        std::string title;
        std::optional<MenuCommand> command;

        bool operator==(const MenuEntry&) const = default;
    };

    // Do-not-disturb first, then unread messages (in the language's digits), then activity.
    static Badge badge(std::int64_t unreadTotal, bool doNotDisturb, bool hasActivityDot, VornLanguage language);
    // "VornKavo · Slack: 3 · Mail: 120" for the services with unread messages, in list order and
    // uncapped; the idle tooltip when there are none. The same names in every language, parted and set apart
    // with its marks and colon ("Slack\u00A0: 3" in French), the counts in its digits.
    static std::string tooltip(const std::vector<KavoServiceInstance>& services,
                               const std::map<VornUUID, KavoServiceRuntimeState>& runtimeStates, VornLanguage language);
    static std::vector<MenuEntry> menu(VornLanguage language, bool doNotDisturb);
};

}  // namespace vorn
