#include "app/ViewModels/KavoPresentationModel.hpp"

namespace vorn {

KavoPresentationModel::KavoPresentationModel(const KavoPrivacyLockModel& privacyLock) : privacyLock_(privacyLock) {}

void KavoPresentationModel::showCatalog() {
    if (!privacyLock_.isPrivacyLocked.get()) showCatalogSheet.set(true);
}

void KavoPresentationModel::dismissCatalog() { showCatalogSheet.set(false); }

void KavoPresentationModel::toggleQuickSwitcher() {
    showQuickSwitcher.set(!showQuickSwitcher.get() && !privacyLock_.isPrivacyLocked.get());
}

void KavoPresentationModel::dismissQuickSwitcher() { showQuickSwitcher.set(false); }

void KavoPresentationModel::showSettings() {
    settingsInitialTab.set("general");
    showSettingsSheet.set(true);
}

void KavoPresentationModel::dismissSettings() { showSettingsSheet.set(false); }

void KavoPresentationModel::editService(const KavoServiceInstance& service) { editingService.set(service); }

void KavoPresentationModel::dismissServiceEditor() { editingService.set(std::nullopt); }

void KavoPresentationModel::closeForPrivacyLock() {
    dismissQuickSwitcher();
    dismissCatalog();
}

void KavoPresentationModel::showAISettings() {
    settingsInitialTab.set("ai");
    showSettingsSheet.set(true);
}

}  // namespace vorn
