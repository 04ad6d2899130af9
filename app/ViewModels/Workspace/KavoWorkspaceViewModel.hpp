#pragma once

#include "app/ViewModels/Needs/KavoAgentWorkspace.hpp"
#include "app/ViewModels/Needs/KavoAssistantPanelHost.hpp"
#include "app/ViewModels/Needs/KavoControlAPIWorkspace.hpp"
#include "app/ViewModels/Needs/KavoNotificationFeed.hpp"
#include "app/ViewModels/Needs/KavoServiceAdding.hpp"
#include "app/ViewModels/Needs/KavoServiceEditing.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewModels/Needs/KavoServicePaneActions.hpp"
#include "app/ViewModels/Needs/KavoSettingsEditing.hpp"
#include "app/ViewModels/Needs/KavoSplitViewControl.hpp"
#include "app/ViewModels/Needs/KavoWindowPanels.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceParts.hpp"
#include "core/Services/KavoURLCommand.hpp"

#include <functional>
#include <memory>

namespace vorn {

// The application's live state and the parts that own it, wired to each other, to the web view pool and
// to the rest of the application. Views never take it: each takes the needs it has, made below of the
// read-only models it shows and the commands it calls, or the part or rule class that serves it; only
// the composition roots hold it whole. Itself it keeps start-up, the command-line program's changes
// (which `KavoStoreReload` takes), URL commands and shut-down, and the assistant's chat; the parts and their
// wiring are `KavoWorkspaceParts`. Main thread only; every published property has its own change signal.
class KavoWorkspaceViewModel final : public KavoAssistantChat {
public:
    using Dependencies = KavoWorkspaceDependencies;

    explicit KavoWorkspaceViewModel(Dependencies dependencies);
    ~KavoWorkspaceViewModel() override;
    KavoWorkspaceViewModel(const KavoWorkspaceViewModel&) = delete;
    KavoWorkspaceViewModel& operator=(const KavoWorkspaceViewModel&) = delete;

    // Start-up, other programs' changes of the store, URL commands and shut-down.
    void startRuntimeIfNeeded();
    void reloadFromDiskSilently();
    void handleURLCommand(const KavoURLCommand& command);
    // A service asked for from outside the window (a link, a notification, the tray's popover), whose caller
    // then brings the window up: selected and woken, unless the window takes no requests; under the privacy
    // lock the window comes up on the lock, and the service's items stay unread.
    void selectServiceFromOutside(const VornUUID& serviceID);
    void prepareForTermination();
    // The unread counts as the dock and the tray show them.
    KavoBadgeSummaries& badgeSummaries() { return parts_.badges; }

    // The needs of the views, each the read-only models it shows beside the commands it calls.
    KavoServiceListing serviceListing() { return parts_.serviceListing(); }
    KavoNotificationFeed notificationFeed();
    KavoSettingsEditing settingsEditing();
    KavoSplitViewControl splitViewControl();
    KavoServicePaneActions servicePaneActions();
    KavoServiceAdding serviceAdding();
    KavoServiceEditing serviceEditing();
    KavoWindowPanels windowPanels();
    KavoAssistantPanelHost assistantPanelHost();
    // What the agent driver and the assistant read and call, and what the Control API does beside them.
    KavoAgentWorkspace agentWorkspace() { return parts_.agentWorkspace(); }
    KavoControlAPIWorkspace controlAPIWorkspace() { return parts_.controlAPIWorkspace(); }
    // The parts that serve a need by themselves, and the rules that span parts.
    KavoWorkspaceGroups& workspaceGroups() { return parts_.selection; }
    KavoPresentationCommands& presentation() { return parts_.presentation; }
    KavoServiceSleep& serviceSleep() { return parts_.hibernation; }
    KavoServiceListCommands& serviceListCommands() { return parts_.serviceListCommands; }
    KavoServiceReordering& serviceReordering() { return parts_.serviceList; }
    KavoSettingsCommands& settingsCommands() { return parts_.settingsCommands; }
    KavoToasts& toasts() { return parts_.banners; }
    KavoServiceListBackup& serviceListBackup() { return parts_.servicesBackup; }
    KavoDockBadgePreview& dockBadgePreview() { return parts_.badges; }
    KavoDoNotDisturbControl& doNotDisturbControl() { return parts_.doNotDisturb; }
    KavoPrivacyUnlocking& privacyUnlocking() { return parts_.privacyLock; }
    KavoPageCommands& pageCommands() { return parts_.pageCommands; }

    // The assistant's chat, made at its first use.
    KavoAIChatControl& aiChatControl() override;

private:
    // A click on a native notification: selects its service from outside the window, then asks for the window.
    void handleNotificationActivation(const std::string& serviceIDText);
    // Runs `action` one main-loop turn later, unless the view model is gone by then.
    void later(std::function<void()> action);
    void observeExternalStoreChanges();
    void observeAppFocusForPrivacyBlur();

    std::shared_ptr<KavoNativeNotifier> notifier_;
    std::shared_ptr<KavoDataChangedSource> dataChangedSource_;
    std::shared_ptr<KavoDataChangedSource> storeFolderChanges_;
    std::shared_ptr<KavoAppActivation> appActivation_;
    KavoWorkspaceParts parts_;

    std::unique_ptr<KavoObservation> cliDataObserver_;
    std::unique_ptr<KavoObservation> storeFolderObserver_;
    std::unique_ptr<KavoObservation> appActiveObserver_;
    // Deferred calls hold this weakly, so they do nothing once the view model is gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
