/*
 * Opens and closes the window's sheets and overlays by setting published flags and values.
 * Requests to open pass one gate, windowTakesRequests_, which followPrivacyLock keeps opposite to
 * the lock; dismissals pass no gate, so they also work while locked.
 */
#include "app/ViewModels/Rules/KavoPresentationCommands.hpp"

namespace vorn {

KavoPresentationCommands::KavoPresentationCommands(Parts parts)
    : privacyLock_(parts.privacyLock), settings_(parts.settings), banners_(parts.banners), logger_(parts.logger) {
    // Applied once by hand, so a lock already on at construction shuts the gate without waiting
    // for a change.
    followPrivacyLock(privacyLock_.isPrivacyLocked.get());
    privacyLockFollowed_ =
        privacyLock_.isPrivacyLocked.signalChanged().connect([this](bool locked) { followPrivacyLock(locked); });
}

// Whatever is open over the window would show the conversations, or take the keys, above the lock.
void KavoPresentationCommands::followPrivacyLock(bool locked) {
    // The gate shuts before the dismissals, so a request to open made while they run is refused.
    windowTakesRequests_.set(!locked);
    banners_.holdWhatPagesCause(!windowTakesRequests_.get());
    if (!locked) return;
    dismissQuickSwitcher();
    dismissCatalog();
    dismissServiceEditor();
    dismissSettings();
}

void KavoPresentationCommands::showCatalog() {
    if (windowTakesRequests_.get()) showCatalogSheet_.set(true);
}

void KavoPresentationCommands::dismissCatalog() { showCatalogSheet_.set(false); }

void KavoPresentationCommands::toggleQuickSwitcher() {
    // Closing is possible at any time; a hidden switcher stays hidden while the gate is shut.
    showQuickSwitcher_.set(!showQuickSwitcher_.get() && windowTakesRequests_.get());
}

void KavoPresentationCommands::dismissQuickSwitcher() { showQuickSwitcher_.set(false); }

void KavoPresentationCommands::showSettings() { openSettingsOn("general"); }

void KavoPresentationCommands::dismissSettings() { showSettingsSheet_.set(false); }

void KavoPresentationCommands::editService(const KavoServiceInstance& service) {
    if (windowTakesRequests_.get()) editingService_.set(service);
}

void KavoPresentationCommands::dismissServiceEditor() { editingService_.set(std::nullopt); }

void KavoPresentationCommands::showAISettings() { openSettingsOn("ai"); }

void KavoPresentationCommands::openSettingsOn(const char* tab) {
    if (!windowTakesRequests_.get()) return;
    // The tab is set first, so whoever reacts to the sheet opening reads the right one.
    settingsInitialTab_.set(tab);
    showSettingsSheet_.set(true);
}

}  // namespace vorn
