#include "app/ViewModels/KavoPresentationModel.hpp"

namespace vorn {

KavoPresentationModel::KavoPresentationModel(Parts parts)
    : privacyLock_(parts.privacyLock), settings_(parts.settings), banners_(parts.banners), logger_(parts.logger) {}

void KavoPresentationModel::showCatalog() {
    if (!privacyLock_.isPrivacyLocked.get()) showCatalogSheet_.set(true);
}

void KavoPresentationModel::dismissCatalog() { showCatalogSheet_.set(false); }

void KavoPresentationModel::toggleQuickSwitcher() {
    showQuickSwitcher_.set(!showQuickSwitcher_.get() && !privacyLock_.isPrivacyLocked.get());
}

void KavoPresentationModel::dismissQuickSwitcher() { showQuickSwitcher_.set(false); }

void KavoPresentationModel::showSettings() {
    settingsInitialTab_.set("general");
    showSettingsSheet_.set(true);
}

void KavoPresentationModel::dismissSettings() { showSettingsSheet_.set(false); }

void KavoPresentationModel::editService(const KavoServiceInstance& service) { editingService_.set(service); }

void KavoPresentationModel::dismissServiceEditor() { editingService_.set(std::nullopt); }

void KavoPresentationModel::closeForPrivacyLock() {
    dismissQuickSwitcher();
    dismissCatalog();
}

void KavoPresentationModel::showAISettings() {
    settingsInitialTab_.set("ai");
    showSettingsSheet_.set(true);
}

}  // namespace vorn
