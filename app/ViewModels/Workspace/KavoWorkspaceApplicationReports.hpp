#pragma once

#include <functional>

namespace vorn {

// What the workspace reports to the application that wires it; given once, at construction, and an
// empty one is skipped. What the settings switch in the application follows the settings instead.
struct KavoWorkspaceApplicationReports {
    std::function<void()> onOpenMainWindowRequested;
};

}  // namespace vorn
