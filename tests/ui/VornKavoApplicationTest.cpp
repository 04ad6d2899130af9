/*
 * Runs the complete GTK application inside the test process, on temporary stores and small local
 * servers, and checks what a person at the window or a second process would see. Each test writes
 * a store, starts VornKavoMain::run and, from its afterLaunch hook, builds a Script whose steps
 * are polled on the application's own main loop while run blocks the test body. When the script
 * ends it asks the delegate to terminate, run returns, and the test reads the failed step and
 * whatever the steps recorded. The store therefore has to be flushed before the launch. Whatever
 * the steps capture by reference has to live until run returns.
 */
#include <gtest/gtest.h>

#include <adwaita.h>

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/widgetpaintable.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/App/KavoMenuBarController.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/App/VornKavoMain.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoActiveServiceBar.hpp"
#include "app/Views/KavoFaviconLoader.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app/Views/KavoWelcomeQuickAddView.hpp"
#include "core/Services/KavoControlAPIClient.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornFeedbackSheetWindow.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "support/tray/StatusNotifierHost.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/AttachmentServer.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using vorn::test::afterFrames;
using vorn::test::writeScreenshot;

namespace {

// An application of its own per test process, on the given store.
VornKavoMain::Options optionsOn(const std::filesystem::path& storeDirectory) {
    VornKavoMain::Options options;
    // Process 4321 gets an ID ending in "test4321", so parallel test processes never address each
    // other's instance. Tests within one process share the ID, which works because each run has
    // returned before the next one starts.
    options.applicationID = "com.quillmere.vornkavo.test" + std::to_string(getpid());
    options.storeDirectory = storeDirectory;
    return options;
}

// A script step that writes the window's screenshot and is done at once.
std::function<bool()> screenshotStep(Gtk::Window& window, std::filesystem::path file) {
    // The path is moved into the closure because the argument is gone by the time the step is
    // polled. The window is held by reference only and has to exist until then.
    return [&window, file = std::move(file)] {
        writeScreenshot(window, file);
        return true;
    };
}

// The result of templateFor is dereferenced unchecked, so the catalogue has to contain a "custom"
// template. The returned object carries the id by which steps later find the service's runtime
// state, so tests that need the id keep this object and save that same one.
KavoServiceInstance fixtureService(const std::string& name, const std::string& url, std::int64_t order) {
    return KavoServiceInstance::fromTemplate(*KavoServiceCatalog::templateFor("custom"), name, url, false, order);
}

// A store holding the services and `settings`, with the Control API off.
void writeStore(const std::filesystem::path& storeDirectory, const std::vector<KavoServiceInstance>& services,
                KavoSettings settings = {}) {
    // This store object is separate from the one the application opens on the same directory; the
    // two share only what is on disk, hence the flush at the end.
    KavoPersistenceStore store(storeDirectory);
    store.saveServices(services);
    // Overrides whatever the caller passed, so a test that needs the Control API has to write its
    // store itself. The parameter is a copy, so the caller's settings stay as they were.
    settings.aiAgentControlAPIEnabled = false;
    store.saveSettings(settings);
    // A failed ASSERT returns from this helper only, not from the test. Callers that must not
    // launch on an incomplete store wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(store.flush());
}

// The widget under `root` that is a `Type` and has the style class `cssClass` (any when empty).
template <typename Type>
Type* findWidget(Gtk::Widget& root, const std::string& cssClass = "") {
    // The root is tested before its children, and type and style class have to match on the same
    // widget. A widget of the right type without the class does not end the search; its children
    // are still visited.
    if (auto* found = dynamic_cast<Type*>(&root); found && (cssClass.empty() || root.has_css_class(cssClass)))
        return found;
    // Goes depth first in sibling order and stops at the first match, so with several candidates
    // the earliest in the tree wins. Null means no match yet, which polled steps take as a reason
    // to try again.
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = findWidget<Type>(*child, cssClass)) return found;
    return nullptr;
}

// The shown question dialog, if there is one.
Gtk::Window* shownDialog() {
    // A dialog is a toplevel of its own and not a child of the main window, so findWidget on the
    // main window would miss it. Requiring it to be mapped leaves out dialogs that exist but are
    // not on the screen.
    for (auto* toplevel : Gtk::Window::list_toplevels())
        if (ADW_IS_MESSAGE_DIALOG(toplevel->gobj()) && toplevel->get_mapped()) return toplevel;
    return nullptr;
}

// The action of the menu item titled `title` anywhere in `menu`.
std::string menuAction(GMenuModel* menu, const std::string& title) {
    // Walks the items in order and descends into each one's section and submenu before going on to
    // the next. Titles are compared exactly, so the caller has to pass the label as the menu
    // stores it, ellipsis included.
    for (int i = 0; i < g_menu_model_get_n_items(menu); ++i) {
        // Both start as null because the getter leaves them untouched when an item lacks the
        // attribute, as sections usually do. g_free accepts null, so the frees below need no
        // check.
        gchar* label = nullptr;
        gchar* action = nullptr;
        g_menu_model_get_item_attribute(menu, i, G_MENU_ATTRIBUTE_LABEL, "s", &label);
        g_menu_model_get_item_attribute(menu, i, G_MENU_ATTRIBUTE_ACTION, "s", &action);
        // An entry counts only when it has a label and an action; a submenu that merely bears the
        // title is searched instead. The text is copied into a string here because both buffers
        // are freed next.
        std::string found = label && action && title == label ? action : "";
        g_free(label);
        g_free(action);
        // The links are followed only while the item itself gave nothing, and a hit in the section
        // skips the submenu.
        for (const char* link : {G_MENU_LINK_SECTION, G_MENU_LINK_SUBMENU}) {
            if (!found.empty()) break;
            // The getter hands over a reference of our own, so it is released after the recursive
            // search whatever that returned.
            if (GMenuModel* inner = g_menu_model_get_item_link(menu, i, link)) {
                found = menuAction(inner, title);
                g_object_unref(inner);
            }
        }
        if (!found.empty()) return found;
    }
    // An empty string stands for "no such entry", so callers test for it before activating
    // anything.
    return "";
}

// Starts the application a second time, as from the launcher or to open `link`; `exited` is set
// with its status.
void launchAgain(const std::string& applicationID, std::shared_ptr<std::optional<int>> exited,
                 const char* link = nullptr) {
    GError* error = nullptr;
    // The argument list ends at the first null. Without a link the program therefore gets the
    // application ID alone, and with one it gets the ID followed by the link.
    GSubprocess* process =
        g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, &error, VORN_SECOND_LAUNCH, applicationID.c_str(), link, nullptr);
    ASSERT_NE(process, nullptr) << error->message;
    // The C callback takes a plain pointer, so a copy of the shared pointer goes on the heap. It
    // keeps the result slot alive even if the steps that wait for it are destroyed before the
    // process ends.
    auto* holder = new std::shared_ptr<std::optional<int>>(std::move(exited));
    g_subprocess_wait_async(
        process, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Takes the heap copy back, so it is deleted on every way out of the callback.
            std::unique_ptr<std::shared_ptr<std::optional<int>>> exited(
                static_cast<std::shared_ptr<std::optional<int>>*>(data));
            auto* process = G_SUBPROCESS(source);
            // The slot is filled only here, after the wait has succeeded, so has_value() in a step
            // means that the second process has ended and not merely started.
            if (g_subprocess_wait_finish(process, result, nullptr)) **exited = g_subprocess_get_exit_status(process);
            // Drops the reference that g_subprocess_new returned, which was kept through the
            // asynchronous wait.
            g_object_unref(process);
        },
        holder);
}

