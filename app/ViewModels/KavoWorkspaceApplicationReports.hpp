#pragma once

#include <cstdint>
#include <functional>

namespace vorn {

// What the workspace reports to the application that wires it; given once, at construction, and an
// empty one is skipped.
struct KavoWorkspaceApplicationReports {
    std::function<void(bool hideDockIcon)> onActivationPolicyChanged;
    std::function<void(bool showMenuBarIcon)> onMenuBarVisibilityChanged;
    std::function<void(bool enabled)> onGlobalHotkeyPreferenceChanged;
    std::function<void()> onOpenMainWindowRequested;
    std::function<void(std::int64_t unreadTotal, bool doNotDisturb)> onUnreadSummaryChanged;
};

}  // namespace vorn
