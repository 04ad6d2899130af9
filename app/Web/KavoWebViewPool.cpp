/*
 * Keeps one WebKit view per service, from creation through loading to teardown, and passes the
 * engine's signals on to the pool's handlers and reports. ensureWebView() either builds a view at
 * once or, when the load order holds the page back, registers a blank widget until loadHeldPage()
 * builds the view. makeWebView() wires each view to a Resident owned by webViews_, and hibernate()
 * undoes that wiring step by step. Work posted to the main loop carries a weak pointer to alive_
 * where it needs the pool, and does nothing once the pool is gone.
 */
#include "app/Web/KavoWebViewPool.hpp"
#include "app/Web/KavoWebViewPoolResident.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/Web/KavoAuthPopupController.hpp"
#include "app/Web/KavoDownloadFailureKind.hpp"
#include "app/Web/KavoDownloadNaming.hpp"
#include "app/Web/KavoWebViewSettings.hpp"
#include "core/Models/KavoURL.hpp"
#include "core/Services/KavoBridgeSecret.hpp"
#include "core/Services/KavoWebBridgeScript.hpp"
#include "kit/Design/VornAfterFrames.hpp"
#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include "KavoPoolScripts.hpp"

namespace vorn {

namespace {

// A script file's function, called without arguments.
std::string called(std::string_view function) { return std::string(function) + "();\n"; }

// The engine's signals reach the pool through C frames.
template <auto callback>
constexpr auto viewSignal = ExceptionBarrier::guarded<"webview-signal", callback>;

// The part after "::" is the signal's detail: only messages posted to this handler name reach the
// callback.
std::string handlerSignal() {
    return "script-message-received::" + std::string(KavoWebBridgeScript::messageHandlerName);
}

// Runs in the top frame only, so embedded frames get neither the bridge nor the style sheet. The
// content manager keeps its own reference to the script, so the local one is dropped here.
void addUserScript(WebKitUserContentManager* manager, const std::string& source, WebKitUserScriptInjectionTime when) {
    auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, when, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

// The engine gives null for a view that has no address yet; that becomes an empty string.
std::string uriOf(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

// A GTK container keeps its own record of its children, so the known kinds are asked to remove the
// widget and only others are bypassed with an unparent. The parent's reference goes with it, so a
// caller that uses the widget afterwards must hold one of its own, as hibernate() does.
void detachFromParent(GtkWidget* widget) {
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (!parent) return;
    if (GTK_IS_WINDOW(parent))
        gtk_window_set_child(GTK_WINDOW(parent), nullptr);
    else if (GTK_IS_BOX(parent))
        gtk_box_remove(GTK_BOX(parent), widget);
    else if (GTK_IS_STACK(parent))
        gtk_stack_remove(GTK_STACK(parent), widget);
    else
        gtk_widget_unparent(widget);
}

}  // namespace

// Static entry points for the engine's signals. Their data is the Resident that makeWebView()
// connected, and hibernate() disconnects by that same pointer before the Resident is destroyed, so
// a new signal source must be disconnected there too.
struct KavoWebViewPool::Callbacks {
    static Resident& of(gpointer data) { return *static_cast<Resident*>(data); }

    static void scriptMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
        gchar* json = jsc_value_to_json(value, 0);
        if (json) of(data).pool->handleScriptMessage(of(data), json);
        g_free(json);
    }
    static void titleChanged(GObject*, GParamSpec*, gpointer data) {
        // Read one main-loop turn later, from the view's current title.
        auto& resident = of(data);
        // Captures the service's id and not the Resident, which may be hibernated before the
        // posted turn runs.
        auto* pool = resident.pool;
        std::weak_ptr<bool> alive = pool->alive_;
        MainThread::post([alive, pool, id = resident.serviceID] {
            if (alive.lock()) pool->reportTitle(id);
        });
    }
    // One load passes through started, committed and finished. The refusal watch needs the first
    // two in that order: it remembers the address at the start and compares it with what was
    // committed. Each step updates the resident's address and refusal state before the pool hears
    // of it, so loadStarted() and loadFinished() find them current.
    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto& resident = of(data);
        switch (event) {
            case WEBKIT_LOAD_STARTED:
                resident.address.loadStarted();
                resident.refusal.loadStarted(uriOf(resident.view));
                resident.pool->loadStarted(resident);
                break;
            case WEBKIT_LOAD_COMMITTED:
                resident.address.navigationSettled();
                resident.refusal.loadCommitted(uriOf(resident.view));
                break;
            case WEBKIT_LOAD_FINISHED:
                resident.address.navigationSettled();
                resident.pool->loadFinished(resident);
                break;
            case WEBKIT_LOAD_REDIRECTED:
                break;
        }
    }
    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent event, const char* failingAddress, GError* error,
                               gpointer data) {
        // Failures after the page was committed are left to the page, as before.
        if (event != WEBKIT_LOAD_STARTED) return FALSE;
        // A failure the stage shows keeps the engine from loading its own error page: that load would
        // start, and so clear the failure at once.
        return of(data).pool->loadFailed(of(data), failingAddress ? failingAddress : "", error) ? TRUE : FALSE;
    }
    static void webProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
        of(data).pool->webProcessTerminated(of(data));
    }
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
        auto& resident = of(data);
        switch (type) {
            case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
                return resident.pool->decideNavigation(resident, decision, false);
            case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
                return resident.pool->decideNavigation(resident, decision, true);
            case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
                return resident.pool->decideResponse(decision);
        }
        return FALSE;
    }
    static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
        auto* popup = of(data).pool->createPopup(of(data), action);
        return popup ? GTK_WIDGET(popup) : nullptr;
    }
    static void foundText(WebKitFindController*, guint, gpointer data) { findAnswered(of(data), true); }
    static void failedToFindText(WebKitFindController*, gpointer data) { findAnswered(of(data), false); }
    // Emptying pendingFind before posting means a completion runs once, even if the engine signals
    // again, and a signal with nothing pending is ignored. The answer comes a main-loop turn
    // later, so a caller is not re-entered from within find().
    static void findAnswered(Resident& resident, bool found) {
        if (auto completion = std::exchange(resident.pendingFind, nullptr))
            MainThread::post([completion = std::move(completion), found] { completion(found); });
    }
};

