#pragma once

#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoControlAPISwitch.hpp"
#include "app/ViewModels/Models/KavoDownloadToasts.hpp"
#include "app/ViewModels/Models/KavoFeedModel.hpp"
#include "app/ViewModels/Models/KavoMCPAgentRegistration.hpp"
#include "app/ViewModels/Models/KavoMadeAtFirstUse.hpp"
#include "app/ViewModels/Models/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "app/ViewModels/Models/KavoSplitViewModel.hpp"
#include "app/ViewModels/Needs/KavoAgentWorkspace.hpp"
#include "app/ViewModels/Needs/KavoControlAPIWorkspace.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewModels/Rules/KavoBadgeSummaries.hpp"
#include "app/ViewModels/Rules/KavoDoNotDisturbCommands.hpp"
#include "app/ViewModels/Rules/KavoFeedCommands.hpp"
#include "app/ViewModels/Rules/KavoPageCommands.hpp"
#include "app/ViewModels/Rules/KavoPresentationCommands.hpp"
#include "app/ViewModels/Rules/KavoSelectionCommands.hpp"
#include "app/ViewModels/Rules/KavoServiceHibernation.hpp"
#include "app/ViewModels/Rules/KavoServiceListCommands.hpp"
#include "app/ViewModels/Rules/KavoServicesBackup.hpp"
#include "app/ViewModels/Rules/KavoSettingsCommands.hpp"
#include "app/ViewModels/Rules/KavoSplitViewCommands.hpp"
#include "app/ViewModels/Rules/KavoStoreReload.hpp"
#include "app/ViewModels/Rules/KavoWindowPanelCommands.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceDependencies.hpp"

#include <memory>

namespace vorn {

// The workspace's parts and the rules that span them, each made once and wired to the others here, to
// the pool and to the rest of the application: the workspace holds them, and the rule tests make them on
// their fakes, so both run this one wiring. Each part owns a piece of the state and changes it only
// through its operations; later members may refer to earlier ones, so nothing outlives what it refers to.
// Main thread only.
struct KavoWorkspaceParts {
    explicit KavoWorkspaceParts(KavoWorkspaceDependencies dependencies);
    ~KavoWorkspaceParts();
    KavoWorkspaceParts(const KavoWorkspaceParts&) = delete;
    KavoWorkspaceParts& operator=(const KavoWorkspaceParts&) = delete;

    // The needs that more than one holder of the parts hands out; the last two are what the parts made at
    // first use are made on.
    KavoServiceListing serviceListing();
    KavoAgentWorkspace agentWorkspace();
    KavoControlAPIWorkspace controlAPIWorkspace();

    // What the parts are given.
    std::shared_ptr<KavoPersistenceStore> store;
    KavoWebViewPoolInterface& pool;
    std::unique_ptr<KavoDockBadgeRendering> dock;
    const Clock& clock;
    Scheduler& scheduler;
    VornAppLogger& logger;
    KavoWorkspaceApplicationReports reports;
    KavoMCPAgentRegistration mcpRegistration;

    // The parts.
    KavoSettingsModel settings;
    KavoServiceListModel serviceList;
    KavoRuntimeStatesModel runtime;
    KavoSelectionModel selection;
    KavoSplitViewModel splitView;
    KavoFeedModel feed;
    KavoBannersModel banners;
    KavoPrivacyLockModel privacyLock;
    KavoPresentationCommands presentation;
    KavoBadgeSummaries badges;
    KavoSettingsCommands settingsCommands;
    KavoServiceHibernation hibernation;
    KavoSelectionCommands selectionCommands;
    KavoFeedCommands feedCommands;
    KavoDownloadToasts downloadToasts;
    KavoDoNotDisturbCommands doNotDisturb;
    KavoPageCommands pageCommands;
    KavoSplitViewCommands splitViewCommands;
    KavoServiceListCommands serviceListCommands;
    KavoServicesBackup servicesBackup;
    KavoWindowPanelCommands windowPanelCommands;
    KavoStoreReload storeReload;

    // Made at their first use, after the parts they read and call, so they go before them: the one agent
    // driver, then the assistant and the Control API server that call it, each maker given the needs above.
    // The rules that reach these two (the feed's reply, the AI tab's listener) hold their holders and ask
    // them only while running.
    KavoMadeAtFirstUse<KavoAgentActions> agentDriver;
    KavoMadeAtFirstUse<KavoAIChatControl> assistant;
    KavoMadeAtFirstUse<KavoControlAPIServerControl> controlAPIServer;
    KavoControlAPISwitch controlAPISwitch;
};

}  // namespace vorn
