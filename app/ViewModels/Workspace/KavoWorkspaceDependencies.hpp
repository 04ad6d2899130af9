#pragma once

#include "app/Interfaces/KavoAIChatControl.hpp"
#include "app/Interfaces/KavoAgentActions.hpp"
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
#include "app/ViewModels/Needs/KavoAgentWorkspace.hpp"
#include "app/ViewModels/Needs/KavoControlAPIWorkspace.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceApplicationReports.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <functional>
#include <memory>

namespace vorn {

// The parts the workspace view model drives, given by the composition root. The pool, the clock and
// the scheduler are lent and outlive it; the notifier, the observers' sources, the login item and the file panels may
// be missing (then that part does nothing).
struct KavoWorkspaceDependencies {
    std::shared_ptr<KavoPersistenceStore> store;
    KavoWebViewPoolInterface* webPool = nullptr;
    std::unique_ptr<KavoDockBadgeRendering> dockBadgeRenderer;
    const Clock* clock = nullptr;
    Scheduler* scheduler = nullptr;
    std::shared_ptr<KavoNativeNotifier> notifier;
    std::shared_ptr<KavoDataChangedSource> dataChangedSource;
    // The store's folder, as any program (this one too) writes, renames or deletes its files there.
    std::shared_ptr<KavoDataChangedSource> storeFolderChanges;
    std::shared_ptr<KavoAppActivation> appActivation;
    std::shared_ptr<KavoLoginItemControl> loginItem;
    std::shared_ptr<KavoFilePanelPresenter> filePanels;
    // The application's shared logger when not given.
    VornAppLogger* logger = nullptr;
    // The user defaults' language preference when not given.
    std::shared_ptr<KavoLanguagePreference> languagePreference;
    // The parts made at their first use, each from what the workspace's parts hand its maker: the agent
    // driver on the agent parts, and the assistant and the Control API server, which share that one driver,
    // on the parts each reads beside it.
    std::function<std::unique_ptr<KavoAgentActions>(KavoAgentWorkspace)> makeAgentDriver;
    std::function<std::unique_ptr<KavoAIChatControl>(KavoAgentWorkspace, KavoAgentActions& driver)> makeAIChat;
    std::function<std::unique_ptr<KavoControlAPIServerControl>(KavoControlAPIWorkspace, KavoAgentActions& driver)>
        makeControlAPIServer;
    // The page commands' way out of the application; missing, copying and opening do nothing.
    std::shared_ptr<KavoClipboardWriter> clipboard;
    std::shared_ptr<KavoDefaultURLOpener> urlOpener;
    // Without it, web links go to the default handler even when the settings name the agent browser.
    std::shared_ptr<KavoAgentBrowserLinkHandoff> agentBrowserLinks;
    // Without it the privacy lock cannot be lifted: nothing unlocks unchecked.
    std::shared_ptr<KavoDeviceOwnerAuthenticator> ownerAuthenticator;
    KavoWorkspaceApplicationReports reports;
};

}  // namespace vorn