// The empty second folder means no fixed download place: the pool then asks KavoDownloadNaming for
// the folder each time one is needed.
KavoWebViewPool::Folders KavoWebViewPool::defaultFolders(const std::filesystem::path& storeDirectory) {
    return {KavoSessionFolders::ofStore(storeDirectory), {}};
}

// The callbacks given to the members only capture the pool here and read folders_ and reports_
// when they run, so a change of receiver applies to downloads already under way.
KavoWebViewPool::KavoWebViewPool(Folders folders, Scheduler& scheduler, const Clock& clock, VornAppLogger& logger,
                                 KavoWebEngineHooks engineHooks)
    : folders_(std::move(folders)),
      engineHooks_(std::move(engineHooks)),
      scheduler_(scheduler),
      clock_(clock),
      logger_(logger),
      loadOrder_(scheduler, loadOrderActions()),
      sessions_(folders_.sessions, [this](WebKitDownload* download) { downloads_.track(download); }),
      downloads_(
          [this] { return folders_.downloads.empty() ? KavoDownloadNaming::downloadsFolder() : folders_.downloads; },
          [this](const std::filesystem::path& file, const std::string& fileName) {
              logger_.info("Downloaded file: " + fileName, "download");
              reports_.downloadEnds->downloadCompleted(file, fileName);
          },
          [this](const std::string& fileName, const KavoDownloadFailure& failure) {
              const auto detail = failure.detail.empty() ? std::string() : ": " + failure.detail;
              // A download the user cancelled is logged as information, other failures as errors;
              // both are reported as failed.
              const bool byTheUser = failure.kind == KavoDownloadFailure::Kind::cancelled;
              logger_.log(byTheUser ? VornLogLevel::info : VornLogLevel::error, "download",
                          "Could not download " + fileName + " (" + KavoDownloadFailureKind::logName(failure.kind) +
                              ")" + detail);
              reports_.downloadEnds->downloadFailed(fileName, failure);
          },
          [this](const std::filesystem::path& folder, const std::error_code& error) {
              logger_.error("Could not create the downloads folder " + folder.string() + ": " + error.message(),
                            "download");
              reports_.downloadEnds->downloadsFolderNotCreated(folder);
          },
          [this](const std::vector<KavoDownloadProgress>& inFlight) {
              reports_.downloadProgress->showDownloads(inFlight);
          }) {}