// Drives a running application through `steps`, one after the other, each polled every 50 ms
// until it reports done; gives up after 90 s per step, as long as a page load or a second start of
// the program can take while the machine is busy (a step ends as soon as it is done).
class Script {
public:
    using Step = std::function<bool()>;
    // The steps have to hold at least one entry, because finish is called only after a step has
    // ended or timed out. It is called in both cases; failedStep() tells them apart.
    Script(std::vector<std::pair<std::string, Step>> steps, std::function<void()> finish)
        : steps_(std::move(steps)), finish_(std::move(finish)) {}

    // Logos look for favicons in the background; ending the process under a search is not tested here.
    void waitForFaviconSearchesBeforeFinishing() {
        // Appended behind the steps given to the constructor, so it has to be called before
        // start(). A test in which the application quits by itself never reaches the end of its
        // list and puts the same check first instead.
        steps_.emplace_back("favicon searches have ended", [] { return KavoFaviconLoader::searchesInFlight() == 0; });
    }

    // An application that quits in the middle leaves steps pending: they must not outlive the script.
    ~Script() { timer_.disconnect(); }

    // No step runs inside this call: the first poll comes about 50 ms later from the main loop,
    // after the afterLaunch hook has returned.
    void start() {
        startedAt_ = g_get_monotonic_time();
        // The timer's callback holds this, so a started Script must not be copied or moved. The
        // tests keep it in a unique_ptr, which leaves its address fixed.
        timer_ = Glib::signal_timeout().connect([this] { return tick(); }, 50);
    }
    // Names the step that ran out of time. It is also empty when the application quit halfway
    // through the list, so an empty name alone does not prove that the steps were all done.
    const std::string& failedStep() const { return failed_; }

private:
    // Returning true keeps the timer and false removes it. At most one step is completed per call,
    // so the main loop gets to run between one step and the next.
    bool tick() {
        if (index_ >= steps_.size()) return false;
        // A step is called again on each poll until it returns true. One that triggers something
        // therefore has to remember that it did, which is what the mutable started and clicked
        // flags in the steps are for.
        if (steps_[index_].second()) {
            ++index_;
            // The clock starts anew for each step, so the limit is not shared: a list of ten slow
            // steps may take up to 900 s in total.
            startedAt_ = g_get_monotonic_time();
        } else if (g_get_monotonic_time() - startedAt_ > 90'000'000) {
            // The monotonic clock counts microseconds, so the limit above is 90 s. Moving the
            // index to the end skips the remaining steps and lets the code below finish the script
            // as usual, so that a stuck step still ends the application.
            failed_ = steps_[index_].first;
            index_ = steps_.size();
        }
        if (index_ < steps_.size()) return true;
        // Runs once, since the false returned next removes the timer. It is called from within the
        // Script, so finish must not destroy the Script.
        finish_();
        return false;
    }

    // Each step is paired with the name reported when it times out, so names are best written as
    // the condition that was waited for.
    std::vector<std::pair<std::string, Step>> steps_;
    std::function<void()> finish_;
    std::size_t index_ = 0;
    // The time in microseconds at which the current step became current.
    gint64 startedAt_ = 0;
    std::string failed_;
    sigc::connection timer_;
};

// A store with one service whose page never loads, so that it stays awake, and `settings`.
void writeOneServiceStore(const std::filesystem::path& storeDirectory, KavoSettings settings) {
    writeStore(storeDirectory, {fixtureService("Fixture Mail", "http://127.0.0.1:9/inbox", 0)}, std::move(settings));
}

// A desktop whose tray shows items: a watcher and a host on the test's own session bus, made before
// the application connects to it.
struct TrayDesktop {
    // The watcher has to run before the host registers with it. The checks are EXPECTs because
    // gtest's fatal assertions cannot be used in a constructor.
    TrayDesktop() {
        EXPECT_TRUE(host.ok());
        EXPECT_NE(host.startWatcher(), nullptr);
        host.registerHost();
    }
    // A test that declares a TrayDesktop before its run keeps the host for the whole run, and may
    // call the host from its steps to act on tray items or to let the tray go away.
    test::StatusNotifierHost host;
};

// A step that waits until the application's tray item is shown by a host.
std::pair<std::string, std::function<bool()>> trayShown(VornKavoAppDelegate& delegate) {
    // Belongs in a script only when a TrayDesktop exists; with no host the item never becomes
    // reachable and the step would use up its 90 s.
    return {"the tray item is shown", [&delegate] { return delegate.menuBarController()->isReachable(); }};
}

// Read both fields together. A timeout gives a step name and endedByScript true, because finishing
// also follows a timeout; an application that quits early gives an empty name and endedByScript
// false.
struct ScriptedRun {
    std::string failedStep;      // empty when every step was done
    bool endedByScript = false;  // false when the application quit by itself
};

// Runs the application through the steps `makeSteps` gives once it has launched, then ends it
// (unless it quit by itself first).
ScriptedRun runScripted(
    VornKavoMain::Options options,
    std::function<std::vector<std::pair<std::string, Script::Step>>(VornKavoAppDelegate&)> makeSteps) {
    // Captured by reference in the finish callback, which is sound because the run ends before
    // this function returns.
    ScriptedRun outcome;
    std::unique_ptr<Script> script;
    // The options were taken by value, so the hook is set on this copy and a caller can use the
    // same options again.
    options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
        // The steps can be made only now, because they need the delegate. makeSteps has returned
        // before the first step runs, so steps must capture its local variables by value.
        script = std::make_unique<Script>(makeSteps(delegate), [&outcome, &delegate] {
            outcome.endedByScript = true;
            delegate.requestTermination();
        });
        script->start();
    };
    // Blocks until the application has ended, so the steps all run inside this call.
    EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
    EXPECT_TRUE(script) << "the application did not launch";
    // This function returns a value, so it cannot use ASSERT and guards the pointer instead. After
    // a launch that never came, failedStep stays empty and only the EXPECT above reports it.
    if (script) outcome.failedStep = script->failedStep();
    return outcome;
}

}  // namespace

