/*
 * Builds the parts that hold the workspace's state, hands them references to one another, and
 * drives them from start-up to shut-down. The constructor restores the selection and connects the
 * outside callbacks, startRuntimeIfNeeded wakes pages and starts the idle timer, and
 * prepareForTermination stops activity before it saves. Notification clicks, reports of changed
 * data and focus changes are posted through later, which drops them once lifetime_ is gone;
 * external links from the web view pool are handled at once. The small methods in the middle hand
 * parts out to their callers, so what they return is of use only while this object lives.
 */
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoServiceLookup.hpp"

#include <algorithm>

namespace vorn {

// Members are built in the order the class declares them, whatever the order written here, so a
// part may only use ones declared above it. Declaring banners_ before settings_, for instance,
// would pass it the language of a model that does not exist yet. The pool, clock and scheduler are
// dereferenced and kept as references, so they must be set and must outlive this object. The
// clipboard goes to mcpRegistration_ without a move because pageCommands_ takes it by move further
// down.
KavoWorkspaceViewModel::KavoWorkspaceViewModel(Dependencies dependencies)
    : store_(std::move(dependencies.store)),
      webPool_(*dependencies.webPool),
      dockBadgeRenderer_(std::move(dependencies.dockBadgeRenderer)),
      clock_(*dependencies.clock),
      scheduler_(*dependencies.scheduler),
      logger_(dependencies.logger ? *dependencies.logger : VornAppLogger::shared("VornKavo")),
      notifier_(std::move(dependencies.notifier)),
      dataChangedSource_(std::move(dependencies.dataChangedSource)),
      appActivation_(std::move(dependencies.appActivation)),
      reports_(std::move(dependencies.reports)),
      mcpRegistration_(KavoProgramPlaces::current(), dependencies.clipboard),
      makeAIChat_(std::move(dependencies.makeAIChat)),
      makeControlAPIServer_(std::move(dependencies.makeControlAPIServer)),
      settings_(*store_, std::move(dependencies.loginItem), std::move(dependencies.languagePreference)),
      serviceList_(*store_),
      selection_(serviceList_),
      splitView_(serviceList_, selection_),
      feed_(*store_),
      banners_(clock_, scheduler_, settings_.language),
      privacyLock_(std::move(dependencies.ownerAuthenticator), logger_, settings_.language),
      presentation_(privacyLock_, settings_, banners_, logger_),
      badges_({.serviceList = serviceList_,
               .runtime = runtime_,
               .settings = settings_,
               .banners = banners_,
               .dock = *dockBadgeRenderer_,
               .scheduler = scheduler_}),
      settingsCommands_({.settings = settings_,
                         .banners = banners_,
                         .mcpRegistration = mcpRegistration_,
                         .controlAPIServer = [this]() -> KavoControlAPIServerControl& { return controlAPIServer(); },
                         .reports = reports_}),
      hibernation_({.pool = webPool_,
                    .serviceList = serviceList_,
                    .runtime = runtime_,
                    .selection = selection_,
                    .splitView = splitView_,
                    .settings = settings_,
                    .banners = banners_,
                    .clock = clock_,
                    .scheduler = scheduler_,
                    .logger = logger_}),
      selectionCommands_({.serviceList = serviceList_,
                          .runtime = runtime_,
                          .selection = selection_,
                          .settings = settings_,
                          .settingsCommands = settingsCommands_,
                          .feed = feed_,
                          .hibernation = hibernation_,
                          .clock = clock_}),
      feedCommands_({.feed = feed_,
                     .serviceList = serviceList_,
                     .runtime = runtime_,
                     .selection = selection_,
                     .splitView = splitView_,
                     .privacyLock = privacyLock_,
                     .settings = settings_,
                     .settingsCommands = settingsCommands_,
                     .dock = *dockBadgeRenderer_,
                     .clock = clock_,
                     .notifier = notifier_,
                     .appActivation = appActivation_,
                     .assistant = [this]() -> KavoAIChatControl& { return aiChatControl(); },
                     .selectionCommands = selectionCommands_,
                     .openMainWindow = reports_.onOpenMainWindowRequested}),
      pageReports_({.serviceList = serviceList_,
                    .runtime = runtime_,
                    .banners = banners_,
                    .notificationArrived =
                        [this](const std::string& title, const std::string& body, const std::optional<std::string>& tag,
                               bool silent, const VornUUID& serviceID) {
                            // feedCommands_ is declared before pageReports_, so it exists by the
                            // time a page's notification can get here.
                            feedCommands_.receive(title, body, tag, silent, serviceID);
                        }}),
      doNotDisturb_(settings_, settingsCommands_, banners_, clock_, scheduler_),
      pageCommands_({.pool = webPool_,
                     .serviceList = serviceList_,
                     .selection = selection_,
                     .settings = settings_,
                     .banners = banners_,
                     .clipboard = std::move(dependencies.clipboard),
                     .urlOpener = std::move(dependencies.urlOpener),
                     .agentBrowserLinks = std::move(dependencies.agentBrowserLinks),
                     .wake = [this](const KavoServiceInstance& service) { hibernation_.wakeService(service); }}),
      splitViewCommands_({.splitView = splitView_,
                          .serviceList = serviceList_,
                          .selection = selection_,
                          .selectionCommands = selectionCommands_,
                          .runtime = runtime_,
                          .feed = feed_,
                          .banners = banners_,
                          .pool = webPool_,
                          .clock = clock_,
                          .wake = [this](const KavoServiceInstance& service) { hibernation_.wakeService(service); }}),
      serviceListCommands_({.serviceList = serviceList_,
                            .runtime = runtime_,
                            .selection = selection_,
                            .splitView = splitView_,
                            .feed = feed_,
                            .banners = banners_,
                            .hibernation = hibernation_,
                            .selectionCommands = selectionCommands_,
                            .pool = webPool_,
                            .clock = clock_}),
      servicesBackup_({.store = *store_,
                       .serviceList = serviceList_,
                       .selection = selection_,
                       .settings = settings_,
                       .banners = banners_,
                       .filePanels = std::move(dependencies.filePanels),
                       .append =
                           [this](std::vector<KavoServiceInstance> added) {
                               serviceListCommands_.appendNewServices(std::move(added));
                           },
                       .selectionCommands = selectionCommands_}),
      windowPanelCommands_(
          {.presentation = presentation_, .privacyLock = privacyLock_, .settingsCommands = settingsCommands_}) {
    // Connected in the body, once pageReports_ and the parts it calls are fully built.
    webPool_.setDelegate(&pageReports_);
    // Cleared by the destructor; the pool hands over what it can parse at all.
    webPool_.setOnOpenExternalURL([this](const std::string& url) {
        // An address that parseLenient rejects is dropped without a message.
        if (const auto parsed = KavoURL::parseLenient(url)) pageCommands_.openExternalURL(*parsed);
    });

    const auto& list = serviceList_.services.get();
    // The runtime states are set up for the loaded list before the selection is restored, as
    // selectionCommands_ works on the same runtime_.
    runtime_.resetFor(list);
    selectionCommands_.restoreAtStart();

    // Cleared by the destructor, so the handler never outlives the view model.
    if (notifier_)
        notifier_->setActivationHandler([this](const std::string& serviceID) {
            // Posted instead of run inside the notifier's callback. The id is captured by value
            // because the referenced string may be gone when the action runs.
            later([this, serviceID] { handleNotificationActivation(serviceID); });
        });
    observeExternalCLIChanges();
    observeAppFocusForPrivacyBlur();
}

KavoWorkspaceViewModel::~KavoWorkspaceViewModel() {
    // The callbacks are cleared before any member is destroyed. The pool is only referenced here
    // and the notifier is shared, so both can outlive this object and would otherwise call into
    // parts that are gone.
    if (notifier_) notifier_->setActivationHandler(nullptr);
    webPool_.setDelegate(nullptr);
    webPool_.setOnOpenExternalURL(nullptr);
}

KavoServiceListing KavoWorkspaceViewModel::serviceListing() {
    return {.serviceList = serviceList_,
            .runtime = runtime_,
            .selection = selection_,
            .settings = settings_,
            .choosing = selectionCommands_};
}

// feed_ fills two places, read through state and changed through editing, while feedCommands_
// carries the actions that also involve other parts.
KavoNotificationFeed KavoWorkspaceViewModel::notificationFeed() {
    return {.state = feed_, .editing = feed_, .actions = feedCommands_, .clock = clock_, .scheduler = scheduler_};
}

// The state is a const reference, so a settings tab can read the model but has to change it
// through settingsCommands_, which applies the side effects.
KavoSettingsEditing KavoWorkspaceViewModel::settingsEditing() {
    return {.state = settings_, .actions = settingsCommands_};
}

KavoSplitViewControl KavoWorkspaceViewModel::splitViewControl() {
    return {.state = splitView_, .actions = splitViewCommands_};
}

// banners_ is handed over under two names, banners and attentionStrip, and both reach the same
// state.
KavoServicePaneActions KavoWorkspaceViewModel::servicePaneActions() {
    return {.runtime = runtime_,
            .banners = banners_,
            .settings = settings_,
            .sleep = hibernation_,
            .pages = pageCommands_,
            .serviceActions = serviceListCommands_,
            .sheets = presentation_,
            .attentionStrip = banners_};
}

KavoServiceAdding KavoWorkspaceViewModel::serviceAdding() {
    return {.serviceList = serviceList_, .creating = serviceListCommands_, .sheets = presentation_, .toasts = banners_};
}

KavoServiceEditing KavoWorkspaceViewModel::serviceEditing() {
    return {.updating = serviceListCommands_, .sheets = presentation_};
}

// settingsCommands_ serves as the right panel because the drawer's state is kept in the settings.
KavoWindowPanels KavoWorkspaceViewModel::windowPanels() {
    return {.overlays = presentation_, .rightPanel = settingsCommands_, .actions = windowPanelCommands_};
}

// Passes this object itself as the chat, so making the host creates no assistant; that waits for a
// call to aiChatControl.
KavoAssistantPanelHost KavoWorkspaceViewModel::assistantPanelHost() {
    return {.selection = selection_,
            .settings = settings_,
            .chat = *this,
            .aiSettings = presentation_,
            .pages = pageCommands_};
}

KavoAgentWorkspaceParts::Parts KavoWorkspaceViewModel::agentWorkspaceParts() {
    return {.listing = serviceListing(),
            .feed = feed_,
            .badges = badges_,
            .sleep = hibernation_,
            .doNotDisturb = doNotDisturb_,
            .banners = banners_,
            .pool = webPool_,
            .storeDirectory = store_->baseDirectory()};
}

// Calls the factory once and keeps the result, so later callers share one assistant. The factory
// must return an object, as it is dereferenced straight away.
KavoAIChatControl& KavoWorkspaceViewModel::aiChatControl() {
    if (!aiChat_) aiChat_ = makeAIChat_();
    return *aiChat_;
}

// Works like aiChatControl. Besides start-up, settingsCommands_ gets here through the closure it
// was given at construction, so both use the same server.
KavoControlAPIServerControl& KavoWorkspaceViewModel::controlAPIServer() {
    if (!controlAPIServer_) controlAPIServer_ = makeControlAPIServer_();
    return *controlAPIServer_;
}

// Posts the action together with a weak pointer to lifetime_. That member is declared last in the
// class and so destroyed first, which means a leftover action finds it expired before the parts it
// would touch are gone. Actions passed here can therefore capture this without a guard of their
// own.
void KavoWorkspaceViewModel::later(std::function<void()> action) {
    scheduler_.post([weak = std::weak_ptr(lifetime_), action = std::move(action)] {
        if (weak.lock()) action();
    });
}

// The running idle timer doubles as the mark that start-up has happened: a second call returns
// here without waking services or starting the server again.
void KavoWorkspaceViewModel::startRuntimeIfNeeded() {
    if (hibernation_.idleTimerRunning()) return;
    bootInitialServices();
    hibernation_.startIdleTimer();
    // With the setting off, the server is not even created here, since controlAPIServer makes it
    // when first called.
    if (settings_.settings.get().aiAgentControlAPIEnabled) controlAPIServer().start(settingsCommands_.controlAPIPort());
}

void KavoWorkspaceViewModel::bootInitialServices() {
    // The selected service is woken first, whatever lazyLoadOnLaunch and its own keepAwake say.
    // With nothing selected, the loop below decides alone.
    if (auto selected = selection_.selectedService()) hibernation_.wakeService(*selected);
    // Copied: waking publishes state that observers may answer by changing the list.
    const auto list = serviceList_.services.get();
    for (const auto& service : list) {
        // The selection is read afresh on each pass, because waking a service may have moved it.
        if (service.id == selection_.selectedServiceID.get()) continue;
        // With lazyLoadOnLaunch on, A selected, B marked keepAwake and C neither, A and B wake and
        // C stays asleep. With it off, all three wake.
        if (!settings_.settings.get().lazyLoadOnLaunch || service.keepAwake) hibernation_.wakeService(service);
    }
}

void KavoWorkspaceViewModel::observeExternalCLIChanges() {
    if (!dataChangedSource_) return;
    // The callback only posts the reload, so it never replaces the list in the middle of the
    // source's own call. Two reports in a row lead to two reloads.
    cliDataObserver_ = dataChangedSource_->observe([this] { later([this] { reloadFromDiskSilently(); }); });
}

void KavoWorkspaceViewModel::observeAppFocusForPrivacyBlur() {
    if (!appActivation_) return;
    appActiveObserver_ = appActivation_->observe([this](bool active) {
        later([this, active] {
            // The privacy lock hears of both gaining and losing focus, while the dock's hint ends
            // only on gaining it.
            privacyLock_.applicationActivityChanged(active);
            // The dock's urgent hint stays until the user comes back.
            if (active) dockBadgeRenderer_->endAttentionRequest();
        });
    });
}

// Reads the services and settings again, then brings the pages, the runtime states and the
// selection in line with them. The selection comes last because it is checked against the list and
// states updated above it.
void KavoWorkspaceViewModel::reloadFromDiskSilently() {
    // The other program's files win over changes of ours that have not reached the disk yet.
    store_->discardUnwrittenServicesAndSettings();
    // A copy, since the reload replaces the list and the old ids are still needed to find the
    // services that went away.
    const auto before = serviceList_.services.get();
    serviceList_.reloadFromStore();
    const auto& loaded = serviceList_.services.get();
    // With A, B and C before and A, C and D after, only B is hibernated; this loop leaves the new
    // D alone.
    for (const auto& service : before)
        if (!serviceList_.find(service.id)) webPool_.hibernate(service.id);
    runtime_.keepOnly(loaded);
    settings_.reloadFromStore();
    // A selection that is gone, or none while services came (the welcome screen was up), becomes
    // the first service.
    selectionCommands_.keepSelectionListed(false);
}

// Carries out one parsed command. Selecting a service, the catalog, the hub and the feed drawer
// also ask for the main window; do-not-disturb, sleeping and the privacy lock take effect without
// it.
void KavoWorkspaceViewModel::handleURLCommand(const KavoURLCommand& command) {
    // The report may be empty, and calling an empty std::function throws, hence the check.
    auto openWindow = [this] {
        if (reports_.onOpenMainWindowRequested) reports_.onOpenMainWindowRequested();
    };
    switch (command.kind) {
        case KavoURLCommand::Kind::selectService:
            // A query that matches no service leaves the selection as it is, and the window is
            // still asked for.
            if (const auto* found = KavoServiceLookup::matching(serviceList_.services.get(), command.query))
                selectionCommands_.selectService(found->id, true);
            openWindow();
            break;
        case KavoURLCommand::Kind::openAddCatalog:
            openWindow();
            presentation_.showCatalog();
            break;
        case KavoURLCommand::Kind::toggleDoNotDisturb:
            doNotDisturb_.toggleDoNotDisturb(command.enabled);
            break;
        case KavoURLCommand::Kind::openHub:
            openWindow();
            break;
        case KavoURLCommand::Kind::sleepInactive:
            hibernation_.sleepInactiveServices(false);
            break;
        case KavoURLCommand::Kind::toggleFeedDrawer:
            // As the header's feed button: a drawer on the assistant turns to the feed.
            settingsCommands_.toggleRightPanel(KavoRightPanelMode::feed);
            openWindow();
            break;
        case KavoURLCommand::Kind::lockPrivacy:
            windowPanelCommands_.lockPrivacy();
            break;
    }
}

void KavoWorkspaceViewModel::handleNotificationActivation(const std::string& serviceIDText) {
    // Text that is not a valid id skips the selection, but the click still asks for the window.
    if (auto id = VornUUID::parse(serviceIDText)) selectionCommands_.selectService(*id, true);
    if (reports_.onOpenMainWindowRequested) reports_.onOpenMainWindowRequested();
}

// Shuts down in a deliberate order: what could still change the state is stopped first, then the
// list, the settings and the feed are saved, and the resident pages are hibernated at the end. A
// save moved up could miss changes made by the steps before it.
void KavoWorkspaceViewModel::prepareForTermination() {
    badges_.stop();
    doNotDisturb_.dropSnooze();
    // Only what exists is stopped: creating the assistant or the server just to stop it helps nobody.
    if (aiChat_) aiChat_->stopRunning();
    if (controlAPIServer_) controlAPIServer_->stop();
    webPool_.cancelAndCleanupActiveDownloads();
    dockBadgeRenderer_->reset();
    hibernation_.stopIdleTimer();
    // Both observers are let go before the saves, because a reload begins by discarding services
    // and settings that are not yet written.
    cliDataObserver_.reset();
    appActiveObserver_.reset();
    // The three saves come before writeNow, so that what they hand to the store is part of that
    // write.
    serviceList_.persistIfChanged();
    settings_.persist();
    feed_.persist();
    // Written while the pages and the window go; the delegate's last flush waits for the disk.
    store_->writeNow();
    for (const auto& id : webPool_.residentServiceIDs()) webPool_.hibernate(id);
}

}  // namespace vorn
