#include "app/App/VornKavoAppDelegate.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include <adwaita.h>
#include <gio/gio.h>
#include <glibmm/main.h>

#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app/Agent/KavoPageAgentScriptSource.hpp"
#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"
#include "app/AgentBrowser/KavoSprandelLinkHandoff.hpp"
#include "app/App/KavoDisplayClipboard.hpp"
#include "app/App/KavoDockBadgeRenderer.hpp"
#include "app/App/KavoFirstFrameWait.hpp"
#include "app/App/KavoFrameBufferHeap.hpp"
#include "app/App/KavoMenuBarController.hpp"
#include "app/App/KavoMissingLibraryDialog.hpp"
#include "app/App/KavoNativeFilePanels.hpp"
#include "app/App/KavoQuestionDialog.hpp"
#include "app/App/KavoQuietHeapTrim.hpp"
#include "app/App/KavoStartupTimeline.hpp"
#include "app/App/KavoSummonHotkey.hpp"
#include "app/App/KavoWindowActivation.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/Assistant/KavoAIChatViewModel.hpp"
#include "app/ControlAPI/KavoControlAPIServer.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/ViewState/KavoMainMenuModel.hpp"
#include "app/Views/KavoFaviconLoader.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Web/KavoDesktopURLOpener.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "core/Services/KavoControlAPIContract.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoURLCommand.hpp"
#include "kit/Cloud/VornAIModelCatalogStore.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Design/VornAppActivationDelegate.hpp"
#include "kit/Design/VornAppMenuController.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornPopoverTooltips.hpp"
#include "kit/Design/VornTextLanguage.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/CoalescedIdleAction.hpp"
#include "kit/System/CurlSupport.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/System/VornLazyLibraries.hpp"
#include "kit/System/VornUnusableLibraryTelling.hpp"
#include "kit/UI/VornFeedbackSheetWindow.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "platform/KavoDesktopNotifier.hpp"
#include "platform/KavoEngineProcesses.hpp"
#include "platform/KavoLauncherEntry.hpp"
#include "platform/KavoLoginItemManager.hpp"
#include "platform/KavoLoweredThreads.hpp"
#include "platform/KavoPamOwnerAuthenticator.hpp"
#include "platform/KavoProcMemoryReader.hpp"
#include "platform/KavoRealtimeKit.hpp"
#include "platform/KavoSecretServiceKeychain.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "platform/KavoStoreFolderChangedSource.hpp"
#include "platform/KavoSuiteDataChangedSource.hpp"

