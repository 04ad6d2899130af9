#include "app/ViewModels/Rules/KavoPresentationCommands.hpp"

namespace vorn {

KavoPresentationCommands::KavoPresentationCommands(Parts parts)
    : privacyLock_(parts.privacyLock), settings_(parts.settings), banners_(parts.banners), logger_(parts.logger) {}

void KavoPresentationCommands::showCatalog() {
    if (!privacyLock_.isPrivacyLocked.get()) showCatalogSheet_.set(true);
}

void KavoPresentationCommands::dismissCatalog() { showCatalogSheet_.set(false); }

void KavoPresentationCommands::toggleQuickSwitcher() {
    showQuickSwitcher_.set(!showQuickSwitcher_.get() && !privacyLock_.isPrivacyLocked.get());
}

void KavoPresentationCommands::dismissQuickSwitcher() { showQuickSwitcher_.set(false); }

void KavoPresentationCommands::showSettings() {
    settingsInitialTab_.set("general");
    showSettingsSheet_.set(true);
}

void KavoPresentationCommands::dismissSettings() { showSettingsSheet_.set(false); }

void KavoPresentationCommands::editService(const KavoServiceInstance& service) { editingService_.set(service); }

void KavoPresentationCommands::dismissServiceEditor() { editingService_.set(std::nullopt); }

void KavoPresentationCommands::closeForPrivacyLock() {
    dismissQuickSwitcher();
    dismissCatalog();
}

void KavoPresentationCommands::showAISettings() {
    settingsInitialTab_.set("ai");
    showSettingsSheet_.set(true);
}

}  // namespace vorn
