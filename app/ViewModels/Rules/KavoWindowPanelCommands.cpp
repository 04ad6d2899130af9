/*
 * Flips the compact rail's setting through the settings commands and hands the lock request
 * straight to the privacy lock model.
 */
#include "app/ViewModels/Rules/KavoWindowPanelCommands.hpp"

namespace vorn {

KavoWindowPanelCommands::KavoWindowPanelCommands(Parts parts) : parts_(parts) {}

void KavoWindowPanelCommands::toggleCompactSidebar() {
    parts_.settingsCommands.updateSettings([](KavoSettings& s) { s.compactSidebar = !s.compactSidebar; });
}

void KavoWindowPanelCommands::lockPrivacy() { parts_.privacyLock.lock(); }

}  // namespace vorn
