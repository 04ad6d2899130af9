// Every key combination the menus show, read from the menus and the application's actions, typed on
// the test display's keyboard into the running application, and the change each one makes. A shortcut
// that no step types fails the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/KeyPressSteps.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WindowManagerRequests.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The shortcuts the main menu shows, by the item's title: the keys the application binds to the
// item's action, else the keys the item shows (the Edit menu's, which the focused field takes).
void collectShortcuts(Gtk::Application& application, const Glib::RefPtr<Gio::MenuModel>& menu,
                      std::map<std::string, std::vector<std::string>>& out) {
    for (int i = 0; i < menu->get_n_items(); ++i) {
        // An item may carry a section, a submenu, both or neither, and get_item_link returns an
        // empty pointer for a kind it lacks. Following both kinds down to the leaves puts nested
        // items in the same flat map as the top level ones.
        for (const auto link : {Gio::MenuModel::Link::SECTION, Gio::MenuModel::Link::SUBMENU})
            if (auto inner = menu->get_item_link(i, link)) collectShortcuts(application, inner, out);
        // Reads one string attribute of item `i`. The "s" format hands back a newly allocated
        // copy, hence the g_free. A missing attribute leaves `value` null, which becomes an empty
        // string, and g_free accepts null. The `out` in here is a local string that hides the map
        // of the same name.
        const auto text = [&](const char* name) {
            gchar* value = nullptr;
            g_menu_model_get_item_attribute(menu->gobj(), i, name, "s", &value);
            std::string out = value ? value : "";
            g_free(value);
            return out;
        };
        const auto title = text("label"), action = text("action"), shown = text("accel");
        // An entry without a title or an action, such as one that only holds a section, has
        // nothing to type. It is passed over only now, after its links have been followed above.
        if (title.empty() || action.empty()) continue;
        std::vector<std::string> keys;
        for (const auto& bound : application.get_accels_for_action(action)) keys.push_back(bound);
        // The "accel" attribute counts only when the application binds nothing to the action, so
        // an item with both is listed under its bound keys alone.
        if (keys.empty() && !shown.empty()) keys.push_back(shown);
        // Items without keys stay out of the map. If two items share a title, the one visited
        // later replaces the earlier one's keys.
        if (!keys.empty()) out[title] = keys;
    }
}

// Every shortcut the application has: those the main menu shows and those bound to any of its actions.
std::map<std::string, std::vector<std::string>> shortcutsOf(Gtk::Application& application,
                                                            const Glib::RefPtr<Gio::MenuModel>& menu) {
    std::map<std::string, std::vector<std::string>> shortcuts;
    // The menus go first, so that the loop below can tell which bound keys already stand under a
    // title.
    collectShortcuts(application, menu, shortcuts);
    for (const auto& action : application.list_action_descriptions())
        for (const auto& keys : application.get_accels_for_action(action)) {
            // Keys are compared as accelerator strings, in every list gathered so far. That
            // includes entries this loop has added, so keys bound to two actions outside the menus
            // are listed once, under the action that comes first.
            const bool inMenu = std::ranges::any_of(
                shortcuts, [&](const auto& item) { return std::ranges::count(item.second, keys.raw()) > 0; });
            // These go under the action's name, as there is no title for them. They still reach
            // the final check that everything was typed, so binding new keys to an action fails
            // the test until a step types them.
            if (!inMenu) shortcuts[action].push_back(keys);
        }
    return shortcuts;
}

