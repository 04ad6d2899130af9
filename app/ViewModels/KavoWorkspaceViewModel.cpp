#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoServiceListOrdering.hpp"
#include "core/Services/KavoServiceLookup.hpp"
#include "kit/Localization/VornText.hpp"

#include <algorithm>
#include <set>

namespace vorn {

KavoWorkspaceViewModel::KavoWorkspaceViewModel(Dependencies dependencies)
    : store_(std::move(dependencies.store)),
      webPool_(std::move(dependencies.webPool)),
      dockBadgeRenderer_(std::move(dependencies.dockBadgeRenderer)),
      clock_(*dependencies.clock),
      scheduler_(*dependencies.scheduler),
      logger_(dependencies.logger ? *dependencies.logger : VornAppLogger::shared("VornKavo")),
      notifier_(std::move(dependencies.notifier)),
      dataChangedSource_(std::move(dependencies.dataChangedSource)),
      appActivation_(std::move(dependencies.appActivation)),
      loginItem_(std::move(dependencies.loginItem)),
      filePanels_(std::move(dependencies.filePanels)),
      makeAIChat_(std::move(dependencies.makeAIChat)),
      makeControlAPIServer_(std::move(dependencies.makeControlAPIServer)),
      clipboard_(std::move(dependencies.clipboard)),
      urlOpener_(std::move(dependencies.urlOpener)),
      agentBrowserLinks_(std::move(dependencies.agentBrowserLinks)),
      ownerAuthenticator_(std::move(dependencies.ownerAuthenticator)) {
    settings.set(store_->loadSettings());
    language.set(VornLanguage::current());
    launchAtLogin.set(loginItem_ && loginItem_->exists());
    services.set(KavoServiceListOrdering::sortedByOrderIndex(store_->loadServices()));
    servicesOnDisk_ = services.get();
    notificationFeed.set(store_->loadNotificationFeed());

    webPool_->setDelegate(this);
    // Cleared by the destructor; the pool hands over what it can parse at all.
    webPool_->setOnOpenExternalURL([this](const std::string& url) {
        if (const auto parsed = KavoURL::parseLenient(url)) openExternalURL(*parsed);
    });

    RuntimeStates fresh;
    for (const auto& service : services.get()) fresh[service.id] = KavoServiceRuntimeState{};
    runtimeStates.set(std::move(fresh));

    const auto& last = settings.get().lastSelectedServiceID;
    if (last && findService(*last))
        selectedServiceID.set(last);
    else if (!services.get().empty())
        selectedServiceID.set(services.get().front().id);

    // Cleared by the destructor, so the handler never outlives the view model.
    if (notifier_)
        notifier_->setActivationHandler([this](const std::string& serviceID) {
            later([this, serviceID] { handleNotificationActivation(serviceID); });
        });
    observeExternalCLIChanges();
    observeAppFocusForPrivacyBlur();
}

KavoWorkspaceViewModel::~KavoWorkspaceViewModel() {
    if (notifier_) notifier_->setActivationHandler(nullptr);
    webPool_->setDelegate(nullptr);
    webPool_->setOnOpenExternalURL(nullptr);
}

KavoAIChatControl& KavoWorkspaceViewModel::aiChatViewModel() {
    if (!aiChat_) aiChat_ = makeAIChat_();
    return *aiChat_;
}

KavoControlAPIServerControl& KavoWorkspaceViewModel::controlAPIServer() {
    if (!controlAPIServer_) controlAPIServer_ = makeControlAPIServer_();
    return *controlAPIServer_;
}

std::optional<KavoServiceInstance> KavoWorkspaceViewModel::webPoolServiceForID(KavoWebViewPoolInterface&,
                                                                               const VornUUID& serviceID) {
    const auto* service = findService(serviceID);
    return service ? std::optional(*service) : std::nullopt;
}

std::string KavoWorkspaceViewModel::localizedText(std::string_view english, std::string_view turkish) const {
    return vornText(english, turkish, language.get());
}

const KavoServiceInstance* KavoWorkspaceViewModel::findService(const VornUUID& serviceID) const {
    return KavoServiceLookup::withID(services.get(), serviceID);
}

KavoServiceRuntimeState KavoWorkspaceViewModel::stateOf(const VornUUID& serviceID) const {
    const auto& states = runtimeStates.get();
    auto found = states.find(serviceID);
    return found == states.end() ? KavoServiceRuntimeState{} : found->second;
}

void KavoWorkspaceViewModel::storeState(const VornUUID& serviceID, const KavoServiceRuntimeState& state) {
    runtimeStates.modify([&](RuntimeStates& states) { states[serviceID] = state; });
}

void KavoWorkspaceViewModel::later(std::function<void()> action) {
    scheduler_.post([weak = std::weak_ptr(lifetime_), action = std::move(action)] {
        if (weak.lock()) action();
    });
}

int KavoWorkspaceViewModel::controlAPIPort() const {
    // Settings written through updateSettings are not clamped; a port never wraps into another one.
    return static_cast<int>(std::clamp<std::int64_t>(settings.get().aiAgentControlAPIPort, 0, 65535));
}

bool KavoWorkspaceViewModel::applicationIsActive() const { return appActivation_ && appActivation_->isActive(); }

void KavoWorkspaceViewModel::startRuntimeIfNeeded() {
    if (hibernationTimer_.active()) return;
    bootInitialServices();
    startHibernationScheduler();
    syncBadgeSummaries();
    if (settings.get().aiAgentControlAPIEnabled) controlAPIServer().start(controlAPIPort());
}

void KavoWorkspaceViewModel::bootInitialServices() {
    if (auto selected = selectedService()) wakeService(*selected);
    // Copied: waking publishes state that observers may answer by changing the list.
    const auto list = services.get();
    for (const auto& service : list) {
        if (service.id == selectedServiceID.get()) continue;
        if (!settings.get().lazyLoadOnLaunch || service.keepAwake) wakeService(service);
    }
}

void KavoWorkspaceViewModel::observeExternalCLIChanges() {
    if (!dataChangedSource_) return;
    cliDataObserver_ = dataChangedSource_->observe([this] { later([this] { reloadFromDiskSilently(); }); });
}

void KavoWorkspaceViewModel::observeAppFocusForPrivacyBlur() {
    if (!appActivation_) return;
    appActiveObserver_ = appActivation_->observe([this](bool active) {
        later([this, active] {
            isAppInactive.set(!active);
            // The dock's urgent hint stays until the user comes back.
            if (active) dockBadgeRenderer_->endAttentionRequest();
        });
    });
}

void KavoWorkspaceViewModel::reloadFromDiskSilently() {
    // The other program's files win over changes of ours that have not reached the disk yet.
    store_->discardUnwrittenServicesAndSettings();
    auto loaded = KavoServiceListOrdering::sortedByOrderIndex(store_->loadServices());
    servicesOnDisk_ = loaded;
    auto loadedSettings = store_->loadSettings();
    std::set<VornUUID> loadedIDs;
    for (const auto& service : loaded) loadedIDs.insert(service.id);

    RuntimeStates states = runtimeStates.get();
    for (const auto& service : services.get()) {
        if (loadedIDs.count(service.id)) continue;
        webPool_->hibernate(service.id);
        states.erase(service.id);
    }
    for (const auto& service : loaded) states.try_emplace(service.id);
    runtimeStates.set(std::move(states));

    services.set(std::move(loaded));
    settings.set(std::move(loadedSettings));
    if (selectedServiceID.get() && !loadedIDs.count(*selectedServiceID.get()))
        selectedServiceID.set(services.get().empty() ? std::nullopt : std::optional(services.get().front().id));
    syncBadgeSummaries();
}

void KavoWorkspaceViewModel::handleURLCommand(const KavoURLCommand& command) {
    auto openWindow = [this] {
        if (onOpenMainWindowRequested) onOpenMainWindowRequested();
    };
    switch (command.kind) {
        case KavoURLCommand::Kind::selectService: {
            if (const auto* found = KavoServiceLookup::matching(services.get(), command.query))
                selectService(found->id, true);
            openWindow();
            break;
        }
        case KavoURLCommand::Kind::openAddCatalog:
            openWindow();
            showCatalogSheet.set(true);
            break;
        case KavoURLCommand::Kind::toggleDoNotDisturb:
            toggleDoNotDisturb(command.enabled);
            break;
        case KavoURLCommand::Kind::openHub:
            openWindow();
            break;
        case KavoURLCommand::Kind::sleepInactive:
            sleepInactiveServices(false);
            break;
        case KavoURLCommand::Kind::toggleFeedDrawer:
            settings.modify([](KavoSettings& s) { s.showUnifiedFeedDrawer = !s.showUnifiedFeedDrawer; });
            persistSettings();
            openWindow();
            break;
        case KavoURLCommand::Kind::lockPrivacy:
            isPrivacyLocked.set(true);
            break;
    }
}

void KavoWorkspaceViewModel::handleNotificationActivation(const std::string& serviceIDText) {
    if (auto id = VornUUID::parse(serviceIDText)) selectService(*id, true);
    if (onOpenMainWindowRequested) onOpenMainWindowRequested();
}

void KavoWorkspaceViewModel::prepareForTermination() {
    dockPreviewTask_.cancel();
    dndSnoozeTask_.cancel();
    dndSnoozeUntil.set(std::nullopt);
    // Only what exists is stopped: creating the assistant or the server just to stop it helps nobody.
    if (aiChat_) aiChat_->stopRunning();
    if (controlAPIServer_) controlAPIServer_->stop();
    webPool_->cancelAndCleanupActiveDownloads();
    dockBadgeRenderer_->reset();
    hibernationTimer_.cancel();
    cliDataObserver_.reset();
    appActiveObserver_.reset();
    if (services.get() != servicesOnDisk_) persistServices();
    persistSettings();
    persistFeed();
    // A failed write has been logged by the store; nothing more can be done for it now.
    (void)store_->flush();
    for (const auto& id : webPool_->residentServiceIDs()) webPool_->hibernate(id);
}

void KavoWorkspaceViewModel::persistServices() {
    store_->saveServices(services.get());
    servicesOnDisk_ = services.get();
}

}  // namespace vorn
