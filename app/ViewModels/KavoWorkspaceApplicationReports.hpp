#pragma once

#include <functional>

namespace vorn {

// What the workspace reports to the application that wires it; given once, at construction, and an
// empty one is skipped.
struct KavoWorkspaceApplicationReports {
    std::function<void(bool hideDockIcon)> onActivationPolicyChanged;
    std::function<void(bool showMenuBarIcon)> onMenuBarVisibilityChanged;
    std::function<void(bool enabled)> onGlobalHotkeyPreferenceChanged;
    std::function<void()> onOpenMainWindowRequested;
};

}  // namespace vorn
