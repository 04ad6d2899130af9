/*
 * Chooses between reloading and waking by asking the web pool whether the selected service has a
 * web view at this moment.
 */
#include "app/Controllers/KavoPageCommands.hpp"

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

namespace vorn {

void KavoPageCommands::reloadActive(KavoWorkspaceViewModel& viewModel, bool hard) {
    const auto service = viewModel.selectedService();
    if (!service) return;
    if (viewModel.webPool().hasWebView(service->id))
        viewModel.webPool().reload(service->id, hard);
    else
        viewModel.wakeService(*service);
}

}  // namespace vorn