// Expects the first service of the list to go live with no selection by the test, then selects the
// second and expects the stage to follow. Screenshots are taken only after a number of frames, so
// that they show painted pages.
TEST(VornKavoApplication, StartsOnAStoreShowsTheRailAndTheSelectedServicesPage) {
    test::TemporaryDirectory temp;
    test::FixtureServer server;
    server.addPage("/inbox",
                   "<html><head><title>(3) Fixture Inbox</title></head>"
                   "<body style='background:#f4f7fb;font:24px sans-serif'><h1>Fixture inbox</h1></body></html>");
    server.addPage("/chat",
                   "<html><head><title>Fixture Chat</title></head>"
                   "<body style='background:#fff4e0;font:24px sans-serif'><h1>Fixture chat</h1></body></html>");
    const auto storeDirectory = temp.path() / "store";
    // The same objects go into the store and into the steps, because the steps look up runtime
    // states by their ids.
    const auto mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    const auto chat = fixtureService("Fixture Chat", server.url("/chat"), 1);
    writeStore(storeDirectory, {mail, chat});

    auto options = optionsOn(storeDirectory);
    std::unique_ptr<Script> script;
    // An ASSERT in this hook leaves only the hook, not the test, which is why the script pointer
    // is checked again after the run.
    options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        ASSERT_NE(window, nullptr);
        auto* root = dynamic_cast<KavoMainView*>(window->get_child());
        ASSERT_NE(root, nullptr);
        // Holds for a service only when it is selected, has a runtime state that is awake and no
        // longer loading, and the stage is in single mode. The lookup uses find because a service
        // may have no state yet on an early poll.
        auto pageShown = [&vm, root](const KavoServiceInstance& service) {
            const auto& states = vm.runtimeStates().get();
            const auto state = states.find(service.id);
            return vm.selectedServiceID().get() == service.id && state != states.end() &&
                   state->second.lifecycle == KavoServiceLifecycle::awake && !state->second.isLoading &&
                   root->stage().mode() == KavoWebStageView::Mode::single;
        };
        const auto artefacts = std::filesystem::path(VORN_BINARY_DIR) / "tests" / "artefacts";
        script = std::make_unique<Script>(
            std::vector<std::pair<std::string, Script::Step>>{
                {"window shown with one rail row per service",
                 [window, root] {
                     // A window can be visible before its first layout; a width above zero shows
                     // that it has been given a size.
                     return window->get_visible() && window->get_width() > 0 && root->rail().rows().size() == 2;
                 }},
                {"the first service's page is live", [=] { return pageShown(mail); }},
                {"its title reached the view model",
                 [&vm, mail] { return vm.runtimeStates().get().at(mail.id).pageTitle == "(3) Fixture Inbox"; }},
                {"the page has painted", afterFrames(*window, 30)},
                {"screenshot of the first page", screenshotStep(*window, artefacts / "vornkavo-window.png")},
                {"selecting the second service shows its page",
                 [&vm, chat, pageShown, started = false]() mutable {
                     // The selection is made on the first poll only. Later polls just watch for
                     // the page, so a slow load is not disturbed by selecting it again.
                     if (!started) vm.selectService(chat.id, true);
                     started = true;
                     return pageShown(chat);
                 }},
                {"the second page has painted", afterFrames(*window, 30)},
                {"screenshot of the second page",
                 screenshotStep(*window, artefacts / "vornkavo-window-second-service.png")},
            },
            [&delegate] { delegate.requestTermination(); });
        script->waitForFaviconSearchesBeforeFinishing();
        script->start();
    };
    EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
    // The pointer stays null when the hook never ran or left early, so it has to be checked before
    // the line below uses it.
    ASSERT_TRUE(script);
    EXPECT_EQ(script->failedStep(), "");
}

TEST(VornKavoApplication, WithoutServicesTheWelcomeScreenAddsTheTickedTemplatesInPopularOrder) {
    test::TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.aiAgentControlAPIEnabled = false;
    // Only settings are saved, no services, which is the state in which the welcome screen is
    // expected. The final check opens another store on the directory, so it reads what the
    // application wrote rather than anything held here.
    KavoPersistenceStore store(storeDirectory);
    store.saveSettings(settings);
    ASSERT_TRUE(store.flush());

    auto options = optionsOn(storeDirectory);
    std::unique_ptr<Script> script;
    options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto* root = dynamic_cast<KavoMainView*>(window->get_child());
        ASSERT_NE(root, nullptr);
        auto& welcome = root->stage().welcomeView();
        const auto artefacts = std::filesystem::path(VORN_BINARY_DIR) / "tests" / "artefacts";
        script = std::make_unique<Script>(
            std::vector<std::pair<std::string, Script::Step>>{
                {"the welcome screen is shown",
                 [window, root] {
                     return window->get_visible() && root->stage().mode() == KavoWebStageView::Mode::welcome &&
                            root->rail().rows().empty();
                 }},
                {"adding with nothing ticked only warns",
                 [&vm, &welcome] {
                     welcome.addSelected();
                     // The toast is optional, so its presence is tested before isWarning is read.
                     return vm.services().get().empty() && vm.toast().get() && vm.toast().get()->isWarning;
                 }},
                {"tiles ticked in another order",
                 [&welcome] {
                     // Gmail, WhatsApp, Slack and Telegram are ticked in this order and Telegram
                     // is unticked again, which leaves three. The later step expects WhatsApp,
                     // Slack, Gmail, so the order of ticking must not show in the result. The step
                     // has to be done in one poll, since a second pass would toggle the tiles
                     // back.
                     for (const char* id : {"gmail", "whatsapp", "slack", "telegram"}) welcome.toggle(id);
                     welcome.toggle("telegram");  // ticked twice: unticked again
                     return true;
                 }},
                {"the welcome page has painted", afterFrames(*window, 10)},
                {"screenshot of the welcome screen", screenshotStep(*window, artefacts / "vornkavo-welcome.png")},
                {"adding creates the services in popular-list order and selects the first",
                 [&vm, &welcome, root, started = false]() mutable {
                     if (!started) welcome.addSelected();
                     started = true;
                     const auto& services = vm.services().get();
                     // The entries are indexed only once there are three of them, and the rail has
                     // to have caught up with the view model as well.
                     if (services.size() != 3 || root->rail().rows().size() != 3) return false;
                     EXPECT_EQ(services[0].name, "WhatsApp");
                     EXPECT_EQ(services[1].name, "Slack");
                     EXPECT_EQ(services[2].name, "Gmail");
                     return vm.selectedServiceID().get() == services[0].id &&
                            root->stage().mode() == KavoWebStageView::Mode::single;
                 }},
            },
            [&delegate] { delegate.requestTermination(); });
        script->waitForFaviconSearchesBeforeFinishing();
        script->start();
    };
    EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->failedStep(), "");
    // The services were saved at once.
    EXPECT_EQ(KavoPersistenceStore(storeDirectory).loadServices().size(), 3u);
}

