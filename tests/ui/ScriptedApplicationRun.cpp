/*
 * Runs the whole application inside the test process and drives it with a list of named steps.
 * runScripted hooks into the launch, builds a Script there and starts it; the Script polls its
 * current step from a timer on the application's own main loop. After the last step, or the first
 * that fails, it asks the application to quit, which lets runScripted return the outcome. The
 * other functions prepare a store for the application to start on, act on its windows and menus,
 * or make ready steps for such a list.
 */
#include "ui/ScriptedApplicationRun.hpp"

#include <gtest/gtest.h>

#include <adwaita.h>

#include <glibmm/main.h>
#include <gtkmm/menubutton.h>
#include <unistd.h>

#include "app/App/KavoMenuBarController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/Views/KavoFaviconLoader.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "support/unit/TestPaths.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test {

namespace {

// The action of the menu item titled `title` anywhere in `menu`.
std::string menuAction(GMenuModel* menu, const std::string& title) {
    for (int i = 0; i < g_menu_model_get_n_items(menu); ++i) {
        gchar* label = nullptr;
        gchar* action = nullptr;
        g_menu_model_get_item_attribute(menu, i, G_MENU_ATTRIBUTE_LABEL, "s", &label);
        g_menu_model_get_item_attribute(menu, i, G_MENU_ATTRIBUTE_ACTION, "s", &action);
        // An item that only opens a submenu has a label but no action, so it never matches itself
        // and the search goes on into its links. The first match in menu order wins.
        std::string found = label && action && title == label ? action : "";
        g_free(label);
        g_free(action);
        for (const char* link : {G_MENU_LINK_SECTION, G_MENU_LINK_SUBMENU}) {
            if (!found.empty()) break;
            if (GMenuModel* inner = g_menu_model_get_item_link(menu, i, link)) {
                found = menuAction(inner, title);
                g_object_unref(inner);
            }
        }
        if (!found.empty()) return found;
    }
    return "";
}

}  // namespace

VornKavoMain::Options optionsOn(const std::filesystem::path& storeDirectory) {
    VornKavoMain::Options options;
    // GApplication hands a second launch with the same ID over to the first, so the process number
    // keeps test processes running side by side apart: process 4211 gets an ID ending in
    // "test4211".
    options.applicationID = "com.quillmere.vornkavo.test" + std::to_string(getpid());
    options.storeDirectory = storeDirectory;
    return options;
}

KavoServiceInstance fixtureService(const std::string& name, const std::string& url, std::int64_t order) {
    return KavoServiceInstance::fromTemplate(*KavoServiceCatalog::templateFor("custom"), name, url, false, order);
}

void writeStore(const std::filesystem::path& storeDirectory, const std::vector<KavoServiceInstance>& services,
                KavoSettings settings) {
    KavoPersistenceStore store(storeDirectory);
    store.saveServices(services);
    // Overrides whatever the caller set; `settings` is a copy, so the caller's own stays as it
    // was.
    settings.aiAgentControlAPIEnabled = false;
    store.saveSettings(settings);
    // A failed flush ends only this function: the test is marked as failed, but the caller runs
    // on.
    ASSERT_TRUE(store.flush());
}

void writeOneServiceStore(const std::filesystem::path& storeDirectory, KavoSettings settings) {
    // The loopback address keeps the service's requests on this machine.
    writeStore(storeDirectory, {fixtureService("Fixture Mail", "http://127.0.0.1:9/inbox", 0)}, std::move(settings));
}

Gtk::Window* shownDialog() {
    for (auto* toplevel : Gtk::Window::list_toplevels())
        if (ADW_IS_MESSAGE_DIALOG(toplevel->gobj()) && toplevel->get_mapped()) return toplevel;
    return nullptr;
}

// Counts unmapped dialogs too, so it can give 1 while shownDialog finds none.
std::size_t questionDialogCount() {
    std::size_t count = 0;
    for (auto* toplevel : Gtk::Window::list_toplevels()) count += ADW_IS_MESSAGE_DIALOG(toplevel->gobj()) ? 1 : 0;
    return count;
}

bool chooseFromMainMenu(Gtk::Window& window, const std::string& title) {
    auto* menu = findWidget<Gtk::MenuButton>(window, "vorn-main-menu");
    if (!menu) return false;
    // The menu gets its items when it first opens, as a user opens it to choose.
    menu->popup();
    menu->popdown();
    const auto action = menuAction(menu->get_menu_model()->gobj(), title);
    // The action is looked up from the button upwards through its parents, as for a click in its
    // menu. It gets no parameter, so this suits items without a target.
    return !action.empty() && gtk_widget_activate_action(GTK_WIDGET(menu->gobj()), action.c_str(), nullptr);
}

// Takes over the caller's reference to `process` and drops it once the process has ended. `exited`
// stays empty until then, and becomes -1 if a signal ended the process or the wait failed. The
// main loop must run for the answer to arrive.
void noteExitStatus(GSubprocess* process, std::shared_ptr<std::optional<int>> exited) {
    g_subprocess_wait_async(
        process, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::shared_ptr<std::optional<int>>> exited(
                static_cast<std::shared_ptr<std::optional<int>>*>(data));
            auto* process = G_SUBPROCESS(source);
            **exited = g_subprocess_wait_finish(process, result, nullptr) && g_subprocess_get_if_exited(process)
                           ? g_subprocess_get_exit_status(process)
                           : -1;
            g_object_unref(process);
        },
        new std::shared_ptr<std::optional<int>>(std::move(exited)));
}

