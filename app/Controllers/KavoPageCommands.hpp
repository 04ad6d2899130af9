#pragma once

namespace vorn {

class KavoWorkspaceViewModel;

// Page commands on the selected service that the menus and the stage share.
struct KavoPageCommands {
    // Reloads the selected service's page (from the origin when `hard`), or wakes the service
    // when it has no page; nothing without a selection.
    static void reloadActive(KavoWorkspaceViewModel& viewModel, bool hard);
};

}  // namespace vorn