namespace vorn {
namespace {

constexpr auto hotkeyDebounce = std::chrono::milliseconds(200);
constexpr auto downloadStopPatience = std::chrono::seconds(3);

GDBusConnection* sessionBus() {
    // Without a session bus the notifier and the launcher entry simply post nothing.
    return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

// The credits account opens its pages (sign-in, portal) through the app's opener.
VornDefaultBrowser::Opener openerOf(std::shared_ptr<KavoDefaultURLOpener> opener) {
    return [opener = std::move(opener)](const std::string& url) { opener->openWithDefaultHandler(url); };
}

}  // namespace

VornKavoAppDelegate::VornKavoAppDelegate(Glib::RefPtr<Gtk::Application> application,
                                         const std::filesystem::path& storeDirectory,
                                         const std::filesystem::path& downloadsDirectory,
                                         std::shared_ptr<KavoDefaultURLOpener> urlOpener)
    : application_(std::move(application)),
      clock_(std::make_unique<SystemClock>()),
      scheduler_(std::make_unique<GLibScheduler>()),
      activation_(std::make_shared<KavoWindowActivation>()),
      storeLock_(std::make_unique<KavoApplicationStoreLock>(storeDirectory)),
      // A save the disk refuses is kept and tried again, and told of in the window until it lands.
      store_(std::make_shared<KavoPersistenceStore>(storeDirectory, *clock_, VornAppLogger::shared("VornKavo"),
                                                    KavoPersistenceStore::defaultCoalescingInterval,
                                                    CoalescingFileWriter::RefusedWrites::keepTrying)),
      urlOpener_(urlOpener ? std::move(urlOpener) : std::make_shared<KavoDesktopURLOpener>()),
      creditsStore_(VornCreditsAccountStore::create(
          std::make_shared<VornCreditsAccountManager>(VornCreditsAccountManager::Options{
              .logger = &VornAppLogger::shared("VornKavo"), .openBrowser = openerOf(urlOpener_)}),
          *scheduler_, *clock_, openerOf(urlOpener_))),
      agentScripts_(std::make_unique<KavoPageAgentScriptSource>()),
      agentBrowserHealth_(std::make_unique<KavoSprandelHealthProbe>()),
      memoryReader_(std::make_unique<KavoProcMemoryReader>()),
      keychain_(std::make_unique<KavoSecretServiceKeychain>()),
      clipboard_(std::make_shared<KavoDisplayClipboard>()),
      menuRefreshSoon_(std::make_unique<CoalescedIdleAction>([this] { refreshMenus(); })),
      realtimeKit_(KavoRealtimeKit::onSystemBus()) {
    // Only glibc's allocator is tuned (app/CMakeLists.txt).
#ifdef VORN_GLIBC_ALLOCATOR
    frameBufferHeap_ = std::make_unique<KavoFrameBufferHeap>();
    heapTrim_ = std::make_unique<KavoQuietHeapTrim>(*clock_, *scheduler_);
#endif
    // A lazily bound library that cannot be used is told of over the window, whichever thread calls it.
    VornUnusableLibraryTelling::tellThrough(
        [this](const VornLazyLibraries::Unusable& library, std::function<void()> closed) {
            tellUnusableLibrary(library, std::move(closed));
        });
    // Until the web engine starts after the first frame, a worker's first call into a lazily bound
    // library (a favicon's or the account's HTTP request, the keyring) waits for it rather than
    // load the library beside the window being built.
    VornLazyLibraries::holdLoadingForThisThread();
    KavoStartupTimeline::mark("store and accounts");
    KavoFaviconLoader::setCacheDirectory(store_->baseDirectory() / "favicons");
    auto& logger = VornAppLogger::shared("VornKavo");
    if (!storeLock_->held())
        logger.warn(
            "The store's lock is held by another program or could not be made; vornkavo remove then "
            "deletes a service's website data itself while this application runs",
            "storage");
    GDBusConnection* bus = sessionBus();
    auto folders = KavoWebViewPool::defaultFolders(store_->baseDirectory());
    if (!downloadsDirectory.empty()) folders.downloads = downloadsDirectory;
    webPool_ = std::make_unique<KavoWebViewPool>(std::move(folders), *scheduler_, *clock_, logger);
    webPool_->showPageWindowsOver([this] { return mainWindow(); });
    KavoStartupTimeline::mark("web context");

    KavoWorkspaceViewModel::Dependencies dependencies;
    dependencies.store = store_;
    dependencies.webPool = webPool_.get();
    dependencies.dockBadgeRenderer = std::make_unique<KavoDockBadgeRenderer>(std::make_shared<KavoLauncherEntry>(bus));
    dependencies.clock = clock_.get();
    dependencies.scheduler = scheduler_.get();
    dependencies.notifier = std::make_shared<KavoDesktopNotifier>(bus);
    dependencies.dataChangedSource = std::make_shared<KavoSuiteDataChangedSource>();
    // The Control API's token is the store's too: a client reads it there before every call.
    std::set<std::string> storeFileNames{std::string(KavoControlAPIContract::tokenFileName)};
    for (const auto& file : store_->files()) storeFileNames.insert(file.filename().string());
    storeFolderChanges_ =
        std::make_shared<KavoStoreFolderChangedSource>(store_->baseDirectory(), std::move(storeFileNames));
    // The folder deleted took the lock's file with it: the lock is taken again on the folder made anew, so
    // vornkavo goes on seeing the application hold the store.
    storeLockUpkeep_ = storeFolderChanges_->observe([this] { storeLock_->holdAgainIfLost(); });
    dependencies.storeFolderChanges = storeFolderChanges_;
    dependencies.appActivation = activation_;
    dependencies.loginItem = std::make_shared<KavoLoginItemManager>(logger);
    dependencies.logger = &logger;
    dependencies.filePanels = std::make_shared<KavoNativeFilePanels>([this] { return mainWindow(); });
    // The assistant shares the workspace's one agent driver with the Control API, and the one credits
    // account with the header and the settings: its token signs gateway requests, and its balances move theirs.
    dependencies.makeAgentDriver = [this](KavoAgentWorkspace workspace) -> std::unique_ptr<KavoAgentActions> {
        return std::make_unique<KavoAgentActionDriver>(std::move(workspace), *agentScripts_, *scheduler_);
    };
    dependencies.makeAIChat = [this](KavoAgentWorkspace workspace,
                                     KavoAgentActions& driver) -> std::unique_ptr<KavoAIChatControl> {
        KavoAIChatViewModel::Dependencies chat;
        chat.workspace.emplace(std::move(workspace));
        chat.driver = &driver;
        chat.store = store_.get();
        chat.keychain = keychain_.get();
        chat.clipboard = clipboard_;
        chat.creditsAccount = creditsStore_;
        return std::make_unique<KavoAIChatViewModel>(std::move(chat));
    };
    dependencies.makeControlAPIServer = [this, &logger](
                                            KavoControlAPIWorkspace workspace,
                                            KavoAgentActions& driver) -> std::unique_ptr<KavoControlAPIServerControl> {
        return std::make_unique<KavoControlAPIServer>(std::move(workspace), driver, *agentBrowserHealth_, *clock_,
                                                      logger, storeFolderChanges_.get());
    };
    dependencies.clipboard = clipboard_;
    dependencies.urlOpener = urlOpener_;
    dependencies.agentBrowserLinks = std::make_shared<KavoSprandelLinkHandoff>();
    dependencies.ownerAuthenticator = std::make_shared<KavoPamOwnerAuthenticator>();
    dependencies.reports = viewModelReports();
    viewModel_ = std::make_unique<KavoWorkspaceViewModel>(std::move(dependencies));
    if (bus) g_object_unref(bus);
    KavoStartupTimeline::mark("workspace");
}

VornKavoAppDelegate::~VornKavoAppDelegate() { tearDown(); }

// Each part goes while everything it calls is still there: first what brings input in, then what
// shows the models, then the models, then what they all run on.
void VornKavoAppDelegate::tearDown() {
    // Work in flight on the workers is cancelled and joined first: its results would land in the
    // parts below, and a file it writes must be written before the store's last flush. A worker
    // still waiting to load a library goes on, to see its cancellation; one that finds its library
    // unusable ends the program at once, since there is no window left to tell of it over.
    VornUnusableLibraryTelling::tellThrough(nullptr);
    VornLazyLibraries::letOtherThreadsLoad();
    BackgroundWork::stopAll();
    // A browser sign-in's callback port takes input from outside and answers into the account; it
    // closes here, since a result dropped above may keep the account itself alive a little longer.
    creditsStore_->cancelPendingSignIn();
    pageLoadsAfterFirstFrame_.reset();
    // The hot key and the queued menu refresh call into the window and the menus; a question still
    // up would answer into this delegate.
    quitQuestion_.reset();
    menuRefreshSoon_.reset();
    storeLockUpkeep_.reset();
    heapTrim_.reset();
    frameBufferHeap_.reset();
    summonHotkey_.reset();
    // Menu actions, the window's views and the tray call into the view model; the views show the
    // pool's pages, and the window and its settings sheet follow the tray, which goes after them.
    feedbackWindow_.reset();
    menuController_.reset();
    windowController_.reset();
    menuBarController_.reset();
    // The view model owns the agent driver, which reads the pool it was lent, and the Control API server
    // and the assistant, which call the agent parts below; the pool reports into it, so it goes after.
    viewModel_.reset();
    webPool_.reset();
    // The view model was the last part that saves: the store's pending writes reach the disk
    // here, before the store goes (a failed write is logged by the store).
    if (store_) (void)store_->flush();
    store_.reset();
    // What was asked of RealtimeKit at quit goes out before the process ends.
    if (realtimeKit_) realtimeKit_->flush();
    realtimeKit_.reset();
    // A sign-in or refresh still running finds the account gone and drops its result.
    creditsStore_.reset();
    keychain_.reset();
    clipboard_.reset();
    agentBrowserHealth_.reset();
    memoryReader_.reset();
    agentScripts_.reset();
    // Everything above schedules on these or asks them the time.
    activation_.reset();
    scheduler_.reset();
    clock_.reset();
}

// The program ends once the dialog is closed, or once a quit is asked for meanwhile (terminateNow): what
// the store was given is written first.
void VornKavoAppDelegate::tellUnusableLibrary(const VornLazyLibraries::Unusable& library,
                                              std::function<void()> closed) {
    unusableLibraryTold_ = [this, closed = std::move(closed)] {
        if (store_) (void)store_->flush();
        closed();
    };
    const auto language = viewModel_ ? viewModel_->settingsEditing().state.language.get() : VornLanguage::current();
    KavoMissingLibraryDialog::present(KavoMissingLibraryDialog::unusable(library, language), mainWindow(), [this] {
        if (auto told = std::exchange(unusableLibraryTold_, nullptr)) told();
    });
}

GtkWindow* VornKavoAppDelegate::mainWindow() const {
    auto* window = windowController_ ? windowController_->window() : nullptr;
    return window ? GTK_WINDOW(window->gobj()) : nullptr;
}

void VornKavoAppDelegate::logLaunch() {
    // The application has its own delegate, but its launch line is the one every app of the suite writes.
    VornAppLogger::shared("VornKavo").info(VornAppActivationDelegate::launchMessage("VornKavo"), "lifecycle");
}

void VornKavoAppDelegate::applicationDidFinishLaunching() {
    logLaunch();
    // Notifications need no permission here.
    VornGlassStyle::install();
    VornPopoverTooltips::install();
    VornTextLanguage::follow(viewModel_->settingsEditing().state.language.get());
    viewModel_->settingsEditing().state.language.signalChanged().connect(
        [](const VornLanguage& language) { VornTextLanguage::follow(language); });
    KavoStartupTimeline::mark("style");
    // Before the window, which follows whether the tray can bring it back.
    installTray();
    KavoStartupTimeline::mark("tray");
    windowController_ = std::make_unique<KavoWindowController>(
        *viewModel_, application_,
        [this]() -> Gtk::Widget* {
            auto* pool = webPool_.get();
            return Gtk::make_managed<KavoMainView>(
                *viewModel_, [pool](const VornUUID& id) { return pool->pageWidget(id); },
                menuController_ ? menuController_->mainMenu() : Glib::RefPtr<Gio::Menu>(),
                KavoSettingsSheet::Services{*agentBrowserHealth_, *memoryReader_, *scheduler_,
                                            VornAIModelCatalogStore::shared(), creditsStore_,
                                            menuBarController_->hostAvailable});
        },
        [this] { requestTermination(); }, menuBarController_->reachable);
    installMenus();
    // Engaging the privacy lock closes the composer, as the presentation rules close the sheets.
    viewModel_->windowPanels().overlays.windowTakesRequests().signalChanged().connect([this](bool takes) {
        if (!takes && feedbackWindow_) feedbackWindow_->close();
    });
    KavoStartupTimeline::mark("menus");
    summonHotkey_ = std::make_unique<KavoSummonHotkey>(viewModel_->settingsEditing().state.settings,
                                                       [this] { toggleMainWindowVisibility(); });
    KavoStartupTimeline::mark("hot key");
    // The first frame shows the selected page's place, not yet its view or page: the web engine's
    // libraries, the views, their loads and the web processes they start wait for the frame.
    webPool_->holdPageLoads();
    viewModel_->startRuntimeIfNeeded();
    KavoStartupTimeline::mark("services");
    openMainWindow();
    KavoStartupTimeline::mark("window");
    if (auto* window = windowController_->window())
        pageLoadsAfterFirstFrame_ = std::make_unique<KavoFirstFrameWait>(*window, [this] { startWebEngine(); });
    else
        startWebEngine();
}

void VornKavoAppDelegate::startWebEngine() {
    // The libraries bound at first use are loaded now, ahead of the first page, keyring or HTTP call,
    // and libcurl is set up here on the main thread rather than by a worker's first transfer. One found
    // before the window was built that cannot be loaded (one of its own libraries is missing) is told of
    // here, and the program ends.
    VornLazyLibraries::loadAll();
    // The selected page's load starts first; the others wait until it has painted.
    webPool_->releasePageLoads();
    (void)CurlSupport::ensureGlobalInit();
}

void VornKavoAppDelegate::installMenus() {
    auto model = KavoMainMenuModel::build(*viewModel_, [this] { openMainWindow(); });
    VornAppMenuController::Configuration configuration;
    configuration.appName = "VornKavo";
    configuration.language = [this] { return viewModel_->settingsEditing().state.language.get(); };
    configuration.settingsTitle = [this] {
        return vornText("Settings…", "Ayarlar…", viewModel_->settingsEditing().state.language.get());
    };
    configuration.onOpenSettings = [this] {
        openMainWindow();
        viewModel_->windowPanels().overlays.showSettings();
    };
    configuration.fileMenuItems = std::move(model.fileItems);
    configuration.customMenus = std::move(model.customMenus);
    configuration.closeWindowKeyEquivalent = "w";
    configuration.closeWindowModifiers = VornKeyModifiers::command;
    configuration.onQuit = [this] { requestTermination(); };
    configuration.onSendFeedback = [this] { showFeedbackComposer(); };
    const auto& windowTakesRequests = viewModel_->windowPanels().overlays.windowTakesRequests();
    configuration.windowsMayOpen = [&windowTakesRequests] { return windowTakesRequests.get(); };
    menuController_ = std::make_unique<VornAppMenuController>(application_, std::move(configuration));

    // Titles, enabling and hiding follow the state: refresh once per burst of changes.
    // The view model outlives the menus at teardown, and may still change: no refresh is queued then.
    const auto refreshSoon = [this] {
        if (menuRefreshSoon_) menuRefreshSoon_->request();
    };
    auto queueRefresh = [refreshSoon](const auto&) { refreshSoon(); };
    viewModel_->settingsEditing().state.language.signalChanged().connect(queueRefresh);
    viewModel_->serviceListing().serviceList.services.signalChanged().connect(queueRefresh);
    viewModel_->settingsEditing().state.settings.signalChanged().connect(queueRefresh);
    viewModel_->serviceListing().selection.selectedServiceID.signalChanged().connect(queueRefresh);
    windowTakesRequests.signalChanged().connect(queueRefresh);
    // Of the pages' states, the menus show only the selected page's back and forward.
    viewModel_->serviceListing().runtime.runtimeStates.signalChanged().connect(
        [this, refreshSoon](const std::vector<VornUUID>& serviceIDs) {
            const auto& selected = viewModel_->serviceListing().selection.selectedServiceID.get();
            if (selected && std::ranges::find(serviceIDs, *selected) != serviceIDs.end()) refreshSoon();
        });
}

void VornKavoAppDelegate::refreshMenus() {
    if (menuController_) menuController_->refresh();
}

void VornKavoAppDelegate::installTray() {
    KavoMenuBarController::Actions actions;
    actions.openMainWindow = [this] { openMainWindow(); };
    actions.quit = [this] { requestTermination(); };
    menuBarController_ = std::make_unique<KavoMenuBarController>(
        *viewModel_, std::make_shared<KavoStatusNotifierItem>(), std::move(actions));
}

// The report finds the window's controller missing until launching has made it, and then does nothing.
KavoWorkspaceApplicationReports VornKavoAppDelegate::viewModelReports() {
    return {.onOpenMainWindowRequested = [this] { openMainWindow(); }};
}

void VornKavoAppDelegate::showFeedbackComposer() {
    openMainWindow();
    if (!viewModel_->windowPanels().overlays.windowTakesRequests().get()) return;
    if (feedbackWindow_ && !feedbackWindow_->get_visible()) feedbackWindow_.reset();
    if (!feedbackWindow_)
        feedbackWindow_ = std::make_unique<VornFeedbackSheetWindow>(
            windowController_ ? windowController_->window() : nullptr, "VornKavo", VornAppVersion::current(),
            VornProductPalette::deepCyan, viewModel_->settingsEditing().state.language.get());
    feedbackWindow_->present();
}

void VornKavoAppDelegate::openMainWindow() {
    if (!windowController_) return;
    [[maybe_unused]] const bool created = !windowController_->window();
    auto& window = windowController_->ensureWindow();
    KavoStartupTimeline::mark("window built");
    activation_->attach(window);
#ifdef VORN_GLIBC_ALLOCATOR
    if (created) {
        frameBufferHeap_->follow(window);
        heapTrim_->follow(window);
    }
#endif
    // Presenting also restores a minimised window.
    window.present();
}

void VornKavoAppDelegate::applicationShouldHandleReopen() { openMainWindow(); }

void VornKavoAppDelegate::toggleMainWindowVisibility() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastHotkeyTrigger_ < hotkeyDebounce) return;
    lastHotkeyTrigger_ = now;
    auto* window = windowController_ ? windowController_->window() : nullptr;
    if (window && window->get_visible() && window->is_active())
        window->set_visible(false);
    else
        openMainWindow();
}

