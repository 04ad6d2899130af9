#pragma once

#include "app/Agent/KavoAgentWorkspace.hpp"
#include "app/Interfaces/KavoAIChatControl.hpp"
#include "app/Interfaces/KavoAgentBrowserLinkHandoff.hpp"
#include "app/Interfaces/KavoAppActivation.hpp"
#include "app/Interfaces/KavoClipboardWriter.hpp"
#include "app/Interfaces/KavoControlAPIServerControl.hpp"
#include "app/Interfaces/KavoDataChangedSource.hpp"
#include "app/Interfaces/KavoDefaultURLOpener.hpp"
#include "app/Interfaces/KavoDeviceOwnerAuthenticator.hpp"
#include "app/Interfaces/KavoDockBadgeRendering.hpp"
#include "app/Interfaces/KavoFilePanelPresenter.hpp"
#include "app/Interfaces/KavoLanguagePreference.hpp"
#include "app/Interfaces/KavoLoginItemControl.hpp"
#include "app/Interfaces/KavoNativeNotifier.hpp"
#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/ViewModels/KavoAIChatHost.hpp"
#include "app/ViewModels/KavoAssistantPanelHost.hpp"
#include "app/ViewModels/KavoBadgeSummaries.hpp"
#include "app/ViewModels/KavoBannersModel.hpp"
#include "app/ViewModels/KavoDoNotDisturbModel.hpp"
#include "app/ViewModels/KavoFeedCommands.hpp"
#include "app/ViewModels/KavoFeedModel.hpp"
#include "app/ViewModels/KavoMCPAgentRegistration.hpp"
#include "app/ViewModels/KavoPageCommandsModel.hpp"
#include "app/ViewModels/KavoPageReports.hpp"
#include "app/ViewModels/KavoPresentationModel.hpp"
#include "app/ViewModels/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/KavoSelectionCommands.hpp"
#include "app/ViewModels/KavoSelectionModel.hpp"
#include "app/ViewModels/KavoServiceHibernation.hpp"
#include "app/ViewModels/KavoServiceListCommands.hpp"
#include "app/ViewModels/KavoServiceListModel.hpp"
#include "app/ViewModels/KavoServicePaneActions.hpp"
#include "app/ViewModels/KavoServicesBackup.hpp"
#include "app/ViewModels/KavoSettingsCommands.hpp"
#include "app/ViewModels/KavoSettingsModel.hpp"
#include "app/ViewModels/KavoSplitViewCommands.hpp"
#include "app/ViewModels/KavoSplitViewModel.hpp"
#include "app/ViewModels/KavoWindowPanelCommands.hpp"
#include "app/ViewModels/KavoWorkspaceApplicationReports.hpp"
#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Models/KavoURL.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoServiceListAdditions.hpp"
#include "core/Services/KavoURLCommand.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The application's live state and the parts that own it, wired to each other, to the web view pool and
// to the rest of the application. Views never take it: each takes the small interfaces of the needs it
// has, handed out below by the part that serves them (the page commands, do-not-disturb, the lock screen,
// the rail's groups, the presentation) or by a class of the rules that span parts (the selection, the
// service list's changes, sleeping, the feed, split view, the settings, the window's panels); only the
// composition roots hold it whole. Itself it keeps start-up, the command-line program's changes, URL
// commands and shut-down, and serves the needs that take from every part: the agent's, the assistant's
// and a service pane's. Each part owns a piece of the state and changes it only through its operations.
// Main thread only; every published property has its own change signal.
class KavoWorkspaceViewModel final : public KavoAgentWorkspace,
                                     public KavoAIChatHost,
                                     public KavoServicePaneActions,
                                     public KavoAssistantPanelHost {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using RuntimeStates = KavoRuntimeStatesModel::RuntimeStates;

    // The parts the view model drives. Clock and scheduler outlive it; the notifier, the
    // observers' sources, the login item and the file panels may be missing (then that part
    // does nothing).
    struct Dependencies {
        std::shared_ptr<KavoPersistenceStore> store;
        std::unique_ptr<KavoWebViewPoolInterface> webPool;
        std::unique_ptr<KavoDockBadgeRendering> dockBadgeRenderer;
        const Clock* clock = nullptr;
        Scheduler* scheduler = nullptr;
        std::shared_ptr<KavoNativeNotifier> notifier;
        std::shared_ptr<KavoDataChangedSource> dataChangedSource;
        std::shared_ptr<KavoAppActivation> appActivation;
        std::shared_ptr<KavoLoginItemControl> loginItem;
        std::shared_ptr<KavoFilePanelPresenter> filePanels;
        // The application's shared logger when not given.
        VornAppLogger* logger = nullptr;
        // The user defaults' language preference when not given.
        std::shared_ptr<KavoLanguagePreference> languagePreference;
        // Created on first use; the composition root lets both share one agent driver.
        std::function<std::unique_ptr<KavoAIChatControl>()> makeAIChat;
        std::function<std::unique_ptr<KavoControlAPIServerControl>()> makeControlAPIServer;
        // The page commands' way out of the application; missing, copying and opening do nothing.
        std::shared_ptr<KavoClipboardWriter> clipboard;
        std::shared_ptr<KavoDefaultURLOpener> urlOpener;
        // Without it, web links go to the default handler even when the settings name the agent browser.
        std::shared_ptr<KavoAgentBrowserLinkHandoff> agentBrowserLinks;
        // Without it the privacy lock cannot be lifted: nothing unlocks unchecked.
        std::shared_ptr<KavoDeviceOwnerAuthenticator> ownerAuthenticator;
        KavoWorkspaceApplicationReports reports;
    };

    explicit KavoWorkspaceViewModel(Dependencies dependencies);
    ~KavoWorkspaceViewModel() override;
    KavoWorkspaceViewModel(const KavoWorkspaceViewModel&) = delete;
    KavoWorkspaceViewModel& operator=(const KavoWorkspaceViewModel&) = delete;

    // Published state: views read it and connect to its signals; every change goes through an
    // operation below.
    // Announces the services whose state changed, so a view can redo just their rows.
    const PublishedMap<VornUUID, KavoServiceRuntimeState>& runtimeStates() const override {
        return runtime_.runtimeStates;
    }
    const Published<std::optional<VornUUID>>& selectedServiceID() const override {
        return selection_.selectedServiceID;
    }
    const Published<KavoSettings>& settings() const override { return settings_.settings; }
    const Published<VornLanguage>& language() const override { return settings_.language; }
    const Published<std::optional<KavoHumanAttentionBanner>>& humanAttentionBanner() const override {
        return banners_.humanAttentionBanner;
    }

    KavoAIChatControl& aiChatViewModel() override;

    // Start-up, the command-line program's changes, URL commands and shut-down.
    void startRuntimeIfNeeded();
    void reloadFromDiskSilently();
    void handleURLCommand(const KavoURLCommand& command);
    void prepareForTermination();

    // Unread counts and badges.
    long long totalUnreadCount() const override { return badges_.totalUnreadCount(); }
    bool totalHasActivityDot() const { return badges_.totalHasActivityDot(); }
    // The unread counts as the dock and the tray show them.
    KavoBadgeSummaries& badgeSummaries() { return badges_; }
    int residentServiceCount() const override { return hibernation_.residentServiceCount(); }
    int sleepingServiceCount() const override { return hibernation_.sleepingServiceCount(); }

    // The sidebar's groups.
    KavoWorkspaceGroups& workspaceGroups() { return selection_; }

    // The feed and its views.
    KavoNotificationFeed& feed() { return feedCommands_; }

    // The human-attention banner an outside agent raises.
    void requestHumanAttention(const std::string& serviceName, const std::string& reason,
                               const std::string& sourceAgent) override {
        banners_.requestHumanAttention(serviceName, reason, sourceAgent);
    }
    void dismissHumanAttentionBanner() override { banners_.dismissHumanAttentionBanner(); }

    // What the window shows over the workspace: the sheets and overlays, the lock, the toast.
    KavoPresentationModel& presentation() { return presentation_; }
    // Opening and closing the sheets, the panels, the drawer and the privacy lock.
    KavoWindowPanels& windowPanels() { return windowPanels_; }
    // The service editor, as a service's pane opens it.
    void editService(const KavoServiceInstance& service) override { presentation_.editService(service); }

    // The services, their states and the selection, as the views that list them read them, and choosing one.
    KavoServiceListing& serviceListing() { return selectionCommands_; }
    void selectService(const VornUUID& serviceID, bool wakeIfNeeded) override {
        selectionCommands_.selectService(serviceID, wakeIfNeeded);
    }
    std::optional<KavoServiceInstance> selectedService() const override { return selectionCommands_.selectedService(); }

    // Waking services and putting them to sleep, by hand and by the idle timer.
    KavoServiceSleep& serviceSleep() { return hibernation_; }
    void wakeService(const KavoServiceInstance& service) override { hibernation_.wakeService(service); }
    void sleepInactiveServices(bool includePinned) override { hibernation_.sleepInactiveServices(includePinned); }

    // Changing the service list: the catalog and the welcome screen's adding, the service editor, the
    // menus' actions on a service and the rail's drops.
    KavoServiceListCommands& serviceList() { return serviceListCommands_; }

    // Split view: a second service beside the selected one.
    KavoSplitViewControl& splitView() { return splitViewCommands_; }

    // Changing the settings for the user, the language and the login item. Every settings change made
    // for the user goes through it, which also switches the hot key, the tray item, the Control API and
    // the badges.
    KavoSettingsCommands& settingsEditing() { return settingsCommands_; }
    // The application reports whether a tray host runs, so the settings can say why there is no tray.
    void trayHostAvailabilityChanged(bool available) { settings_.trayHostAvailabilityChanged(available); }
    // The settings sheet on its AI tab, as the assistant panel's model and settings buttons open it.
    void showAISettings() override { presentation_.showAISettings(); }

    // Do-not-disturb and its snooze.
    KavoDoNotDisturbControl& doNotDisturb() { return doNotDisturb_; }

    // The lock screen: only a confirmed owner check lifts the lock; a refused or uncheckable password
    // leaves it on and is told and logged.
    KavoPrivacyUnlocking& privacyUnlocking() { return privacyLock_; }

    // Commands on the selected service's page and the find bar.
    KavoPageCommandsModel& pageCommands() { return pageCommands_; }
    // A service's pane reloads it and opens it in the browser through its page commands.
    void reloadService(const VornUUID& serviceID, bool hard) override { pageCommands_.reloadService(serviceID, hard); }
    void openServiceInExternalBrowser(const VornUUID& serviceID) override {
        pageCommands_.openServiceInExternalBrowser(serviceID);
    }
    // Also receives the links that leave a service.
    void openExternalURL(const KavoURL& url) override { pageCommands_.openExternalURL(url); }

    // What the agent driver and the Control API read.
    const std::vector<KavoServiceInstance>& currentServices() const override { return serviceList_.services.get(); }
    KavoServiceRuntimeState runtimeStateFor(const VornUUID& serviceID) const override {
        return runtime_.stateOf(serviceID);
    }
    std::optional<VornUUID> currentSelectedServiceID() const override { return selection_.selectedServiceID.get(); }
    const KavoSettings& currentSettings() const override { return settings_.settings.get(); }
    const std::vector<KavoNotificationItem>& currentNotificationFeed() const override {
        return feed_.notificationFeed.get();
    }
    std::string localizedText(std::string_view english, std::string_view turkish) const override;
    std::optional<std::string> dndSnoozeEndTimeFormatted() const override {
        return doNotDisturb_.dndSnoozeEndTimeFormatted();
    }
    void toggleDoNotDisturb(std::optional<bool> enabled) override { doNotDisturb_.toggleDoNotDisturb(enabled); }
    void snoozeDoNotDisturb(int minutes) override { doNotDisturb_.snoozeDoNotDisturb(minutes); }
    KavoWebViewPoolInterface& agentWebPool() override { return *webPool_; }

    // What the assistant's view model reads and shows.
    VornLanguage currentLanguage() const override { return settings_.language.get(); }
    void showChatToast(KavoToastText text, const std::string& symbol, bool isWarning) override {
        banners_.showToast(std::move(text), symbol, isWarning);
    }
    std::filesystem::path storeDirectory() const override { return store_->baseDirectory(); }

private:
    KavoControlAPIServerControl& controlAPIServer();
    void bootInitialServices();
    // A click on a native notification: selects and wakes its service, then asks for the window.
    void handleNotificationActivation(const std::string& serviceIDText);
    // Runs `action` one main-loop turn later, unless the view model is gone by then.
    void later(std::function<void()> action);
    void observeExternalCLIChanges();
    void observeAppFocusForPrivacyBlur();

    std::shared_ptr<KavoPersistenceStore> store_;
    std::unique_ptr<KavoWebViewPoolInterface> webPool_;
    std::unique_ptr<KavoDockBadgeRendering> dockBadgeRenderer_;
    const Clock& clock_;
    Scheduler& scheduler_;
    VornAppLogger& logger_;
    std::shared_ptr<KavoNativeNotifier> notifier_;
    std::shared_ptr<KavoDataChangedSource> dataChangedSource_;
    std::shared_ptr<KavoAppActivation> appActivation_;
    KavoWorkspaceApplicationReports reports_;
    KavoMCPAgentRegistration mcpRegistration_;
    std::function<std::unique_ptr<KavoAIChatControl>()> makeAIChat_;
    std::function<std::unique_ptr<KavoControlAPIServerControl>()> makeControlAPIServer_;
    std::unique_ptr<KavoAIChatControl> aiChat_;
    std::unique_ptr<KavoControlAPIServerControl> controlAPIServer_;

    // The parts, each the one owner of its state; later ones may refer to earlier ones.
    KavoSettingsModel settings_;
    KavoServiceListModel serviceList_;
    KavoRuntimeStatesModel runtime_;
    KavoSelectionModel selection_;
    KavoSplitViewModel splitView_;
    KavoFeedModel feed_;
    KavoBannersModel banners_;
    KavoPrivacyLockModel privacyLock_;
    KavoPresentationModel presentation_;
    KavoBadgeSummaries badges_;
    // Opens the backup's panels, made below, only when the user asks.
    KavoSettingsCommands settingsCommands_;
    KavoServiceHibernation hibernation_;
    KavoSelectionCommands selectionCommands_;
    KavoFeedCommands feedCommands_;
    KavoPageReports pageReports_;
    KavoDoNotDisturbModel doNotDisturb_;
    KavoPageCommandsModel pageCommands_;
    KavoSplitViewCommands splitViewCommands_;
    KavoServiceListCommands serviceListCommands_;
    KavoServicesBackup servicesBackup_;
    KavoWindowPanelCommands windowPanels_;

    std::unique_ptr<KavoObservation> cliDataObserver_;
    std::unique_ptr<KavoObservation> appActiveObserver_;
    // Deferred calls hold this weakly, so they do nothing once the view model is gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