// The call comes from a client on a thread of its own and over the network, as an agent's would,
// while the steps keep the main loop turning.
TEST(VornKavoApplication, TheControlAPIAnswersWhileTheWindowIsHidden) {
    test::TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoPersistenceStore store(storeDirectory);
    store.saveServices({fixtureService("Fixture Mail", "http://127.0.0.1:9/inbox", 0)});
    KavoSettings settings;
    // Gives a port from 20000 to 39999: process 45678 leaves 5678 and so gets 25678.
    const int port = 20000 + getpid() % 20000;  // apart from other test processes and the default port
    settings.aiAgentControlAPIPort = port;
    settings.lazyLoadOnLaunch = true;
    store.saveSettings(settings);
    ASSERT_TRUE(store.flush());

    auto options = optionsOn(storeDirectory);
    std::unique_ptr<Script> script;
    std::thread caller;
    // Written last by the thread and polled by the step. The answer itself is a plain variable and
    // is read only after the join.
    std::atomic<bool> answered{false};
    std::optional<tl::expected<nlohmann::json, KavoControlAPIError>> answer;
    options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        script = std::make_unique<Script>(
            std::vector<std::pair<std::string, Script::Step>>{
                {"the window is hidden",
                 [window] {
                     // Hides the window directly rather than closing it, so the close behaviour in
                     // the settings plays no part here.
                     window->set_visible(false);
                     return !window->get_visible();
                 }},
                {"a client asks for the services while the window is hidden",
                 [&, started = false]() mutable {
                     // requestSync blocks until the answer is there, and steps run on the main
                     // loop, so calling it here would stop the loop and the polling with it. The
                     // flag also keeps a second poll from assigning to a thread that is still
                     // running.
                     if (!started)
                         caller = std::thread([&] {
                             answer = KavoControlAPIClient(port, storeDirectory)
                                          .requestSync("/api/services", "GET", std::nullopt, 10);
                             // Set after the answer has been stored, so a step that sees true
                             // knows the request is over, whether it succeeded or not.
                             answered = true;
                         });
                     started = true;
                     return answered.load();
                 }},
            },
            [&delegate] { delegate.requestTermination(); });
        script->waitForFaviconSearchesBeforeFinishing();
        script->start();
    };
    EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
    // Needed even when the step timed out: destroying a joinable std::thread ends the program. The
    // join also makes reading the answer below free of a race. A thread that was never started is
    // not joinable.
    if (caller.joinable()) caller.join();
    EXPECT_EQ(script->failedStep(), "");
    // Two layers are unpacked in turn: the optional is empty when no request was made, and the
    // expected inside it holds either the reply or an error.
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value()) << answer->error().description;
    EXPECT_NE(answer->value().dump().find("Fixture Mail"), std::string::npos) << answer->value().dump();
}

// quits says whether the application should end by itself once the window is closed. It is
// therefore the opposite of the endedByScript that the run reports.
struct CloseCase {
    KavoWindowCloseBehavior behavior;
    bool quits;
};

// Closes the window of a fresh application with the close behaviour of each case; `tray` says
// whether the test's desktop shows tray items. Asking comes up because the selected service is
// awake; the test keeps it in the background.
void expectClosing(std::initializer_list<CloseCase> cases, bool tray) {
    for (const auto& c : cases) {
        // Adds the number of the enum value to failure messages, since the cases all share the
        // same lines.
        SCOPED_TRACE(static_cast<int>(c.behavior));
        // Each case gets a directory, a store and an application run of its own, so nothing a case
        // changes reaches the next one.
        test::TemporaryDirectory temp;
        const auto storeDirectory = temp.path() / "store";
        KavoSettings settings;
        settings.closeBehavior = c.behavior;
        ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, settings));

        const auto run = runScripted(optionsOn(storeDirectory), [&c, tray](VornKavoAppDelegate& delegate) {
            auto* window = delegate.windowController()->window();
            // The favicon check comes first because in a quitting case the application ends in the
            // middle of the list, and a check at the end would never run.
            std::vector<std::pair<std::string, Script::Step>> steps{
                {"favicon searches have ended", [] { return KavoFaviconLoader::searchesInFlight() == 0; }},
                {"the window is shown", [window] { return window->get_visible(); }},
            };
            // Without a host this step could never be done, so it is added only where the desktop
            // has a tray.
            if (tray) steps.push_back(trayShown(delegate));
            // Waits in both cases until the view model agrees with the desktop. Closing earlier
            // would test the behaviour for a tray state that has not settled yet.
            steps.emplace_back("the settings know whether a tray host runs",
                               [&delegate, tray] { return delegate.viewModel().trayHostAvailable().get() == tray; });
            steps.emplace_back("the window is closed", [window] {
                // Done at once, so the window is closed exactly once; what follows from it is left
                // to the next steps.
                window->close();
                return true;
            });
            // Answers by response name instead of clicking a button. The step reports false until
            // the dialog exists, because the question may come up some time after the close.
            if (c.behavior == KavoWindowCloseBehavior::ask)
                steps.emplace_back("the question is answered with keep in background", [] {
                    for (auto* toplevel : Gtk::Window::list_toplevels())
                        if (ADW_IS_MESSAGE_DIALOG(toplevel->gobj())) {
                            adw_message_dialog_response(ADW_MESSAGE_DIALOG(toplevel->gobj()), "keep");
                            return true;
                        }
                    return false;
                });
            // This step can never be done, on purpose: the application is expected to quit while
            // it is pending. If it does not, the step times out and its name appears as the failed
            // one.
            if (c.quits)
                steps.emplace_back("the application quits", [] { return false; });
            else if (tray)
                steps.emplace_back("the window is hidden and the application runs on",
                                   [window] { return !window->get_visible(); });
            else
                steps.emplace_back("the window stays on the screen", [window] { return window->get_visible(); });
            return steps;
        });
        EXPECT_EQ(run.failedStep, "");
        // For the quit case both sides are false, because the finish callback never ran; for the
        // others both are true, because the script had to end the application.
        EXPECT_EQ(run.endedByScript, !c.quits);
    }
}

TEST(VornKavoApplication, ClosingTheWindowHidesOrQuitsAsTheSettingSays) {
    TrayDesktop desktop;
    expectClosing({{KavoWindowCloseBehavior::hideToMenuBar, false},
                   {KavoWindowCloseBehavior::quit, true},
                   {KavoWindowCloseBehavior::ask, false}},
                  true);
}

// The same two behaviours that end with a hidden window when there is a tray have to end with a
// visible one here.
TEST(VornKavoApplication, WithoutATrayKeepingInTheBackgroundLeavesTheWindowOnTheScreen) {
    // No watcher runs on this bus: nothing could bring a hidden window back. Where a window
    // manager runs, the window is minimised.
    expectClosing({{KavoWindowCloseBehavior::hideToMenuBar, false}, {KavoWindowCloseBehavior::ask, false}}, false);
}