void VornKavoAppDelegate::openURLs(const std::vector<std::string>& urls) {
    for (const auto& url : urls)
        if (const auto command = KavoURLCommand::parse(url)) viewModel_->handleURLCommand(*command);
}

void VornKavoAppDelegate::requestTermination() {
    if (terminating_) return;
    const auto downloads = webPool_->activeDownloadCount();
    if (downloads == 0) {
        quitQuestion_.reset();
        terminateNow();
        return;
    }
    const auto language = viewModel_->settingsEditing().state.language.get();
    auto text = [language](const std::string& en, const std::string& tr) { return vornText(en, tr, language); };
    auto* parent = windowController_ ? windowController_->window() : nullptr;
    auto* dialog = ADW_MESSAGE_DIALOG(adw_message_dialog_new(
        parent ? GTK_WINDOW(parent->gobj()) : nullptr, text("Download in Progress", "Devam Eden İndirme Var").c_str(),
        vornCountText("{0} file download(s) are still in progress. Quitting now will cancel them.",
                      "{0} dosya indirmesi hâlâ devam ediyor. Şimdi çıkarsanız indirme iptal edilir.", {downloads},
                      language)
            .c_str()));
    adw_message_dialog_add_response(dialog, "keep", text("Keep Downloading", "İndirmeye Devam Et").c_str());
    adw_message_dialog_add_response(dialog, "quit", text("Quit Anyway", "Yine de Çık").c_str());
    adw_message_dialog_set_response_appearance(dialog, "quit", ADW_RESPONSE_DESTRUCTIVE);
    adw_message_dialog_set_close_response(dialog, "keep");
    // Asked again (from the tray, say), the question replaces the one still up, with today's count.
    quitQuestion_ = std::make_unique<KavoQuestionDialog>(dialog, [this](const std::string& response) {
        if (response == "quit") terminateNow();
    });
    quitQuestion_->present();
}