// Reports and loans are reset first, so that the teardown below no longer reaches the former
// receivers. The context is released last, after the views built on it.
KavoWebViewPool::~KavoWebViewPool() {
    *alive_ = false;
    reports_ = {};
    lend({});
    // The pages still held go with the others, never loaded.
    loadOrder_.abandon();
    // The ids are a copy, so hibernate() may erase from webViews_ during the loop.
    for (const auto& id : residentServiceIDs()) hibernate(id);
    popupControllers_.clear();
    if (context_) g_object_unref(context_);
}

void KavoWebViewPool::whenDownloadsStopped(std::chrono::milliseconds limit, std::function<void()> done) {
    // The engine's last confirmation and the limit race; whichever comes first runs `done`.
    struct Wait {
        std::function<void()> done;
        TimerHandle limit;
        void finish() {
            if (auto run = std::exchange(done, nullptr)) {
                limit.cancel();
                run();
            }
        }
    };
    // The timer holds the wait weakly and the download callback holds it strongly, so the wait
    // lives as long as that callback does. The timer is set before whenStopped() is called, so a
    // confirmation that comes at once already has a handle to cancel.
    auto wait = std::make_shared<Wait>();
    wait->done = std::move(done);
    std::weak_ptr<Wait> weak = wait;
    wait->limit = scheduler_.after(limit, [weak] {
        if (auto waiting = weak.lock()) waiting->finish();
    });
    downloads_.whenStopped([wait] { wait->finish(); });
}

// Both `language` and `windowTakesRequests` are dereferenced, so even the default loans the
// destructor passes must carry them. The dialogs and the gate keep pointers to them, so what they
// point to must last until the next call.
void KavoWebViewPool::lend(KavoWebViewPoolLoans loans) {
    loans_ = loans;
    pageDialogs_.showTextsIn(*loans_.language);
    pageWindows_.follow(*loans_.windowTakesRequests);
}

KavoWebViewPool::Resident* KavoWebViewPool::resident(const VornUUID& serviceID) const {
    auto it = webViews_.find(serviceID);
    return it == webViews_.end() ? nullptr : it->second.get();
}

KavoWebViewPool::Resident* KavoWebViewPool::residentFor(WebKitWebView* view) const {
    auto it = serviceByWebViewID_.find(view);
    return it == serviceByWebViewID_.end() ? nullptr : resident(it->second);
}

// Null for a page that is still held, though hasWebView() says true for it; test this result and
// not that one before using a view.
WebKitWebView* KavoWebViewPool::existingWebView(const VornUUID& serviceID) const {
    auto* entry = resident(serviceID);
    return entry ? entry->view : nullptr;
}

GtkWidget* KavoWebViewPool::pageWidget(const VornUUID& serviceID) const {
    if (auto* view = existingWebView(serviceID)) return GTK_WIDGET(view);
    auto standIn = standIns_.find(serviceID);
    return standIn == standIns_.end() ? nullptr : standIn->second;
}

// A held page counts as present, which keeps ensureWebView() from asking for the same service
// twice.
bool KavoWebViewPool::hasWebView(const VornUUID& serviceID) const {
    return resident(serviceID) != nullptr || loadOrder_.isHeld(serviceID);
}

std::vector<VornUUID> KavoWebViewPool::residentServiceIDs() const {
    std::vector<VornUUID> ids;
    for (const auto& [id, entry] : webViews_) ids.push_back(id);
    for (const auto& id : loadOrder_.heldPages()) ids.push_back(id);
    return ids;
}

// Made on first use and then shared by the pool's views; the pool owns the reference until its
// destructor.
WebKitWebContext* KavoWebViewPool::context() {
    if (!context_) context_ = KavoWebViewSettings::newContext(engineHooks_.newContext);
    return context_;
}

// Returns a copy, so the result stays usable if the lent collection changes.
std::optional<KavoServiceInstance> KavoWebViewPool::serviceFor(const VornUUID& serviceID) {
    const auto* service = loans_.services->find(serviceID);
    return service ? std::optional(*service) : std::nullopt;
}