void launchAgain(const std::string& applicationID, std::shared_ptr<std::optional<int>> exited, const char* link) {
    GError* error = nullptr;
    // The arguments end at the first null, so a null `link` starts the program with the
    // application ID alone.
    GSubprocess* process = g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, &error, builtProgram("vorn_second_launch").c_str(),
                                            applicationID.c_str(), link, nullptr);
    ASSERT_NE(process, nullptr) << error->message;
    noteExitStatus(process, std::move(exited));
}

Script::Script(Steps steps, std::function<void()> finish) : steps_(std::move(steps)), finish_(std::move(finish)) {}

// The timer's callback holds `this`, so it must not fire once the script is gone.
Script::~Script() { timer_.disconnect(); }

void Script::start() {
    startedAt_ = g_get_monotonic_time();
    timer_ = Glib::signal_timeout().connect([this] { return tick(); }, 50);
}

// Tries the current step once per 50 ms tick, so a step must bear being called again until it
// returns true: one that succeeds on its fourth call ends after about 200 ms. Returning false
// removes the timer.
bool Script::tick() {
    if (index_ >= steps_.size()) return false;
    const std::string& name = steps_[index_].first;
    const long elapsedMs = static_cast<long>((g_get_monotonic_time() - startedAt_) / 1000);
    // Each step's end goes to the log as it comes, so that a run killed from outside shows where it stood.
    try {
        if (steps_[index_].second()) {
            g_printerr("step \"%s\" done after %ld ms\n", name.c_str(), elapsedMs);
            ++index_;
            startedAt_ = g_get_monotonic_time();
        } else if (elapsedMs > 90'000) {
            fail(name, "gave up after " + std::to_string(elapsedMs) + " ms");
        }
    } catch (const std::exception& error) {
        // Let through, the exception would end this timer in glibmm's handler and leave the run waiting for ever.
        fail(name, std::string("threw: ") + error.what());
    }
    if (index_ < steps_.size()) return true;
    finish_();
    return false;
}

void Script::fail(const std::string& step, const std::string& why) {
    g_printerr("step \"%s\" %s\n", step.c_str(), why.c_str());
    failed_ = step;
    // Skips the remaining steps, so that tick goes straight on to finish_.
    index_ = steps_.size();
}

std::pair<std::string, Script::Step> screenshotStep(Gtk::Window& window, const std::string& fileName) {
    return {"screenshot " + fileName,
            [&window, file = artefactsDirectory() / fileName] { return tryWriteScreenshot(window, file); }};
}

std::pair<std::string, Script::Step> faviconSearchesEnded() {
    // The count is also zero before any search has begun, so this belongs after a step that starts
    // one.
    return {"favicon searches have ended", [] { return KavoFaviconLoader::searchesInFlight() == 0; }};
}

std::pair<std::string, Script::Step> trayShown(VornKavoAppDelegate& delegate) {
    return {"the tray item is shown", [&delegate] { return delegate.menuBarController()->reachable.get(); }};
}

std::pair<std::string, Script::Step> quitFromTray(TrayDesktop& desktop, VornKavoAppDelegate& delegate) {
    return {"Quit is chosen in the tray's menu", [&desktop, &delegate] {
                const auto busName =
                    dynamic_cast<KavoStatusNotifierItem&>(delegate.menuBarController()->trayItem()).busName();
                for (const auto& entry : desktop.host.menuLayout(busName))
                    if (entry.label == "Quit VornKavo") {
                        desktop.host.clickMenuEntry(busName, entry.id);
                        return true;
                    }
                return false;
            }};
}

std::pair<std::string, Script::Step> sessionEnds() {
    return {"the session ends", [] {
                // This only tells the main loop to end, so tick still completes, and calls finish_
                // if this was the last step.
                g_application_quit(g_application_get_default());
                return true;
            }};
}

TrayDesktop::TrayDesktop() {
    // The watcher has to be there before the host registers. ASSERT macros cannot be used in a
    // constructor, hence EXPECT.
    EXPECT_TRUE(host.ok());
    EXPECT_NE(host.startWatcher(), nullptr);
    host.registerHost();
}

ScriptedRun runScripted(VornKavoMain::Options options,
                        const std::function<Script::Steps(VornKavoAppDelegate&)>& makeSteps) {
    ScriptedRun outcome;
    std::unique_ptr<Script> script;
    // The callbacks capture this function's locals by reference, which holds because
    // VornKavoMain::run returns only when the application has ended. The steps are made here since
    // they need the delegate.
    options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
        g_printerr("the application has launched\n");
        script = std::make_unique<Script>(makeSteps(delegate), [&outcome, &delegate] {
            // Also set after a failed step; failedStep tells the two apart.
            outcome.endedByScript = true;
            g_printerr("the script has ended; the application quits\n");
            delegate.requestTermination();
        });
        script->start();
    };
    EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
    g_printerr("the application has ended\n");
    EXPECT_TRUE(script) << "the application did not launch";
    if (script) outcome.failedStep = script->failedStep();
    return outcome;
}

}  // namespace vorn::test
