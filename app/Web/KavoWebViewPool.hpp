#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/Web/KavoCrashReloadBudget.hpp"
#include "app/Web/KavoDownloadTracker.hpp"
#include "app/Web/KavoFindMatchStyle.hpp"
#include "app/Web/KavoNetworkSessionRegistry.hpp"
#include "app/Web/KavoPageDialogs.hpp"
#include "app/Web/KavoPageWindowsGate.hpp"
#include "app/Web/KavoPagesBackstage.hpp"
#include "app/Web/KavoWebEngineHooks.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Services/KavoPageLoadOrder.hpp"
#include "core/Services/KavoSessionFolders.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _GError GError;

namespace vorn {

class KavoAuthPopupController;
class VornAppLogger;

// The only owner of the hosted pages: one WebKitWebView per resident service, each on the
// network session of its session id, with the page bridge and the service's style sheet. It
// decides where navigation goes, runs popups, downloads, script evaluation and screenshots, and
// reports what the pages do to the parts it reports to. Main thread only.
class KavoWebViewPool final : public KavoWebViewPoolInterface {
public:
    struct Folders {
        KavoSessionFolders sessions;      // each session's website data and cache
        std::filesystem::path downloads;  // empty: the user's Downloads folder
    };

    // The folders of the application's own store: website data under `storeDirectory`.
    static Folders defaultFolders(const std::filesystem::path& storeDirectory);

    KavoWebViewPool(Folders folders, Scheduler& scheduler, const Clock& clock, VornAppLogger& logger,
                    KavoWebEngineHooks engineHooks = {});
    ~KavoWebViewPool() override;
    KavoWebViewPool(const KavoWebViewPool&) = delete;
    KavoWebViewPool& operator=(const KavoWebViewPool&) = delete;

    // The resident web view of a service; never creates one.
    WebKitWebView* existingWebView(const VornUUID& serviceID) const;
    // What the views show for a resident service: its web view, or a blank stand-in while page
    // loads are held. Never creates one.
    GtkWidget* pageWidget(const VornUUID& serviceID) const;
    std::size_t openPopupCount() const { return popupControllers_.size(); }
    // The window titles of the open popups, oldest first.
    std::vector<std::string> popupTitles() const;
    // Runs `done` once the engine has confirmed that every download stopped at quit is gone, or
    // after `limit`: until then it may still write a partial file.
    void whenDownloadsStopped(std::chrono::milliseconds limit, std::function<void()> done);
    // Until releasePageLoads(), pages wait, with a blank stand-in in place of each view, and so do
    // spell checking and the web context: the window's first frame then comes before the engine is
    // loaded and starts its processes and dictionaries. The release loads the page asked for first
    // (the selected one) alone; the others, and spell checking, wait until it has painted, failed or
    // lost its web process, or for `leaderPatience` (KavoPageLoadOrder decides).
    void holdPageLoads() { loadOrder_.hold(); }
    void releasePageLoads(std::chrono::milliseconds leaderPatience = KavoPageLoadOrder::leaderPatience) {
        loadOrder_.release(leaderPatience);
    }
    // The sessions' folders, for the settings' storage view and the tests.
    const KavoNetworkSessionRegistry& sessions() const { return sessions_; }
    // Where the pages' reports go, for the benchmarks that send reports of their own.
    const KavoWebViewPoolReports& reports() const { return reports_; }
    // The pages' dialogs and sign-in windows stand over the window `mainWindow` gives at the moment each shows
    // (none before there is one).
    void showPageWindowsOver(std::function<GtkWindow*()> mainWindow) { pageWindows_.standOver(std::move(mainWindow)); }