// The keys a person presses for GTK's accelerator `keys` ("<Control><Shift>backslash").
std::vector<KeySym> chordOf(const XTestKeyboard& keyboard, const std::string& keys) {
    guint key = 0;
    GdkModifierType modifiers{};
    // A string GTK can't parse fails the test here but doesn't stop it: the function goes on and
    // returns a chord all the same.
    EXPECT_TRUE(gtk_accelerator_parse(keys.c_str(), &key, &modifiers)) << keys;
    // Modifiers come first and the key last, the order in which a person presses them:
    // "<Control><Shift>backslash" gives Control_L, Shift_L, backslash.
    std::vector<KeySym> chord;
    if (modifiers & GDK_CONTROL_MASK) chord.push_back(XK_Control_L);
    // Shift is added once, whether the accelerator names it or the keyboard needs it to produce
    // the symbol. On a layout where plus is the shifted equals key, "<Control>plus" has to be
    // pressed as Control, Shift and that key.
    if ((modifiers & GDK_SHIFT_MASK) || keyboard.needsShift(key)) chord.push_back(XK_Shift_L);
    if (modifiers & GDK_ALT_MASK) chord.push_back(XK_Alt_L);
    chord.push_back(key);
    return chord;
}

// A page that counts its loads in the tab's session storage and shows the count in its title.
std::string countingPage(const std::string& name) {
    // Session storage outlives a reload in the same tab, so each load raises the number: "One 1"
    // at first, "One 2" after a reload. The first load finds no item, and `null || 0` starts it
    // from 0. The name is the storage key because the pages come from one server and would
    // otherwise share a single count.
    return "<html><head><script>const n = Number(sessionStorage.getItem('" + name +
           "') || 0) + 1; sessionStorage.setItem('" + name + "', n); document.title = '" + name +
           " ' + n;</script></head><body style='font:24px sans-serif'><h1>" + name + "</h1></body></html>";
}

}  // namespace