// Goes through the question three times and answers Keep in Background, Cancel and Quit VornKavo
// in turn. Twice it is raised by the close button and the last time by the main menu, so the test
// also shows that both still work after the window was hidden and brought back.
TEST(VornKavoApplication, AWindowKeptInTheBackgroundComesBackWithItsCloseButtonAndMenus) {
    test::TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    // The awake service makes closing ask what to do.
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));
    const auto options = optionsOn(storeDirectory);
    // An empty optional means that the second process has not ended yet. The slot is shared
    // because the process callback fills it later.
    auto secondLaunch = std::make_shared<std::optional<int>>();
    TrayDesktop desktop;

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        // Searches the window on each call instead of keeping a pointer, so a button that was
        // rebuilt while the window was hidden is still found.
        auto closeButton = [window] { return findWidget<Gtk::Button>(*window, "close"); };
        // Clicks the button once it is on the screen; a button whose action is gone does nothing.
        auto clickOnce = [](std::function<Gtk::Button*()> find) {
            // Waits until the button is mapped and has a size, clicks it once and is done in that
            // same poll. It says nothing about the effect, so each click is followed by a step
            // that checks for it.
            return [find, clicked = false]() mutable {
                auto* button = find();
                if (!clicked && button && button->get_mapped() && button->get_width() > 0) {
                    test::click(*button);
                    clicked = true;
                }
                return clicked;
            };
        };
        auto dialogButton = [](std::string title) {
            // Gives null while no dialog is shown or it lacks the button, which clickOnce treats
            // as not ready yet.
            return [title]() -> Gtk::Button* {
                auto* dialog = shownDialog();
                return dialog ? test::buttonNamed(*dialog, title) : nullptr;
            };
        };
        auto questionShown = [] { return shownDialog() != nullptr; };
        return std::vector<std::pair<std::string, Script::Step>>{
            {"favicon searches have ended", [] { return KavoFaviconLoader::searchesInFlight() == 0; }},
            trayShown(delegate),
            {"the window's close button is clicked", clickOnce(closeButton)},
            {"the question comes up", questionShown},
            {"Keep in Background is clicked", clickOnce(dialogButton("Keep in Background"))},
            {"the window is hidden", [window] { return !window->get_visible() && !shownDialog(); }},
            {"a second launch brings the window back",
             [&options, secondLaunch, window, started = false]() mutable {
                 // Uses the running application's ID, which is how the second process reaches it.
                 // Both conditions matter: the second process has to end, and the window of the
                 // first has to be on the screen again.
                 if (!started) launchAgain(options.applicationID, secondLaunch);
                 started = true;
                 return secondLaunch->has_value() && window->get_mapped();
             }},
            {"the close button is clicked again", clickOnce(closeButton)},
            {"the question comes up again", questionShown},
            {"Cancel is clicked", clickOnce(dialogButton("Cancel"))},
            {"the question is gone and the window stays", [window] { return !shownDialog() && window->get_visible(); }},
            {"the main menu's Close Window asks again",
             [window] {
                 // The action is looked up by title and activated from the menu button, so its
                 // name is resolved through the widgets above that button. Activation reports
                 // false when no such action is found, so a menu entry whose action has been lost
                 // makes this step time out.
                 auto* menu = findWidget<Gtk::MenuButton>(*window, "vorn-main-menu");
                 const auto action = menu ? menuAction(menu->get_menu_model()->gobj(), "Close Window") : "";
                 return !action.empty() &&
                        gtk_widget_activate_action(GTK_WIDGET(menu->gobj()), action.c_str(), nullptr);
             }},
            {"the question comes up a third time", questionShown},
            {"Quit VornKavo is clicked", clickOnce(dialogButton("Quit VornKavo"))},
            {"the application quits", [] { return false; }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_FALSE(run.endedByScript) << "Quit in the question ends the application";
    // The fallback of -1 makes a second launch that never ended fail the comparison too.
    EXPECT_EQ(secondLaunch->value_or(-1), 0) << "the second launch only hands over to the running one";
}

TEST(VornKavoApplication, TheTrayShowsTheUnreadTotalOpensItsPopoverAndALeavingTrayBringsAHiddenWindowBack) {
    TrayDesktop desktop;
    test::TemporaryDirectory temp;
    test::FixtureServer server;
    server.addPage("/inbox", "<html><head><title>(3) Fixture Inbox</title></head><body>inbox</body></html>");
    const auto storeDirectory = temp.path() / "store";
    KavoPersistenceStore store(storeDirectory);
    store.saveServices({fixtureService("Fixture Mail", server.url("/inbox"), 0)});
    KavoSettings settings;
    settings.aiAgentControlAPIEnabled = false;
    // Closing has to hide the window without a question, so that the last step can start from a
    // hidden window.
    settings.closeBehavior = KavoWindowCloseBehavior::hideToMenuBar;
    store.saveSettings(settings);
    ASSERT_TRUE(store.flush());

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        auto& controller = *delegate.menuBarController();
        // Asks for the bus name when a step runs and not while the list is being built; by then
        // trayShown has confirmed that the item is reachable. The cast to a reference throws if
        // the controller holds another kind of tray item.
        auto busName = [&controller] { return dynamic_cast<KavoStatusNotifierItem&>(controller.trayItem()).busName(); };
        auto& popover = controller.popover();
        return std::vector<std::pair<std::string, Script::Step>>{
            trayShown(delegate),
            {"the item shows the page's unread count",
             [&, busName] {
                 // The properties are fetched anew on each poll, as the count arrives with the
                 // page. The title "(3) Fixture Inbox" has to give the total 3 in the item's title
                 // and "Fixture Mail: 3" in its tooltip.
                 auto shown = desktop.host.itemProperties(busName());
                 return shown.string("Status") == "NeedsAttention" && shown.string("Title") == "VornKavo 3" &&
                        shown.tooltipTitle() == "VornKavo \u00B7 Fixture Mail: 3";
             }},
            {"a click on the item opens the popover",
             [&, busName, clicked = false]() mutable {
                 // The click is sent once, over the bus, as a tray host would send it. Later polls
                 // only wait for the popover and its content.
                 if (!clicked) desktop.host.callItem(busName(), "Activate", 0, 0);
                 clicked = true;
                 return popover.isShown() && test::containsLabel(popover.window(), "Fixture Mail");
             }},
            {"the popover has painted", afterFrames(popover.window(), 6)},
            {"screenshot of the popover",
             screenshotStep(popover.window(), test::artefactsDirectory() / "vornkavo-tray-popover.png")},
            {"its Open button closes it and shows the window",
             [&popover, window] {
                 test::click(*test::buttonNamed(popover.window(), "Open"));
                 return !popover.isShown() && window->get_visible();
             }},
            {"closing the window hides it",
             [window] {
                 window->close();
                 return !window->get_visible();
             }},
            {"the tray going away brings the window back",
             [&desktop, window, left = false]() mutable {
                 // The host leaves while the window is hidden by the step before. With no tray
                 // item on show there would be no way back to the window, so the application has
                 // to show it again unasked.
                 if (!left) desktop.host.unregisterHost();
                 left = true;
                 return window->get_visible();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// Asks to quit twice with the same two transfers open: the first answer must leave both running,
// the second must end the application.
TEST(VornKavoApplication, QuittingWithDownloadsInProgressAsksAndKeepsThemOrQuitsAsAnswered) {
    test::TemporaryDirectory temp;
    test::FixtureServer server;
    server.addPage("/inbox", "<html><head><title>Fixture Inbox</title></head><body>inbox</body></html>");
    test::AttachmentServer files;
    const auto storeDirectory = temp.path() / "store";
    const auto mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    KavoPersistenceStore store(storeDirectory);
    store.saveServices({mail});
    KavoSettings settings;
    settings.aiAgentControlAPIEnabled = false;
    store.saveSettings(settings);
    ASSERT_TRUE(store.flush());
    auto options = optionsOn(storeDirectory);
    // A directory of the test's own makes the last check possible, since it starts empty and is
    // written to by this run alone.
    options.downloadsDirectory = temp.path() / "Downloads";
    std::filesystem::create_directories(options.downloadsDirectory);

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        // The steps outlive this function, so they hold this by value.
        auto downloads = [&vm] { return vm.webPool().activeDownloadCount(); };
        // Builds a step that clicks the named button of the shown dialog once. Each call has its
        // own flag, so the two answers in the list do not influence each other.
        auto answer = [](std::string title) {
            return [title, clicked = false]() mutable {
                auto* dialog = shownDialog();
                auto* button = dialog ? test::buttonNamed(*dialog, title) : nullptr;
                if (!clicked && button && button->get_mapped()) {
                    test::click(*button);
                    clicked = true;
                }
                return clicked;
            };
        };
        // Used twice in the list. Each entry is a copy with its own flag still false, so the
        // second use asks for termination again instead of only looking for a dialog.
        auto quittingAsks = [&delegate, started = false]() mutable {
            if (!started) delegate.requestTermination();
            started = true;
            auto* dialog = shownDialog();
            return dialog && std::string(adw_message_dialog_get_body(ADW_MESSAGE_DIALOG(dialog->gobj()))) ==
                                 "2 file download(s) are still in progress. Quitting now will cancel them.";
        };
        return std::vector<std::pair<std::string, Script::Step>>{
            {"the page is live",
             [&vm, id = mail.id] {
                 const auto& states = vm.runtimeStates().get();
                 const auto state = states.find(id);
                 return state != states.end() && state->second.lifecycle == KavoServiceLifecycle::awake &&
                        !state->second.isLoading;
             }},
            {"two downloads are in progress",
             [&vm, &files, &mail, downloads, started = std::size_t{0}]() mutable {
                 // One after the other, so that each starts as a download of its own.
                 if (started == downloads() && started < 2) {
                     // With nothing started and nothing active the first load goes out. The second
                     // waits until the active count has risen to 1, and once two are started the
                     // condition stays false.
                     vm.webPool().loadURL(files.url("/held"), mail.id);
                     ++started;
                 }
                 // The application's count and the server's have to agree, so the question that
                 // follows is about transfers that are really open on both sides.
                 return downloads() == 2 && files.heldCount() == 2;
             }},
            {"quitting asks, counting both", quittingAsks},
            {"Keep Downloading is clicked", answer("Keep Downloading")},
            {"the application and the downloads run on",
             [&files, downloads] { return !shownDialog() && downloads() == 2 && files.endedCount() == 0; }},
            {"quitting asks again", quittingAsks},
            {"Quit Anyway is clicked", answer("Quit Anyway")},
            {"the application quits", [] { return false; }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_FALSE(run.endedByScript) << "Quit Anyway ends the application";
    // The cancelled downloads leave no partial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(options.downloadsDirectory));
}

// Drives the toggle method directly, in place of a real global key press.
TEST(VornKavoApplication, HotKeyPressesCloserThanTheDebounceActOnce) {
    test::TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));
    const auto run = runScripted(optionsOn(storeDirectory), [](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        // Shared because one step writes the time and a later one reads it, and both closures are
        // made before either runs.
        auto firstPress = std::make_shared<std::chrono::steady_clock::time_point>();
        return std::vector<std::pair<std::string, Script::Step>>{
            {"the window is in front", [window] { return window->get_visible() && window->is_active(); }},
            {"two quick presses hide it once",
             [&delegate, window, firstPress] {
                 *firstPress = std::chrono::steady_clock::now();
                 // If both presses counted, the second would show the window again. A window that
                 // is still hidden after the two calls therefore proves that only one had an
                 // effect.
                 delegate.toggleMainWindowVisibility();
                 delegate.toggleMainWindowVisibility();  // within the debounce: ignored
                 return !window->get_visible();
             }},
            {"the debounce has passed",
             [firstPress] { return std::chrono::steady_clock::now() - *firstPress > std::chrono::milliseconds(250); }},
            {"a later press brings it back",
             [&delegate, window] {
                 // Shows that the debounce drops only presses that come close together: more than
                 // 250 ms after the first one, a press is acted on again.
                 delegate.toggleMainWindowVisibility();
                 return window->get_visible();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

TEST(VornKavoApplication, AVornkavoLinkOpenedBySecondLaunchActsInTheRunningApplication) {
    test::TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));
    const auto options = optionsOn(storeDirectory);
    auto secondLaunch = std::make_shared<std::optional<int>>();
    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return std::vector<std::pair<std::string, Script::Step>>{
            {"the link turns do-not-disturb on",
             [&, started = false]() mutable {
                 // The link travels as an argument of the second process, but the setting is read
                 // from the view model of the first, so the step is done only when the link has
                 // been handed over.
                 if (!started) launchAgain(options.applicationID, secondLaunch, "vornkavo://dnd/on");
                 started = true;
                 return secondLaunch->has_value() && vm.settings().get().doNotDisturb;
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_EQ(secondLaunch->value_or(-1), 0);
}

namespace {

// The settings sheet's launch-at-login switch in the running application, once it has opened.
std::pair<std::string, Script::Step> launchAtLoginSwitch(VornKavoAppDelegate& delegate, Gtk::Switch*& found) {
    // Opens the sheet once and then polls for the control. The pointer is written on each poll,
    // through a reference, so the variable has to outlive the run, and it is null until the sheet
    // is mapped.
    return {"the settings sheet shows the launch-at-login switch", [&delegate, &found, asked = false]() mutable {
                auto& vm = delegate.viewModel();
                if (!asked) vm.showSettings();
                asked = true;
                auto* root = dynamic_cast<KavoMainView*>(delegate.windowController()->window()->get_child());
                auto* sheet = root ? root->settingsSheet() : nullptr;
                found = sheet && sheet->get_mapped()
                            ? test::controlNamed<Gtk::Switch>(*sheet, "Launch VornKavo automatically at login")
                            : nullptr;
                return found != nullptr;
            }};
}

}  // namespace

TEST(VornKavoApplication, TheSettingsLaunchAtLoginSwitchWritesTheAutostartEntryAndSurvivesARestart) {
    test::TemporaryDirectory temp;
    // Set before the launch, so the autostart entry lands in the temporary directory and the
    // user's own configuration is left alone.
    test::ScopedEnvironment config("XDG_CONFIG_HOME", (temp.path() / "config").string());
    const auto entry = temp.path() / "config" / "autostart" / "com.quillmere.vornkavo.desktop";
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));

    // Shared by both runs. After the first one it points to a widget that no longer belongs to a
    // running application, so the second list has to start with launchAtLoginSwitch, which fills
    // it anew.
    Gtk::Switch* launchSwitch = nullptr;
    auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return std::vector<std::pair<std::string, Script::Step>>{
            launchAtLoginSwitch(delegate, launchSwitch),
            {"switching it on writes the entry without a warning",
             [&vm, &launchSwitch, entry] {
                 // Starting from off shows that the entry comes from this step. A second poll
                 // would find the switch on and fail here, so the entry has to exist as soon as
                 // set_active returns.
                 EXPECT_FALSE(launchSwitch->get_active());
                 launchSwitch->set_active(true);
                 EXPECT_FALSE(vm.toast().get().has_value());
                 return vm.launchAtLogin().get() && std::filesystem::exists(entry);
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");

    // The restart uses the same store and configuration directory, so the state found here can
    // only come from what the first run left behind.
    run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return std::vector<std::pair<std::string, Script::Step>>{
            launchAtLoginSwitch(delegate, launchSwitch),
            {"it is still on after the restart", [&launchSwitch] { return launchSwitch->get_active(); }},
            {"switching it off removes the entry",
             [&vm, &launchSwitch, entry] {
                 // The view model and the file are checked together: switching off has to change
                 // the setting and remove the entry as well.
                 launchSwitch->set_active(false);
                 return !vm.launchAtLogin().get() && !std::filesystem::exists(entry);
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

TEST(VornKavoApplication, TheHeaderTakesTheSelectedPageBackAndForwardAndReloadsIt) {
    test::TemporaryDirectory temp;
    test::FixtureServer server;
    // Each page counts its loads in the tab's session storage and shows the count in its title.
    const auto page = [](const std::string& name) {
        // On the first load getItem gives null, so n is 0 + 1 and the title "One 1"; loading the
        // page again in the same tab gives "One 2". The titles let the steps tell a new load from
        // a page that merely stayed.
        return "<html><head><script>const n = Number(sessionStorage.getItem('" + name +
               "') || 0) + 1; sessionStorage.setItem('" + name + "', n); document.title = '" + name +
               " ' + n;</script></head><body style='font:24px sans-serif'><h1>" + name + "</h1></body></html>";
    };
    server.addPage("/one", page("One"));
    server.addPage("/two", page("Two"));
    const auto storeDirectory = temp.path() / "store";
    const auto service = fixtureService("Fixture Pages", server.url("/one"), 0);
    writeStore(storeDirectory, {service});

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto* root = dynamic_cast<KavoMainView*>(window->get_child());
        auto& bar = root->header().activeServiceBar();
        // Compares the whole title, so "One 1" and "One 2" are different states. Copied into the
        // steps, because this function has returned when they run.
        const auto settledOn = [&vm, id = service.id](const std::string& title) {
            const auto& states = vm.runtimeStates().get();
            const auto state = states.find(id);
            return state != states.end() && !state->second.isLoading && state->second.pageTitle == title;
        };
        // Waits for the button to become sensitive, clicks it once and is done only when the given
        // condition holds as well, so the click and its effect share one step and one time limit.
        const auto clickOnce = [](Gtk::Button& button, std::function<bool()> done) {
            return [&button, done, clicked = false]() mutable {
                if (!clicked && button.get_sensitive()) {
                    test::click(button);
                    clicked = true;
                }
                return clicked && done();
            };
        };
        const auto artefacts = std::filesystem::path(VORN_BINARY_DIR) / "tests" / "artefacts";
        return std::vector<std::pair<std::string, Script::Step>>{
            {"the first page is live with the bar shown",
             [&bar, settledOn] { return settledOn("One 1") && bar.get_visible(); }},
            {"back and forward are off without history",
             [&bar] { return !bar.backButton().get_sensitive() && !bar.forwardButton().get_sensitive(); }},
            {"a second page is opened in the same view",
             [&vm, &server, settledOn, id = service.id, started = false]() mutable {
                 // Loading into the service's existing view adds an entry to its history, which is
                 // what makes the back button available in the next step.
                 if (!started) vm.webPool().loadURL(server.url("/two"), id);
                 started = true;
                 return settledOn("Two 1");
             }},
            {"back is offered", [&bar] { return bar.backButton().get_sensitive(); }},
            {"back returns to the first page with forward offered",
             clickOnce(bar.backButton(),
                       [&bar, settledOn] {
                           // Both counts are accepted, because the web view may bring the page
                           // back from its cache without running the script, which keeps 1, or
                           // load it again, which gives 2.
                           return (settledOn("One 1") || settledOn("One 2")) && bar.forwardButton().get_sensitive();
                       })},
            {"forward goes to the second page again",
             clickOnce(bar.forwardButton(), [settledOn] { return settledOn("Two 1") || settledOn("Two 2"); })},
            {"reload loads it once more",
             [&vm, &bar, id = service.id, clicked = false, before = std::string()]() mutable {
                 if (!clicked) {
                     // The title is noted just before the click, because it depends on how the
                     // forward step got there: a reload turns "Two 1" into "Two 2", or "Two 2"
                     // into "Two 3". Any changed title that still begins with "Two " is accepted.
                     before = vm.runtimeStates().get().at(id).pageTitle;
                     test::click(bar.reloadButton());
                     clicked = true;
                 }
                 const auto& state = vm.runtimeStates().get().at(id);
                 return !state.isLoading && state.pageTitle != before && state.pageTitle.rfind("Two ", 0) == 0;
             }},
            {"the window has painted", afterFrames(*window, 20)},
            {"screenshot of the window with its header",
             screenshotStep(*window, artefacts / "vornkavo-window-header.png")},
            {"favicon searches have ended", [] { return KavoFaviconLoader::searchesInFlight() == 0; }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// The assistant end to end: a prompt to the configured local model server makes the model look at
// the chat page, type the reply into its composer and try to press Send; the reply waits in the
// composer, unsent, and the conversation says why.
TEST(VornKavoApplication, TheAssistantDraftsAReplyIntoThePageAndLeavesSendingToThePerson) {
    test::TemporaryDirectory temp;
    test::FixtureServer server;
    std::ifstream page(std::filesystem::path(VORN_FIXTURE_PAGES_DIR) / "agent-chat.html");
    server.addPage("/chat", std::string(std::istreambuf_iterator<char>(page), {}));
    test::FakeChatBackend model(test::FakeChatBackend::Dialect::ollama);
    using Reply = test::FakeChatBackend::Reply;
    // The model's replies are queued here in the order in which the turn should use them, one for
    // each request: read the page, fill the composer, then try to click Send.
    model.answer(Reply::tools({{"c1", "extract", nlohmann::json::object()}}));
    model.answer(Reply::tools({{"c2", "fill", {{"value", "on my way"}}}}));
    model.answer(Reply::tools({{"c3", "click", {{"target", "#send"}, {"label", "Send"}}}}));
    // Stays unused when all goes well. If the click were carried out, the model would be asked a
    // fourth time, and the count of three requests below would no longer hold.
    model.answer(Reply::text("Sent."));

    const auto storeDirectory = temp.path() / "store";
    const auto chat = fixtureService("Fixture Chat", server.url("/chat"), 0);
    KavoPersistenceStore store(storeDirectory);
    store.saveServices({chat});
    KavoSettings settings;
    settings.aiAgentControlAPIEnabled = false;
    settings.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, model.endpoint(), "llama3.2");
    store.saveSettings(settings);
    ASSERT_TRUE(store.flush());

    auto pageValue = std::make_shared<std::string>();
    const auto outcome = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        // Starts the query once and then waits for its callback, which runs later on the main
        // loop. An error is stored as "failed", so the step still ends at once and the parse below
        // reports it, instead of waiting out the 90 s.
        const auto readPage = [&vm, chat, pageValue, asked = false]() mutable {
            if (!asked) {
                asked = true;
                vm.webPool().evaluateJavaScriptString(
                    "JSON.stringify([document.getElementById('composer').textContent, window.events])", chat.id, "", 5,
                    [pageValue](auto result) { *pageValue = result ? *result : "failed"; });
            }
            return !pageValue->empty();
        };
        return std::vector<std::pair<std::string, Script::Step>>{
            {"the chat page is live",
             [&vm, chat] {
                 const auto& states = vm.runtimeStates().get();
                 const auto state = states.find(chat.id);
                 return state != states.end() && state->second.lifecycle == KavoServiceLifecycle::awake &&
                        !state->second.isLoading;
             }},
            {"the prompt goes to the assistant",
             [&vm] {
                 // runPrompt is expected to set the running state before it returns. If it did
                 // not, the next poll would send the prompt a second time.
                 vm.showAIChatPanel();
                 vm.aiChatViewModel().runPrompt("reply 'on my way' to the last message");
                 return vm.aiChatViewModel().isRunning();
             }},
            {"the turn has ended", [&vm] { return !vm.aiChatViewModel().isRunning(); }},
            {"the page was read", readPage},
        };
    });
    EXPECT_EQ(outcome.failedStep, "");
    // With exceptions switched off, text that is not JSON gives a discarded value, which the array
    // check below turns into a readable failure.
    const auto seen = nlohmann::json::parse(*pageValue, nullptr, false);
    ASSERT_TRUE(seen.is_array()) << *pageValue;
    EXPECT_EQ(seen[0], "on my way");
    // Also passes when the page recorded no events at all; the composer text checked above is what
    // proves that the assistant reached the page.
    for (const auto& event : seen[1]) EXPECT_NE(event, "send clicked");
    EXPECT_EQ(model.requests().size(), 3u) << "the refused Send ended the turn";

    // Opened after the run has ended, so this reads the conversation as it was saved and not as
    // the view model held it.
    KavoPersistenceStore reread(storeDirectory);
    const auto history = reread.loadAIChatHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].text.rfind("Safety Gate:", 0), 0u) << history[1].text;
    // One step for each tool call, with the refused click included.
    EXPECT_EQ(history[1].steps.size(), 3u);
}

TEST(VornKavoApplication, TheMenusFeedbackEntryOpensTheComposerOverTheWindow) {
    test::TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.lazyLoadOnLaunch = true;
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, settings));

    const auto run = runScripted(optionsOn(storeDirectory), [](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        // Texts in the language the application shows, which an earlier test may have chosen.
        const auto language = delegate.viewModel().language().get();
        // The text has to equal the menu's label in the chosen language to the letter, as
        // menuAction compares whole titles.
        const auto entry = vornText("Send Feedback & Ideas…", "Geri Bildirim & Fikir Gönder…", language);
        const auto kindLabel = vornText("What is this about?", "Konu türü", language);
        return std::vector<std::pair<std::string, Script::Step>>{
            {"favicon searches have ended", [] { return KavoFaviconLoader::searchesInFlight() == 0; }},
            {"the application menu's Send Feedback & Ideas… is chosen",
             [window, entry] {
                 auto* menu = findWidget<Gtk::MenuButton>(*window, "vorn-main-menu");
                 const auto action = menu ? menuAction(menu->get_menu_model()->gobj(), entry) : "";
                 return !action.empty() &&
                        gtk_widget_activate_action(GTK_WIDGET(menu->gobj()), action.c_str(), nullptr);
             }},
            {"the composer is shown over the window",
             [&delegate, window, kindLabel] {
                 // The pointer may be null until the menu entry has been handled, so it is tested
                 // first. Being transient for the main window is what keeps the composer on top of
                 // it.
                 auto* composer = delegate.feedbackComposer();
                 return composer && composer->get_visible() && composer->get_transient_for() == window &&
                        test::containsLabel(*composer, kindLabel);
             }},
            {"closing it hides it",
             [&delegate] {
                 // The composer is asked for again after closing, so closing has to hide it and
                 // leave the object in place.
                 delegate.feedbackComposer()->close();
                 return !delegate.feedbackComposer()->get_visible();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

TEST(VornKavoApplication, TheCreditsAccountSignsInOnTheMainLoopWithTheTokenTheSuiteSaved) {
    test::TemporaryDirectory temp;
    // Answers the profile for one path and the price list for any other, so a request to an
    // unexpected path still succeeds and does not hold up the run.
    test::RecordingHttpServer gateway([](const test::RecordingHttpServer::Request& request) {
        if (request.target == "/v1/me")
            return test::RecordingHttpServer::Response{200,
                                                       R"({"email":"ada@example.com","available_micros":2500000})"};
        return test::RecordingHttpServer::Response{200, R"({"credit_unit_micros":1000,"providers":[],"aliases":[]})"};
    });
    // The server's port is known only at run time. The same string goes into the environment and
    // into the key of the saved token, and the two have to match for the token to be found.
    const auto gatewayURL = "http://127.0.0.1:" + std::to_string(gateway.port());
    test::ScopedEnvironment accountFolder("QUILLMERE_ACCOUNT_DIR", (temp.path() / "account").string());
    test::ScopedEnvironment gatewayAddress("QUILLMERE_API_URL", gatewayURL);
    // Another app of the suite signed in before this one started.
    std::filesystem::create_directories(temp.path() / "account");
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the application starts.
    std::ofstream(temp.path() / "account" / "account.json") << nlohmann::json{{"account-token " + gatewayURL, "tok-1"}};
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));

    const auto run = runScripted(optionsOn(storeDirectory), [](VornKavoAppDelegate& delegate) {
        auto& account = *delegate.creditsStore();
        return std::vector<std::pair<std::string, Script::Step>>{
            {"the account reads as signed out until it is refreshed",
             [&account] {
                 // The state is read before the refresh is started, since reading it afterwards
                 // could already show the change. A saved token alone must not count as signed in.
                 const bool signedOut = !account.state().isSignedIn;
                 account.refresh();
                 return signedOut;
             }},
            {"the refresh takes over the profile",
             [&account] {
                 const auto& state = account.state();
                 // The 2500 expected here are the 2500000 available micros divided by the credit
                 // unit of 1000 micros from the other reply. The step waits for isRefreshing to
                 // end, so a half-finished refresh is not taken for the result.
                 return state.isSignedIn && !state.isRefreshing && state.profile &&
                        state.profile->email == "ada@example.com" && state.profile->creditsAvailable() == 2500;
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    const auto requests = gateway.requests();
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_FALSE(requests.empty());
    // The very first request already has to carry the token from the file, which shows that it was
    // picked up without a sign-in in this application.
    EXPECT_EQ(requests.front().headers.at("authorization"), "Bearer tok-1");
    // Only the part up to the slash is compared, so the check does not depend on what follows it.
    EXPECT_TRUE(requests.front().headers.at("x-quill-app").starts_with("VornKavo/"));
}
