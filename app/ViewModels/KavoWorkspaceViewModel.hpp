#pragma once

#include "app/ViewModels/KavoAgentWorkspaceParts.hpp"
#include "app/ViewModels/KavoAssistantPanelHost.hpp"
#include "app/ViewModels/KavoBadgeSummaries.hpp"
#include "app/ViewModels/KavoDoNotDisturbModel.hpp"
#include "app/ViewModels/KavoFeedCommands.hpp"
#include "app/ViewModels/KavoMCPAgentRegistration.hpp"
#include "app/ViewModels/KavoNotificationFeed.hpp"
#include "app/ViewModels/KavoPageCommandsModel.hpp"
#include "app/ViewModels/KavoPageReports.hpp"
#include "app/ViewModels/KavoPresentationModel.hpp"
#include "app/ViewModels/KavoServiceAdding.hpp"
#include "app/ViewModels/KavoServiceEditing.hpp"
#include "app/ViewModels/KavoServiceHibernation.hpp"
#include "app/ViewModels/KavoServiceListCommands.hpp"
#include "app/ViewModels/KavoServiceListing.hpp"
#include "app/ViewModels/KavoServicePaneActions.hpp"
#include "app/ViewModels/KavoServicesBackup.hpp"
#include "app/ViewModels/KavoSettingsCommands.hpp"
#include "app/ViewModels/KavoSettingsEditing.hpp"
#include "app/ViewModels/KavoSplitViewCommands.hpp"
#include "app/ViewModels/KavoSplitViewControl.hpp"
#include "app/ViewModels/KavoWindowPanelCommands.hpp"
#include "app/ViewModels/KavoWindowPanels.hpp"
#include "app/ViewModels/KavoWorkspaceDependencies.hpp"
#include "core/Services/KavoURLCommand.hpp"

#include <functional>
#include <memory>

namespace vorn {

// The application's live state and the parts that own it, wired to each other, to the web view pool and
// to the rest of the application. Views never take it: each takes the needs it has, made below of the
// read-only models it shows and the commands it calls, or the part or rule class that serves it; only
// the composition roots hold it whole. Itself it keeps start-up, the command-line program's changes,
// URL commands and shut-down, and the assistant's chat, which it makes at its first use. Each part owns a
// piece of the state and changes it only through its operations. Main thread only; every published
// property has its own change signal.
class KavoWorkspaceViewModel final : public KavoAssistantChat {
public:
    using Dependencies = KavoWorkspaceDependencies;

    explicit KavoWorkspaceViewModel(Dependencies dependencies);
    ~KavoWorkspaceViewModel() override;
    KavoWorkspaceViewModel(const KavoWorkspaceViewModel&) = delete;
    KavoWorkspaceViewModel& operator=(const KavoWorkspaceViewModel&) = delete;

    // Start-up, the command-line program's changes, URL commands and shut-down.
    void startRuntimeIfNeeded();
    void reloadFromDiskSilently();
    void handleURLCommand(const KavoURLCommand& command);
    void prepareForTermination();
    // The application reports there whether a tray host runs, so the settings can say why there is no tray.
    KavoSettingsModel& settingsModel() { return settings_; }
    // The unread counts as the dock and the tray show them.
    KavoBadgeSummaries& badgeSummaries() { return badges_; }

    // The needs of the views, each the read-only models it shows beside the commands it calls.
    KavoServiceListing serviceListing();
    KavoNotificationFeed notificationFeed();
    KavoSettingsEditing settingsEditing();
    KavoSplitViewControl splitViewControl();
    KavoServicePaneActions servicePaneActions();
    KavoServiceAdding serviceAdding();
    KavoServiceEditing serviceEditing();
    KavoWindowPanels windowPanels();
    KavoAssistantPanelHost assistantPanelHost();
    // What the agent driver, the Control API and the assistant read and call.
    KavoAgentWorkspaceParts::Parts agentWorkspaceParts();
    // The parts that serve a need by themselves, and the rules that span parts.
    KavoWorkspaceGroups& workspaceGroups() { return selection_; }
    KavoPresentationModel& presentationModel() { return presentation_; }
    KavoServiceSleep& serviceSleep() { return hibernation_; }
    KavoServiceListCommands& serviceListCommands() { return serviceListCommands_; }
    KavoServiceReordering& serviceReordering() { return serviceList_; }
    KavoSettingsCommands& settingsCommands() { return settingsCommands_; }
    KavoToasts& toasts() { return banners_; }
    KavoServiceListBackup& serviceListBackup() { return servicesBackup_; }
    KavoDockBadgePreview& dockBadgePreview() { return badges_; }
    KavoDoNotDisturbControl& doNotDisturbControl() { return doNotDisturb_; }
    KavoPrivacyUnlocking& privacyUnlocking() { return privacyLock_; }
    KavoPageCommandsModel& pageCommandsModel() { return pageCommands_; }

    // The assistant's chat, made at its first use.
    KavoAIChatControl& aiChatControl() override;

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
    KavoWebViewPoolInterface& webPool_;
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
    KavoWindowPanelCommands windowPanelCommands_;

    std::unique_ptr<KavoObservation> cliDataObserver_;
    std::unique_ptr<KavoObservation> appActiveObserver_;
    // Deferred calls hold this weakly, so they do nothing once the view model is gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