// The steps run in order against one application, each starting from the state the one before it
// left, so moving or removing a step can break later ones. Every read of the menus adds to `every`
// and every shortcut chosen for typing adds to `typed`; the two are compared once the application
// has ended.
TEST(VornKavoApplication, EveryShortcutTheMenusShowDoesWhatItsItemDoes) {
    XTestKeyboard keyboard;
    TestPointer pointer;
    if (!keyboard.ok() || !pointer.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/one", countingPage("One"));
    server.addPage("/two", countingPage("Two"));
    // No service has this page as its own. It is opened later in the first service's view, to give
    // Back and Forward a history to move through.
    server.addPage("/three", countingPage("Three"));
    const auto storeDirectory = temp.path() / "store";
    const auto one = fixtureService("Fixture One", server.url("/one"), 0);
    const auto two = fixtureService("Fixture Two", server.url("/two"), 1);
    writeStore(storeDirectory, {one, two});
    // With no window manager on the display nothing would carry out a minimise, so the Minimize
    // step checks that the window asked for it.
    WindowManagerRequests windowManager;
    // The keys of every shortcut the menus and the actions had along the way, and those typed.
    std::set<std::string> every, typed;

    // The steps are called after this lambda has returned. They must therefore copy its local
    // helpers and the window pointer, while references may only reach things that live longer: the
    // delegate's own objects and the locals of the test body.
    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        // Reads the settings anew at each call and returns them by value, so a step that polls
        // sees the latest change.
        const auto settings = [&vm] { return vm.settingsEditing().state.settings.get(); };
        // The drawer is shown on `mode`, in the settings and in the window.
        const auto drawerShows = [&vm, window](KavoRightPanelMode mode) {
            const auto& now = vm.settingsEditing().state.settings.get();
            const auto& drawer = dynamic_cast<KavoMainView&>(*window->get_child()).rightDrawer();
            const bool feedShown = drawer.feedView() && drawer.feedView()->get_mapped();
            // The feed must be mapped exactly when `mode` is the feed. For aiChat a feed still on
            // screen makes this false, even if the settings have already changed.
            return now.showUnifiedFeedDrawer && now.rightPanelMode == mode && drawer.get_mapped() &&
                   feedShown == (mode == KavoRightPanelMode::feed);
        };
        const auto selected = [&vm](const KavoServiceInstance& service) {
            return vm.serviceListing().selection.selectedServiceID.get() == service.id;
        };
        const auto title = [&vm](const KavoServiceInstance& service) {
            const auto& states = vm.serviceListing().runtime.runtimeStates.get();
            const auto state = states.find(service.id);
            // A page that is loading, or has no state yet, gives an empty title. A step waiting
            // for "One 2" therefore can't pass on a title read in the middle of the load.
            return state == states.end() || state->second.isLoading ? std::string() : state->second.pageTitle;
        };
        const auto zoom = [&vm] {
            // Without a selected service the result is 0.0, which none of the zoom steps accepts.
            return vm.serviceListing().selection.selectedService()
                       ? vm.serviceListing().selection.selectedService()->zoomLevel
                       : 0.0;
        };
        const auto findQuery = [&vm] {
            // "<closed>" keeps a closed find bar apart from an open one with an empty query; the
            // steps wait for both.
            return vm.pageCommands().showFindBar().get() ? vm.pageCommands().findQuery().get() : "<closed>";
        };
        // Types `chord` once a window of the application has the keyboard, then waits for `done`. The
        // display runs no window manager: when a sheet closes, nobody gives the main window the
        // keyboard back, so the test does.
        const auto type = [&keyboard, window](std::vector<KeySym> chord, std::function<bool()> done) {
            // The step is polled until it returns true, so `typed` keeps the chord from being
            // pressed again on each turn. It also holds back `done` until the keys are out: a
            // condition that was true beforehand can't pass the step untyped.
            return [&keyboard, window, chord = std::move(chord), done = std::move(done), typed = false]() mutable {
                const auto toplevels = Gtk::Window::list_toplevels();
                const bool anyActive = std::ranges::any_of(toplevels, [](Gtk::Window* w) { return w->is_active(); });
                const bool onlyMainShown = std::ranges::all_of(
                    toplevels, [window](Gtk::Window* w) { return w == window || !w->get_visible(); });
                // The main window is brought forward only when no other window is visible, so an
                // open sheet or dialog doesn't lose the keyboard to it. `anyActive` was read
                // before this call, so the keys go out on a later turn, once a window reports
                // itself active.
                if (!typed && !anyActive && onlyMainShown) window->present();
                if (!typed && anyActive) {
                    keyboard.press(chord);
                    typed = true;
                }
                return typed && done();
            };
        };
        const auto keys = [type](std::string name, std::vector<KeySym> chord,
                                 std::function<bool()> done) -> std::pair<std::string, Script::Step> {
            return {std::move(name), type(std::move(chord), std::move(done))};
        };
        // Types the shortcut the menus show for the item titled `title` (its `index`th keys, where it
        // has more than one), as the menus have it when the step comes.
        Gtk::Application* app = window->get_application().get();
        const auto mainMenu = dynamic_cast<KavoMainView&>(*window->get_child()).header().mainMenu();
        const auto shortcut = [&keyboard, &every, &typed, app, mainMenu, type](
                                  const std::string& title, std::function<bool()> done,
                                  std::size_t index = 0) -> std::pair<std::string, Script::Step> {
            // The index in the step's name tells two bindings of one item apart when a step fails:
            // "Zoom In 0" and "Zoom In 1".
            return {title + " " + std::to_string(index),
                    [&keyboard, &every, &typed, app, mainMenu, type, title, index, done = std::move(done),
                     step = std::function<bool()>()]() mutable {
                        // The keys are looked up when the step's turn comes, not when the list is
                        // built, because titles change with the state: "Turn Off Do Not Disturb"
                        // is looked for only after the step that turns it on. Once found, `step`
                        // is kept, since it holds the flag that its keys were typed; building it
                        // again would press them again.
                        if (!step) {
                            const auto shortcuts = shortcutsOf(*app, mainMenu);
                            // Each read adds to the set, so keys that show up only in one state of
                            // the application are still required to be typed.
                            for (const auto& [item, bound] : shortcuts) every.insert(bound.begin(), bound.end());
                            const auto found = shortcuts.find(title);
                            // The menus follow the state once per burst of changes: the title may still come.
                            if (found == shortcuts.end() || found->second.size() <= index) return false;
                            // Recorded in the same spelling as in `every`, so that the final loop
                            // can match the two as plain strings.
                            typed.insert(found->second[index]);
                            step = type(chordOf(keyboard, found->second[index]), done);
                        }
                        return step();
                    }};
        };
        return Script::Steps{
            {"the window is shown with the first page live",
             [&pointer, window, title, one] {
                 // This first count is what the reload steps build on: they expect "One 2" and
                 // then "One 3", so any extra load of the page in between would break them.
                 return pointerOverShownWindow(pointer, *window) && title(one) == "One 1";
             }},

            // Services menu.
            shortcut("Fixture Two", [=] { return selected(two); }),
            shortcut("Fixture One", [=] { return selected(one); }),
            shortcut("Next Service", [=] { return selected(two); }),
            shortcut("Previous Service", [=] { return selected(one); }),
            shortcut("Reload Active Service", [=] { return title(one) == "One 2"; }),
            shortcut("Hard Reload (Ignore Cache)", [=] { return title(one) == "One 3"; }),
            {"another page is opened in the view",
             [&pool, &server, title, one, started = false]() mutable {
                 // Loads once, though the step is polled. The page counts under its own name, so
                 // its first load reads "Three 1" however often the first page was loaded.
                 if (!started) pool.loadURL(server.url("/three"), one.id);
                 started = true;
                 return title(one) == "Three 1";
             }},
            shortcut("Back",
                     [&vm, title, one] {
                         // Only the start of the title is compared: a browser may bring the page
                         // back as it was or load it again, which would raise its count.
                         return title(one).rfind("One ", 0) == 0 &&
                                vm.serviceListing().selectedRuntimeState().canGoForward;
                     }),
            shortcut("Forward", [=] { return title(one).rfind("Three ", 0) == 0; }),
            shortcut("Copy Active Service Link",
                     [&vm] {
                         // Nothing here reads the clipboard; the step goes by the toast, told from
                         // other toasts by its symbol.
                         return vm.presentation().toast().get() &&
                                vm.presentation().toast().get()->symbolName == "link";
                     }),
            shortcut("Turn On Do Not Disturb", [=] { return settings().doNotDisturb; }),
            shortcut("Turn Off Do Not Disturb", [=] { return !settings().doNotDisturb; }),
            // The drawer starts on the feed. The feed's keys show the feed whatever the drawer showed last, as
            // the header's feed button does; each step's keys change what the drawer shows.
            shortcut("Toggle Unified Notification Feed", [=] { return !settings().showUnifiedFeedDrawer; }),
            shortcut("Toggle AI Assistant Chat", [=] { return drawerShows(KavoRightPanelMode::aiChat); }),
            shortcut("Toggle Unified Notification Feed", [=] { return drawerShows(KavoRightPanelMode::feed); }),
            shortcut("Toggle AI Assistant Chat", [=] { return drawerShows(KavoRightPanelMode::aiChat); }),
            shortcut("Toggle AI Assistant Chat", [=] { return !settings().showUnifiedFeedDrawer; }),
            shortcut("Toggle Unified Notification Feed", [=] { return drawerShows(KavoRightPanelMode::feed); }),
            shortcut("Quick Switcher…", [&vm] { return vm.presentation().showQuickSwitcher().get(); }),
            keys("Escape closes the quick switcher", {XK_Escape},
                 [&vm] { return !vm.presentation().showQuickSwitcher().get(); }),
            shortcut("Add Service…", [&vm] { return vm.presentation().showCatalogSheet().get(); }),
            keys("Escape closes the catalog", {XK_Escape},
                 [&vm] { return !vm.presentation().showCatalogSheet().get(); }),
            shortcut("Settings…", [&vm] { return vm.presentation().showSettingsSheet().get(); }),
            keys("Escape closes the settings", {XK_Escape},
                 [&vm] { return !vm.presentation().showSettingsSheet().get(); }),
            // The Edit menu's commands are the focused field's own keys: no item of the menus takes them.
            shortcut("Find in Page…", [=] { return findQuery().empty(); }),
            keys("typing searches", {XK_a, XK_b}, [=] { return findQuery() == "ab"; }),
            shortcut("Select All", [=] { return findQuery() == "ab"; }),
            shortcut("Cut", [=] { return findQuery().empty(); }),
            shortcut("Paste", [=] { return findQuery() == "ab"; }),
            shortcut("Undo", [=] { return findQuery().empty(); }),
            shortcut("Redo", [=] { return findQuery() == "ab"; }),
            shortcut("Select All", [] { return true; }),
            shortcut("Copy", [] { return true; }),
            keys("Right leaves the selection", {XK_Right}, [] { return true; }),
            shortcut("Paste", [=] { return findQuery() == "abab"; }),
            keys("Escape closes the find bar", {XK_Escape}, [=] { return findQuery() == "<closed>"; }),
            // View menu.
            shortcut("Zoom In", [=] { return zoom() > 1.05 && zoom() < 1.15; }),
            shortcut(
                "Zoom In", [=] { return zoom() > 1.15 && zoom() < 1.25; }, 1),
            shortcut("Zoom Out", [=] { return zoom() > 1.05 && zoom() < 1.15; }),
            shortcut("Actual Size", [=] { return zoom() == 1.0; }),
            shortcut("Open Side-by-Side Split View",
                     [&vm, two] { return vm.splitViewControl().state.secondaryServiceID.get() == two.id; }),
            shortcut(
                "Open Side-by-Side Split View", [&vm] { return !vm.splitViewControl().state.secondaryServiceID.get(); },
                1),
            shortcut("Toggle Compact Sidebar", [=] { return settings().compactSidebar; }),
            shortcut("Toggle Compact Sidebar", [=] { return !settings().compactSidebar; }),
            shortcut("Sleep Inactive Services",
                     [&vm, two] {
                         // The split view was closed a few steps earlier and the first service is
                         // the selected one, so the second is inactive here. It needs a recorded
                         // state that is no longer awake; having no state at all doesn't count.
                         const auto& states = vm.serviceListing().runtime.runtimeStates.get();
                         const auto state = states.find(two.id);
                         return state != states.end() && state->second.lifecycle != KavoServiceLifecycle::awake;
                     }),
            // Window and application menus.
            shortcut("Minimize", [&windowManager, window] { return windowManager.minimiseAsked(*window); }),
            shortcut("Close Window", [] { return shownDialog() != nullptr; }),
            keys("Escape cancels it", {XK_Escape}, [] { return !shownDialog(); }),
            shortcut("Hide VornKavo", [window] { return !window->get_visible(); }),
            {"the window comes back",
             [&delegate, window] {
                 // The step before hid the window. It is asked back on each turn until it is
                 // visible, and the step then waits for it to be mapped before the next keys are
                 // typed.
                 if (!window->get_visible()) delegate.applicationShouldHandleReopen();
                 return window->get_mapped();
             }},
            shortcut("Privacy Lock", [&vm] { return vm.presentation().isPrivacyLocked().get(); }),
            shortcut("Quit VornKavo", [] { return false; }),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    // The last step never comes true by itself, so the run is expected to end through the quit
    // keys and not because the script ran out of steps.
    EXPECT_FALSE(run.endedByScript) << "Ctrl+Q did not quit";
    // With nothing gathered, the loop below would pass without having checked a single shortcut.
    EXPECT_FALSE(every.empty());
    // Only keys typed through `shortcut` are in `typed`. Those sent through `keys`, such as
    // Escape, don't cover a binding.
    for (const auto& keys : every) EXPECT_TRUE(typed.contains(keys)) << "no step types " << keys;
}
