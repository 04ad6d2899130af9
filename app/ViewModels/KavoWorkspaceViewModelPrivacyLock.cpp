// The privacy lock and the sheets and overlays that must not open above it.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

namespace vorn {

// Locks before closing the sheets. In the other order there would be a moment with the sheets gone
// and the lock not yet set, in which one could be opened again.
void KavoWorkspaceViewModel::lockPrivacy() {
    privacyLock_.lock();
    presentation_.closeForPrivacyLock();
}

// These forwards add no check of the lock, so a refusal to open while locked has to come from
// presentation_.
void KavoWorkspaceViewModel::showCatalog() { presentation_.showCatalog(); }

void KavoWorkspaceViewModel::dismissCatalog() { presentation_.dismissCatalog(); }

void KavoWorkspaceViewModel::toggleQuickSwitcher() { presentation_.toggleQuickSwitcher(); }

void KavoWorkspaceViewModel::dismissQuickSwitcher() { presentation_.dismissQuickSwitcher(); }

void KavoWorkspaceViewModel::showSettings() { presentation_.showSettings(); }

void KavoWorkspaceViewModel::dismissSettings() { presentation_.dismissSettings(); }

void KavoWorkspaceViewModel::editService(const KavoServiceInstance& service) { presentation_.editService(service); }

void KavoWorkspaceViewModel::dismissServiceEditor() { presentation_.dismissServiceEditor(); }

}  // namespace vorn
