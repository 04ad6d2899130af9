#include "app/ViewModels/Rules/KavoWindowPanelCommands.hpp"

namespace vorn {

KavoWindowPanelCommands::KavoWindowPanelCommands(Parts parts) : parts_(parts) {}

void KavoWindowPanelCommands::toggleCompactSidebar() {
    parts_.settingsCommands.updateSettings([](KavoSettings& s) { s.compactSidebar = !s.compactSidebar; });
}

// Locking also closes what takes input above the lock: the quick switcher and the catalog.
void KavoWindowPanelCommands::lockPrivacy() {
    parts_.privacyLock.lock();
    parts_.presentation.closeForPrivacyLock();
}

}  // namespace vorn
