#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/application.h>

#include "kit/System/VornLazyLibraries.hpp"

namespace vorn {

class KavoWorkspaceViewModel;
struct KavoWorkspaceApplicationReports;
class KavoWindowController;
class KavoWindowActivation;
class KavoWebViewPool;
class VornAppMenuController;
class VornCreditsAccountStore;
class VornFeedbackSheetWindow;
class GLibScheduler;
class SystemClock;
class KavoPageAgentScriptSource;
class KavoSprandelHealthProbe;
class KavoProcMemoryReader;
class KavoPersistenceStore;
class KavoApplicationStoreLock;
class KavoDataChangedSource;
class KavoObservation;
class CoalescedIdleAction;
class KavoMenuBarController;
class KavoQuestionDialog;
class KavoFrameBufferHeap;
class KavoQuietHeapTrim;
class KavoRealtimeKit;
class KavoSummonHotkey;
class KavoDisplayClipboard;
class KavoDefaultURLOpener;
class KavoFirstFrameWait;
class VornKeychainStore;

// The application's start-up, URL opening, window requests and termination. Created when the
// primary instance starts (a second start only forwards its request), it creates the store
// and the workspace view model, then the window controller, the menus and the hot key.
class VornKavoAppDelegate {
public:
    // Downloads go to `downloadsDirectory`, or to the user's Downloads folder when it is empty;
    // addresses open through `urlOpener`, or the desktop's default handlers when it is empty.
    VornKavoAppDelegate(Glib::RefPtr<Gtk::Application> application, const std::filesystem::path& storeDirectory,
                        const std::filesystem::path& downloadsDirectory,
                        std::shared_ptr<KavoDefaultURLOpener> urlOpener = nullptr);
    ~VornKavoAppDelegate();

    void applicationDidFinishLaunching();
    void openURLs(const std::vector<std::string>& urls);
    // A second start or a click on the launcher: show the window.
    void applicationShouldHandleReopen();
    // The quit path: a warning while downloads run, then the orderly shut-down.
    void requestTermination();
    // The orderly shut-down without a question, for the session's end: nobody is there to answer,
    // and running downloads are cancelled.
    void terminateWithoutAsking();

    void openMainWindow();
    // The feedback composer over the main window; a closed one makes way for a fresh note.
    void showFeedbackComposer();
    void toggleMainWindowVisibility();

    KavoWorkspaceViewModel& viewModel() { return *viewModel_; }
    // The pages themselves, for the application's tests and benchmarks; views go through the workspace.
    KavoWebViewPool& webPool() { return *webPool_; }
    KavoWindowController* windowController() { return windowController_.get(); }
    KavoMenuBarController* menuBarController() { return menuBarController_.get(); }
    VornFeedbackSheetWindow* feedbackComposer() { return feedbackWindow_.get(); }
    // The credits account of the maker's gateway, for the views that show it and the AI answers
    // that report its balance.
    const std::shared_ptr<VornCreditsAccountStore>& creditsStore() const { return creditsStore_; }

private:
    // Releases the parts in an order stated in code, never left to the members' declaration order.
    void tearDown();
    KavoWorkspaceApplicationReports viewModelReports();
    void installTray();
    // After the window's first frame: loads the libraries bound at first use and lets the pages load.
    void startWebEngine();
    // Shows which lazily bound library cannot be used, over the window; the program then ends.
    void tellUnusableLibrary(const VornLazyLibraries::Unusable& library, std::function<void()> closed);
    // What the program's and the pages' dialogs stand over; none while there is no window.
    GtkWindow* mainWindow() const;
    void installMenus();
    void refreshMenus();
    void terminateNow();
    void logLaunch();

    Glib::RefPtr<Gtk::Application> application_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<GLibScheduler> scheduler_;
    std::shared_ptr<KavoWindowActivation> activation_;
    // Held while the application runs, until after the store's last write.
    std::unique_ptr<KavoApplicationStoreLock> storeLock_;
    // The store's folder as the file system tells of it: the workspace, the Control API and the lock follow it.
    std::shared_ptr<KavoDataChangedSource> storeFolderChanges_;
    // Takes the store's lock again once the folder went and came back.
    std::unique_ptr<KavoObservation> storeLockUpkeep_;
    // Lent to the view model, which it outlives.
    std::unique_ptr<KavoWebViewPool> webPool_;
    std::shared_ptr<KavoPersistenceStore> store_;
    std::shared_ptr<KavoDefaultURLOpener> urlOpener_;
    std::shared_ptr<VornCreditsAccountStore> creditsStore_;
    std::unique_ptr<KavoPageAgentScriptSource> agentScripts_;
    std::unique_ptr<KavoSprandelHealthProbe> agentBrowserHealth_;
    std::unique_ptr<KavoProcMemoryReader> memoryReader_;
    std::unique_ptr<VornKeychainStore> keychain_;
    std::shared_ptr<KavoDisplayClipboard> clipboard_;
    std::unique_ptr<KavoWorkspaceViewModel> viewModel_;
    std::unique_ptr<KavoWindowController> windowController_;
    std::unique_ptr<VornAppMenuController> menuController_;
    std::unique_ptr<KavoMenuBarController> menuBarController_;
    std::unique_ptr<VornFeedbackSheetWindow> feedbackWindow_;
    std::unique_ptr<KavoSummonHotkey> summonHotkey_;
    std::chrono::steady_clock::time_point lastHotkeyTrigger_{};
    std::unique_ptr<CoalescedIdleAction> menuRefreshSoon_;
    // Holds the pages' loads back until the window's first frame is drawn.
    std::unique_ptr<KavoFirstFrameWait> pageLoadsAfterFirstFrame_;
    std::unique_ptr<KavoFrameBufferHeap> frameBufferHeap_;
    std::unique_ptr<KavoQuietHeapTrim> heapTrim_;
    // Raises at quit the threads that libraries run at the weakest priority, where this process may not.
    std::unique_ptr<KavoRealtimeKit> realtimeKit_;
    // The question asked when quitting would cancel downloads, while it is up.
    std::unique_ptr<KavoQuestionDialog> quitQuestion_;
    bool terminating_ = false;
    // Set while the dialog of an unusable library is up: ends the program once the event loop gets back to it.
    std::function<void()> unusableLibraryTold_;
};

}  // namespace vorn