// Safe to repeat: a service that is live or held is left as it is. An address that does not parse
// still leaves a live view, only with nothing loaded into it.
void KavoWebViewPool::ensureWebView(const KavoServiceInstance& service) {
    if (hasWebView(service.id)) return;
    if (!loadOrder_.admit(service)) {
        holdWithStandIn(service);
        return;
    }
    auto& entry = makeWebView(service);
    if (auto url = KavoURL::parse(service.urlString)) {
        entry.address.navigationPending();
        loadFirstPage(entry, url->absoluteString());
    }
    logger_.info("Booted isolated WebKitWebView for " + service.name + " [" + service.templateID + "]", "webview");
}

// A blank widget stands in for the page until the engine is loaded: the first frame looks as it
// would with the view, which shows nothing before its page loads.
void KavoWebViewPool::holdWithStandIn(const KavoServiceInstance& service) {
    // Sinking the floating reference makes standIns_ the owner, whatever parent the widget is
    // given. That reference is dropped by loadHeldPage() or by the held branch of hibernate().
    auto* standIn = g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
    gtk_widget_set_hexpand(standIn, TRUE);
    gtk_widget_set_vexpand(standIn, TRUE);
    standIns_[service.id] = standIn;
}

// Builds and registers the view but loads nothing; the caller does that. The scripts are added
// before the view exists, so the first page already runs them.
KavoWebViewPool::Resident& KavoWebViewPool::makeWebView(const KavoServiceInstance& service) {
    auto entry = std::make_unique<Resident>();
    entry->pool = this;
    entry->serviceID = service.id;
    entry->sessionID = service.sessionID;
    entry->contentManager = webkit_user_content_manager_new();
    // The same secret goes into the page's script and into the Resident. Without random bytes
    // neither the message handler nor the start script is installed: the page still loads, but has
    // no bridge.
    if (auto secret = KavoBridgeSecret::generate()) {
        entry->secret = *secret;
        std::string handler(KavoWebBridgeScript::messageHandlerName);
        webkit_user_content_manager_register_script_message_handler(entry->contentManager, handler.c_str(), nullptr);
        g_signal_connect(entry->contentManager, handlerSignal().c_str(),
                         G_CALLBACK(viewSignal<&Callbacks::scriptMessage>), entry.get());
        addUserScript(entry->contentManager,
                      KavoWebBridgeScript::documentStartScript(service.isMuted, service.preferDarkColorScheme, *secret),
                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
    } else {
        logger_.error("No secure random bytes for the page bridge of " + service.name, "webview");
    }
    if (service.customCSS)
        if (auto css = KavoWebBridgeScript::customCSSInjectionScript(*service.customCSS))
            addUserScript(entry->contentManager, *css, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END);

    WebKitSettings* settings = KavoWebViewSettings::forService(service);

    // The context, session and content manager can be set only while the view is constructed, so
    // changing one of them means hibernating the service and making a new view.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context(), "network-session",
                                              sessions_.acquire(service.sessionID), "user-content-manager",
                                              entry->contentManager, "settings", settings, nullptr));
    g_object_unref(settings);
    // The pool's own reference keeps the view alive while it moves between the stage and the
    // backstage; hibernate() drops it.
    entry->view = WEBKIT_WEB_VIEW(g_object_ref_sink(view));
    webkit_web_view_set_zoom_level(view, service.zoomLevel);
    GdkRGBA transparent{0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &transparent);
    giveSizeWhenUnplaced(view);
    backstage_.keep(GTK_WIDGET(view));
    if (engineHooks_.viewCreated) engineHooks_.viewCreated(view);

    // The raw pointer stays valid after the move into webViews_ below: the unique_ptr hands over
    // ownership and the Resident itself does not move.
    auto* data = entry.get();
    g_signal_connect(view, "notify::title", G_CALLBACK(viewSignal<&Callbacks::titleChanged>), data);
    g_signal_connect(view, "load-changed", G_CALLBACK(viewSignal<&Callbacks::loadChanged>), data);
    g_signal_connect(view, "load-failed", G_CALLBACK(viewSignal<&Callbacks::loadFailed>), data);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(viewSignal<&Callbacks::webProcessTerminated>), data);
    g_signal_connect(view, "decide-policy", G_CALLBACK(viewSignal<&Callbacks::decidePolicy>), data);
    g_signal_connect(view, "create", G_CALLBACK(viewSignal<&Callbacks::create>), data);
    pageDialogs_.attach(view);
    // The find controller is an object of its own, so its signals are connected here and
    // disconnected in hibernate() separately from the view's.
    auto* finder = webkit_web_view_get_find_controller(view);
    g_signal_connect(finder, "found-text", G_CALLBACK(viewSignal<&Callbacks::foundText>), data);
    g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(viewSignal<&Callbacks::failedToFindText>), data);

    serviceByWebViewID_[view] = service.id;
    webViews_[service.id] = std::move(entry);
    return *data;
}