void VornKavoAppDelegate::terminateWithoutAsking() {
    if (terminating_) return;
    quitQuestion_.reset();
    terminateNow();
}

void VornKavoAppDelegate::terminateNow() {
    terminating_ = true;
    // First, so that their turn comes while the quit runs rather than after it: a thread left at the
    // weakest priority held the process's end up by up to most of a second on a busy machine.
    KavoLoweredThreads::restore(realtimeKit_.get());
    // Then, so that no page takes the processor from the rest of the quit.
    KavoEngineProcesses().yieldWebProcesses();
    // While an unusable library is told of, the program ends as soon as this returns; told first, so that a
    // call into that library below ends it at once rather than wait for the dialog.
    if (auto told = std::exchange(unusableLibraryTold_, nullptr)) told();
    summonHotkey_.reset();
    viewModel_->prepareForTermination();
    // The window leaves the screen at once, after the view model has stopped listening to its focus. Left up,
    // it drew itself again as its pages went, and on a busy machine the engine's answers (a download's stop)
    // waited behind those frames.
    if (auto* window = windowController_ ? windowController_->window() : nullptr) window->set_visible(false);
    // A download stopped just now may still be writing: quit once the engine has let go of it.
    webPool_->whenDownloadsStopped(downloadStopPatience, [this] {
        application_->release();
        application_->quit();
    });
}

}  // namespace vorn
