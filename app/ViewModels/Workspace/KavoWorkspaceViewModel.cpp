/*
 * Builds the workspace's parts, hands each view a bundle of references to the parts it needs, and
 * routes events from outside the window into them. Notification clicks, store changes and focus
 * changes come in through a handler or an observer and pass through `later()`, so they are handled
 * after the reporting call has returned. Start-up runs in the constructor and then in
 * `startRuntimeIfNeeded()`; `prepareForTermination()` stops the activity first and saves
 * afterwards. The parts hold the state, so the functions here mostly decide order and conditions.
 */
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoServiceLookup.hpp"

namespace vorn {

// Members initialize in the order the header declares them, and `parts_` comes after the four
// pointers because it takes the whole `dependencies` object. The notifier and the activation
// source are copied, so the parts still receive them; the two change sources are moved out and
// stay with this class.
KavoWorkspaceViewModel::KavoWorkspaceViewModel(Dependencies dependencies)
    : notifier_(dependencies.notifier),
      dataChangedSource_(std::move(dependencies.dataChangedSource)),
      storeFolderChanges_(std::move(dependencies.storeFolderChanges)),
      appActivation_(dependencies.appActivation),
      parts_(std::move(dependencies)) {
    // Both steps run before this class registers its handler and observers below, so none of those
    // events is queued until the starting state is in place.
    parts_.storeReload.catchUpAtStart();
    parts_.selectionCommands.restoreAtStart();

    // Cleared by the destructor, so the handler never outlives the view model.
    if (notifier_)
        notifier_->setActivationHandler([this](const std::string& serviceID) {
            // The id is captured by copy, because the handler's reference may no longer be valid
            // when the posted action runs.
            later([this, serviceID] { handleNotificationActivation(serviceID); });
        });
    observeExternalStoreChanges();
    observeAppFocusForPrivacyBlur();
}

KavoWorkspaceViewModel::~KavoWorkspaceViewModel() {
    if (notifier_) notifier_->setActivationHandler(nullptr);
}

// The feed model fills both `state` and `editing`, so an edit made through one is seen through the
// other.
KavoNotificationFeed KavoWorkspaceViewModel::notificationFeed() {
    return {.state = parts_.feed,
            .editing = parts_.feed,
            .actions = parts_.feedCommands,
            .clock = parts_.clock,
            .scheduler = parts_.scheduler};
}

KavoSettingsEditing KavoWorkspaceViewModel::settingsEditing() {
    return {.state = parts_.settings, .actions = parts_.settingsCommands};
}

KavoSplitViewControl KavoWorkspaceViewModel::splitViewControl() {
    return {.state = parts_.splitView, .actions = parts_.splitViewCommands};
}

// The banners model is passed twice, once to be read and once as the attention strip's control.
KavoServicePaneActions KavoWorkspaceViewModel::servicePaneActions() {
    return {.runtime = parts_.runtime,
            .banners = parts_.banners,
            .settings = parts_.settings,
            .sleep = parts_.hibernation,
            .pages = parts_.pageCommands,
            .serviceActions = parts_.serviceListCommands,
            .sheets = parts_.presentation,
            .attentionStrip = parts_.banners};
}

KavoServiceAdding KavoWorkspaceViewModel::serviceAdding() {
    return {.serviceList = parts_.serviceList,
            .creating = parts_.serviceListCommands,
            .sheets = parts_.presentation,
            .toasts = parts_.banners};
}

KavoServiceEditing KavoWorkspaceViewModel::serviceEditing() {
    return {.updating = parts_.serviceListCommands, .sheets = parts_.presentation};
}

// The right panel is driven by the settings commands, while the overlays belong to the
// presentation commands.
KavoWindowPanels KavoWorkspaceViewModel::windowPanels() {
    return {
        .overlays = parts_.presentation, .rightPanel = parts_.settingsCommands, .actions = parts_.windowPanelCommands};
}

// The chat is passed as this object rather than as the assistant itself, so building the host does
// not create the assistant; that waits for `aiChatControl()`.
KavoAssistantPanelHost KavoWorkspaceViewModel::assistantPanelHost() {
    return {.selection = parts_.selection,
            .settings = parts_.settings,
            .chat = *this,
            .aiSettings = parts_.presentation,
            .pages = parts_.pageCommands};
}

KavoAIChatControl& KavoWorkspaceViewModel::aiChatControl() { return parts_.assistant.get(); }

// The action may capture `this` freely: `lifetime_` is the last member declared and so the first
// destroyed, which makes the weak pointer expire before the observers and the parts go.
void KavoWorkspaceViewModel::later(std::function<void()> action) {
    parts_.scheduler.post([weak = std::weak_ptr(lifetime_), action = std::move(action)] {
        if (weak.lock()) action();
    });
}

// The running idle timer doubles as the mark that start-up is done, so a repeated call returns
// without waking services again.
void KavoWorkspaceViewModel::startRuntimeIfNeeded() {
    if (parts_.hibernation.idleTimerRunning()) return;
    parts_.hibernation.wakeAtStart();
    parts_.hibernation.startIdleTimer();
    parts_.controlAPISwitch.follow();
}

// Either source may be null and is then skipped. Both lead to the same reload, and the returned
// observations are kept in members so that shut-down can end them.
void KavoWorkspaceViewModel::observeExternalStoreChanges() {
    if (dataChangedSource_)
        cliDataObserver_ = dataChangedSource_->observe([this] { later([this] { reloadFromDiskSilently(); }); });
    // The folder's source reports a burst of events (a temporary file, a rename) once, after its writer is done.
    if (storeFolderChanges_)
        storeFolderObserver_ = storeFolderChanges_->observe([this] { later([this] { reloadFromDiskSilently(); }); });
}

void KavoWorkspaceViewModel::observeAppFocusForPrivacyBlur() {
    if (!appActivation_) return;
    // The activity value is captured with the event, so two quick focus changes are each handled
    // with their own value.
    appActiveObserver_ = appActivation_->observe([this](bool active) {
        later([this, active] {
            parts_.privacyLock.applicationActivityChanged(active);
            // The dock's urgent hint stays until the user comes back.
            if (active) parts_.dock->endAttentionRequest();
        });
    });
}

void KavoWorkspaceViewModel::reloadFromDiskSilently() { parts_.storeReload.takeOutsideChanges(); }

// Selecting a service, the catalog, the hub and the feed drawer also ask for the window; do not
// disturb, sleep and the privacy lock act without bringing it up.
void KavoWorkspaceViewModel::handleURLCommand(const KavoURLCommand& command) {
    auto openWindow = [this] {
        if (parts_.reports.onOpenMainWindowRequested) parts_.reports.onOpenMainWindowRequested();
    };
    switch (command.kind) {
        case KavoURLCommand::Kind::selectService:
            // A query that matches no service leaves the selection alone, and the window is still
            // asked for.
            if (const auto* found = KavoServiceLookup::matching(parts_.serviceList.services.get(), command.query))
                selectServiceFromOutside(found->id);
            openWindow();
            break;
        case KavoURLCommand::Kind::openAddCatalog:
            // Here the window is asked for before the catalog is shown, while the service and feed
            // commands change the state first.
            openWindow();
            parts_.presentation.showCatalog();
            break;
        case KavoURLCommand::Kind::toggleDoNotDisturb:
            parts_.doNotDisturb.toggleDoNotDisturb(command.enabled);
            break;
        case KavoURLCommand::Kind::openHub:
            openWindow();
            break;
        case KavoURLCommand::Kind::sleepInactive:
            parts_.hibernation.sleepInactiveServices(false);
            break;
        case KavoURLCommand::Kind::toggleFeedDrawer:
            // As the header's feed button: a drawer on the assistant turns to the feed.
            // Under the privacy lock the window comes up on the lock, with the drawer as it was.
            if (parts_.presentation.windowTakesRequests().get())
                parts_.settingsCommands.toggleRightPanel(KavoRightPanelMode::feed);
            openWindow();
            break;
        case KavoURLCommand::Kind::lockPrivacy:
            parts_.windowPanelCommands.lockPrivacy();
            break;
    }
}

// Text that does not parse as an id selects nothing, but the click still asks for the window.
void KavoWorkspaceViewModel::handleNotificationActivation(const std::string& serviceIDText) {
    if (auto id = VornUUID::parse(serviceIDText)) selectServiceFromOutside(*id);
    if (parts_.reports.onOpenMainWindowRequested) parts_.reports.onOpenMainWindowRequested();
}

void KavoWorkspaceViewModel::selectServiceFromOutside(const VornUUID& serviceID) {
    if (parts_.presentation.windowTakesRequests().get()) parts_.selectionCommands.selectService(serviceID, true);
}

// The order matters: activity that could still change state is stopped first, then the observers
// are dropped, then the state is saved, and the pages go last.
void KavoWorkspaceViewModel::prepareForTermination() {
    parts_.badges.stop();
    parts_.doNotDisturb.dropSnooze();
    // Only what exists is stopped: creating the assistant just to stop it helps nobody.
    if (auto* assistant = parts_.assistant.ifMade()) assistant->stopRunning();
    parts_.controlAPISwitch.stop();
    parts_.pool.cancelAndCleanupActiveDownloads();
    parts_.dock->reset();
    parts_.hibernation.stopIdleTimer();
    // Dropped before the saving below, so a change reported from here on queues no further reload
    // or focus handling.
    cliDataObserver_.reset();
    storeFolderObserver_.reset();
    appActiveObserver_.reset();
    // The settings and the feed persist before `writeNow()`, so that the write comes after their
    // latest state.
    parts_.settings.persist();
    parts_.feed.persist();
    // A file deleted under the application that it has not written back yet, and saves the disk refused so far.
    (void)parts_.store->takeOutsideChanges();
    // Written while the pages and the window go; the delegate's last flush waits for the disk.
    parts_.store->writeNow();
    for (const auto& id : parts_.pool.residentServiceIDs()) parts_.pool.hibernate(id);
}

}  // namespace vorn