// Hands the load order its ways back into the pool. They capture the pool itself, and only the one
// that waits for frames checks that it still exists, since it may run after the pool is gone.
KavoPageLoadOrder::Actions KavoWebViewPool::loadOrderActions() {
    return {
        .load = [this](KavoPageLoadOrder::HeldPage page) { loadHeldPage(std::move(page)); },
        .startSpellChecking = [this] { KavoWebViewSettings::enableSpellChecking(context()); },
        // Not from inside the engine's signal or a frame: the views made next report back to the delegate.
        .afterFrames =
            [this](const VornUUID& page, int frames, std::function<void()> then) {
                VornAfterFrames::call(GTK_WIDGET(existingWebView(page)), frames,
                                      [alive = std::weak_ptr<bool>(alive_), then = std::move(then)] {
                                          if (alive.lock()) then();
                                      });
            },
        .shown = [this](const VornUUID& page) { reports_.pages->pageShown(page); },
    };
}

// The load order is told before the engine is given the address, so its state is up to date when
// the first load signal arrives.
void KavoWebViewPool::loadFirstPage(Resident& resident, const std::string& address) {
    loadOrder_.firstLoadStarts();
    webkit_web_view_load_uri(resident.view, address.c_str());
}

void KavoWebViewPool::loadHeldPage(KavoPageLoadOrder::HeldPage held) {
    // Leaves the map at once but is unreferenced only at the end, so the widget outlives the
    // creation of the view that takes its place.
    auto standIn = standIns_.extract(held.service.id);
    // Settings changed while the page was held (zoom, style sheet) are in the delegate's copy.
    const auto service = serviceFor(held.service.id).value_or(held.service);
    auto& entry = makeWebView(service);
    // An address held with the page wins over the service's own. If it does not parse, nothing is
    // loaded; there is no fallback to the service's address.
    const auto url = held.address ? KavoURL::parse(*held.address) : KavoURL::parse(service.urlString);
    if (url) {
        entry.address.navigationPending();
        loadFirstPage(entry, url->absoluteString());
    }
    g_object_unref(standIn.mapped());
    logger_.info("Booted isolated WebKitWebView for " + service.name + " [" + service.templateID + "]", "webview");
}

void KavoWebViewPool::hibernate(const VornUUID& serviceID) {
    if (loadOrder_.dropHeld(serviceID)) {
        auto* standIn = standIns_.extract(serviceID).mapped();
        detachFromParent(standIn);
        g_object_unref(standIn);
        return;
    }
    auto it = webViews_.find(serviceID);
    if (it == webViews_.end()) return;
    loadOrder_.viewGoes(serviceID);
    // Moved out so that lookups by id or view find nothing during the teardown, while the Resident
    // itself lives to the end of this function.
    std::unique_ptr<Resident> entry = std::move(it->second);
    webViews_.erase(it);
    serviceByWebViewID_.erase(entry->view);
    // Before the page goes: the engine answers what it still holds with failures as it tears down.
    entry->abandonEngineCalls();

    auto* view = entry->view;
    // Cut before the web process is ended below: otherwise that would arrive in
    // webProcessTerminated() as if the page had crashed.
    g_signal_handlers_disconnect_by_data(view, entry.get());
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(view), entry.get());
    g_signal_handlers_disconnect_by_data(entry->contentManager, entry.get());
    pageDialogs_.detach(view);
    webkit_web_view_stop_loading(view);
    std::string handler(KavoWebBridgeScript::messageHandlerName);
    webkit_user_content_manager_unregister_script_message_handler(entry->contentManager, handler.c_str(), nullptr);
    webkit_user_content_manager_remove_all_scripts(entry->contentManager);
    // Let go before it is detached: a page still kept would be seen as parentless, and a check
    // would be posted to take it back.
    backstage_.letGo(GTK_WIDGET(view));
    detachFromParent(GTK_WIDGET(view));
    // The engine may keep an idle web process for reuse; sleeping must give its memory back. A
    // popup of the service still runs in that process, so then it stays and only the page goes.
    // A page is never loaded into a view whose process ends: with no process running, the load
    // would start one.
    bool popupOpen = std::any_of(popupControllers_.begin(), popupControllers_.end(),
                                 [&](const auto& popup) { return popup->serviceID() == serviceID; });
    if (popupOpen)
        webkit_web_view_load_html(view, "", nullptr);
    else
        webkit_web_view_terminate_web_process(view);
    g_object_unref(view);
    g_object_unref(entry->contentManager);
    sessions_.release(entry->sessionID);
    // A search still waiting is answered as not found, so its caller is not left without a reply.
    Callbacks::findAnswered(*entry, false);
    logger_.info("Hibernated WebKitWebView for service " + serviceID.toString() + " (RAM reclaimed)", "hibernation");
}