    // KavoWebViewPoolInterface
    void lend(KavoWebViewPoolLoans loans) override;
    void reportTo(KavoWebViewPoolReports reports) override { reports_ = reports; }
    bool hasWebView(const VornUUID& serviceID) const override;
    std::vector<VornUUID> residentServiceIDs() const override;
    void ensureWebView(const KavoServiceInstance& service) override;
    void hibernate(const VornUUID& serviceID) override;
    void clearSession(const KavoServiceInstance& service, std::function<void()> completion) override;
    void reload(const VornUUID& serviceID, bool hard) override;
    void goBack(const VornUUID& serviceID) override;
    void goForward(const VornUUID& serviceID) override;
    void loadURL(const std::string& url, const VornUUID& serviceID) override;
    void setZoom(double zoom, const VornUUID& serviceID) override;
    void setMuted(bool muted, const VornUUID& serviceID) override;
    void applyUpdatedConfiguration(const KavoServiceInstance& service) override;
    void find(const std::string& query, bool caseSensitive, bool backwards, const VornUUID& serviceID,
              std::function<void(bool found)> completion) override;
    void clearFind(const VornUUID& serviceID) override;
    std::optional<std::string> currentURL(const VornUUID& serviceID) const override;
    std::size_t activeDownloadCount() const override { return downloads_.activeCount(); }
    void cancelAndCleanupActiveDownloads() override { downloads_.cancelAndCleanup(); }
    void evaluateJavaScriptString(const std::string& script, const VornUUID& serviceID, const std::string& scriptWorld,
                                  double timeoutSeconds, ScriptCompletion completion) override;
    void captureScreenshot(const VornUUID& serviceID, double maxWidth, const std::filesystem::path& capturesDirectory,
                           double timeoutSeconds, ScreenshotCompletion completion) override;

private:
    struct Resident;
    struct Callbacks;

    Resident* resident(const VornUUID& serviceID) const;
    // The engine's context, made at the first view.
    WebKitWebContext* context();
    // What the load order asks of the pool.
    KavoPageLoadOrder::Actions loadOrderActions();
    void holdWithStandIn(const KavoServiceInstance& service);
    // Makes the held page's view and starts its load.
    void loadHeldPage(KavoPageLoadOrder::HeldPage held);
    // A view for `service`, with its scripts and signals, not yet loading a page.
    Resident& makeWebView(const KavoServiceInstance& service);
    Resident* residentFor(WebKitWebView* view) const;
    std::optional<KavoServiceInstance> serviceFor(const VornUUID& serviceID);

    void handleScriptMessage(Resident& resident, const std::string& json);
    // The address of the page the view shows, never that of a navigation still on its way.
    static std::string pageAddress(Resident& resident);
    void emitNavigationState(Resident& resident);
    void reportTitle(const VornUUID& serviceID);
    void loadStarted(Resident& resident);
    void loadFinished(Resident& resident);
    // Whether the failure is shown to the user (a cancelled or superseded load is not).
    bool loadFailed(Resident& resident, const std::string& failingAddress, const GError* error);
    void webProcessTerminated(Resident& resident);
    bool decideNavigation(Resident& resident, WebKitPolicyDecision* decision, bool isNewWindow);
    bool decideResponse(WebKitPolicyDecision* decision);
    WebKitWebView* createPopup(Resident& opener, WebKitNavigationAction* action);
    void popupClosed(KavoAuthPopupController* controller);
    void runScriptIgnoringResult(WebKitWebView* view, const std::string& script);
    void loadFirstPage(Resident& resident, const std::string& address);
    static void giveSizeWhenUnplaced(WebKitWebView* view);

    Folders folders_;
    KavoWebEngineHooks engineHooks_;
    KavoWebViewPoolLoans loans_;
    KavoWebViewPoolReports reports_;
    // The pages' dialogs and sign-in windows go through it; it outlives them.
    KavoPageWindowsGate pageWindows_{*loans_.windowTakesRequests};
    KavoPageDialogs pageDialogs_{pageWindows_, *loans_.language};
    WebKitWebContext* context_ = nullptr;  // the pool's reference; every service's web process starts from it
    Scheduler& scheduler_;
    const Clock& clock_;
    VornAppLogger& logger_;
    // Where the views off the stage stand, so that their pages may start media and ask for devices.
    KavoPagesBackstage backstage_;
    std::map<VornUUID, std::unique_ptr<Resident>> webViews_;
    std::unordered_map<WebKitWebView*, VornUUID> serviceByWebViewID_;
    std::vector<std::unique_ptr<KavoAuthPopupController>> popupControllers_;
    KavoPageLoadOrder loadOrder_;
    // The pool's reference to the blank widget shown in each held page's place.
    std::map<VornUUID, GtkWidget*> standIns_;
    KavoNetworkSessionRegistry sessions_;
    KavoDownloadTracker downloads_;
    KavoFindMatchStyle findMatchStyle_;
    // Tasks queued on the main loop check this before touching the pool.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