// Hibernating first gives up this service's own hold on the session, so the holders counted
// afterwards are the others. With two live services on one session the count is then 1, and the
// log says that removal waits; alone it is 0. `completion` runs on the next main-loop turn in both
// cases and does not mean that the data is gone.
void KavoWebViewPool::clearSession(const KavoServiceInstance& service, std::function<void()> completion) {
    hibernate(service.id);
    // Sign-in windows of the service write into the session that is about to go.
    for (auto& popup : popupControllers_)
        if (popup->serviceID() == service.id) popup->close();

    std::weak_ptr<bool> alive = alive_;
    auto name = service.name;
    bool othersStillUseIt = sessions_.holders(service.sessionID) > 0;
    sessions_.removeData(service.sessionID, [this, alive, name](const std::string& failure) {
        if (!alive.lock()) return;
        if (failure.empty())
            logger_.info("Cleared isolated session store for " + name, "privacy");
        else
            logger_.warn("Session store removal warning for " + name + ": " + failure, "privacy");
    });
    if (othersStillUseIt)
        logger_.info("Session store of " + name + " is removed once its other web views close", "privacy");
    // The caller goes on at once when other views keep the data; it is removed after them.
    if (completion) MainThread::post(std::move(completion));
}

void KavoWebViewPool::reload(const VornUUID& serviceID, bool hard) {
    auto* entry = resident(serviceID);
    if (!entry) return;
    // A reload that was asked for gives the page its full allowance of crashes again.
    entry->crashBudget.reset();
    // A load that failed left no page to reload: ask for its address again.
    if (const auto& failed = entry->address.failedAddress(); !failed.empty()) {
        // Copied first, because `failed` may refer to text inside the address state that
        // navigationPending() is about to change.
        const std::string address = failed;
        entry->address.navigationPending();
        webkit_web_view_load_uri(entry->view, address.c_str());
    } else if (hard)
        webkit_web_view_reload_bypass_cache(entry->view);
    else
        webkit_web_view_reload(entry->view);
}

void KavoWebViewPool::goBack(const VornUUID& serviceID) {
    auto* entry = resident(serviceID);
    if (!entry) return;
    entry->address.navigationPending();
    webkit_web_view_go_back(entry->view);
}

void KavoWebViewPool::goForward(const VornUUID& serviceID) {
    auto* entry = resident(serviceID);
    if (!entry) return;
    entry->address.navigationPending();
    webkit_web_view_go_forward(entry->view);
}

// Sends an existing page elsewhere and does not create one. An address that does not parse is
// ignored, and a held page only has its address replaced, so it stays held.
void KavoWebViewPool::loadURL(const std::string& url, const VornUUID& serviceID) {
    auto parsed = KavoURL::parse(url);
    if (!parsed) return;
    if (loadOrder_.redirectHeld(serviceID, parsed->absoluteString())) return;
    auto* entry = resident(serviceID);
    if (!entry) return;
    entry->address.navigationPending();
    webkit_web_view_load_uri(entry->view, parsed->absoluteString().c_str());
}

// The zoom is clamped to the service's range. A held page is skipped; it gets its zoom in
// makeWebView() when it is built.
void KavoWebViewPool::setZoom(double zoom, const VornUUID& serviceID) {
    if (auto* entry = resident(serviceID))
        webkit_web_view_set_zoom_level(entry->view, KavoServiceInstance::clampedZoom(zoom));
}

void KavoWebViewPool::setMuted(bool muted, const VornUUID& serviceID) {
    auto* entry = resident(serviceID);
    if (!entry) return;
    runScriptIgnoringResult(entry->view, KavoWebBridgeScript::setMutedScript(muted));
    // Muting reports silence at once, without waiting for the page to say so.
    if (muted) reports_.pages->audioReported(serviceID, false);
}

// Brings a live page in line with changed settings without rebuilding it: zoom, sound and style
// sheet take effect in the page as it stands. A held page needs nothing, since loadHeldPage()
// reads the settings afresh.
void KavoWebViewPool::applyUpdatedConfiguration(const KavoServiceInstance& service) {
    auto* entry = resident(service.id);
    if (!entry) return;
    webkit_web_view_set_zoom_level(entry->view, service.zoomLevel);
    setMuted(service.isMuted, service.id);
    std::optional<std::string> css;
    if (service.customCSS) css = KavoWebBridgeScript::customCSSInjectionScript(*service.customCSS);
    // With no style sheet, or one that yields no script, the removal script runs, so an earlier
    // sheet does not linger.
    runScriptIgnoringResult(entry->view, css ? *css : called(pool_scripts::custom_css_removal_js()));

    auto* settings = webkit_web_view_get_settings(entry->view);
    const char* current = webkit_settings_get_user_agent(settings);
    auto wanted = service.resolvedUserAgent();
    // Only a changed user agent reloads the page, because the one on screen was requested under
    // the old one; changing just the zoom keeps the user's place.
    if (current && wanted == current) return;
    webkit_settings_set_user_agent(settings, wanted.c_str());
    webkit_web_view_reload(entry->view);
}

// `completion` must be callable: it gets false when there is no live page or nothing is left of
// the query, as with one made only of line breaks. Otherwise it waits in pendingFind for the
// engine's signal, a newer search or hibernation.
void KavoWebViewPool::find(const std::string& query, bool caseSensitive, bool backwards, const VornUUID& serviceID,
                           std::function<void(bool found)> completion) {
    auto* entry = resident(serviceID);
    const std::string text(UnicodeText::trimmedLineBreaks(query));
    if (!entry || text.empty()) {
        if (entry) clearFind(serviceID);
        MainThread::post([completion = std::move(completion)] { completion(false); });
        return;
    }
    // A newer search answers the one still waiting.
    Callbacks::findAnswered(*entry, false);
    entry->pendingFind = std::move(completion);
    // The flag makes show() run once for a series of searches, and clearFind() undoes it once, so
    // the calls stay paired.
    if (!std::exchange(entry->findMatchStyled, true)) findMatchStyle_.show(entry->contentManager);

    auto* finder = webkit_web_view_get_find_controller(entry->view);
    guint32 options = WEBKIT_FIND_OPTIONS_WRAP_AROUND;
    if (!caseSensitive) options |= WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE;
    if (backwards) options |= WEBKIT_FIND_OPTIONS_BACKWARDS;
    // G_MAXUINT puts no limit on the number of matches; a search wraps round at the end of the
    // page.
    webkit_find_controller_search(finder, text.c_str(), options, G_MAXUINT);
}

void KavoWebViewPool::clearFind(const VornUUID& serviceID) {
    auto* entry = resident(serviceID);
    if (!entry) return;
    webkit_find_controller_search_finish(webkit_web_view_get_find_controller(entry->view));
    runScriptIgnoringResult(entry->view, called(pool_scripts::clear_selection_js()));
    if (std::exchange(entry->findMatchStyled, false)) findMatchStyle_.hide(entry->contentManager);
}

// Nothing for a held page, which has no view, and nothing while the address is empty.
std::optional<std::string> KavoWebViewPool::currentURL(const VornUUID& serviceID) const {
    auto* entry = resident(serviceID);
    if (!entry) return std::nullopt;
    auto uri = pageAddress(*entry);
    if (uri.empty()) return std::nullopt;
    return uri;
}

// The engine's address alone is not enough: the resident's address state weighs it against whether
// a load is running.
std::string KavoWebViewPool::pageAddress(Resident& entry) {
    return entry.address.read(uriOf(entry.view), webkit_web_view_is_loading(entry.view));
}

// No callback is given, so neither a result nor a script error comes back. The script runs in the
// page's own world, as no other is named.
void KavoWebViewPool::runScriptIgnoringResult(WebKitWebView* view, const std::string& script) {
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

}  // namespace vorn
