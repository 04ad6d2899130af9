// Every key combination the menus show, typed on the test display's keyboard into the running
// application, and the change each one makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "kit/Design/VornScreenPlacement.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/TestPointer.hpp"
#include "ui/XTestKeyboard.hpp"

// X's headers define names that clash with gtkmm's, so they come last.
#include <X11/Xutil.h>
#include <gdk/x11/gdkx.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Hears the requests a window sends the window manager, as a window manager would: the test
// display runs none, so a minimised window only asks.
class WindowManagerRequests {
public:
    WindowManagerRequests() : display_(XOpenDisplay(nullptr), &XCloseDisplay) {
        if (!display_) return;
        XSelectInput(display_.get(), DefaultRootWindow(display_.get()), SubstructureNotifyMask);
        XSync(display_.get(), False);
    }
    // Whether `window` has asked to be minimised since the last call.
    bool minimiseAsked(::Window window) {
        const Atom changeState = XInternAtom(display_.get(), "WM_CHANGE_STATE", False);
        bool asked = false;
        while (XPending(display_.get()) > 0) {
            XEvent event;
            XNextEvent(display_.get(), &event);
            asked = asked || (event.type == ClientMessage && event.xclient.window == window &&
                              event.xclient.message_type == changeState && event.xclient.data.l[0] == IconicState);
        }
        return asked;
    }

private:
    std::unique_ptr<Display, decltype(&XCloseDisplay)> display_;
};

// A page that counts its loads in the tab's session storage and shows the count in its title.
std::string countingPage(const std::string& name) {
    return "<html><head><script>const n = Number(sessionStorage.getItem('" + name +
           "') || 0) + 1; sessionStorage.setItem('" + name + "', n); document.title = '" + name +
           " ' + n;</script></head><body style='font:24px sans-serif'><h1>" + name + "</h1></body></html>";
}

}  // namespace

TEST(VornKavoApplication, EveryShortcutTheMenusShowDoesWhatItsItemDoes) {
    XTestKeyboard keyboard;
    TestPointer pointer;
    if (!keyboard.ok() || !pointer.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/one", countingPage("One"));
    server.addPage("/two", countingPage("Two"));
    server.addPage("/three", countingPage("Three"));
    const auto storeDirectory = temp.path() / "store";
    const auto one = fixtureService("Fixture One", server.url("/one"), 0);
    const auto two = fixtureService("Fixture Two", server.url("/two"), 1);
    writeStore(storeDirectory, {one, two});
    WindowManagerRequests windowManager;

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        const auto settings = [&vm] { return vm.settings().get(); };
        const auto selected = [&vm](const KavoServiceInstance& service) {
            return vm.selectedServiceID().get() == service.id;
        };
        const auto title = [&vm](const KavoServiceInstance& service) {
            const auto& states = vm.runtimeStates().get();
            const auto state = states.find(service.id);
            return state == states.end() || state->second.isLoading ? std::string() : state->second.pageTitle;
        };
        const auto zoom = [&vm] { return vm.selectedService() ? vm.selectedService()->zoomLevel : 0.0; };
        const auto findQuery = [&vm] { return vm.showFindBar().get() ? vm.findQuery().get() : "<closed>"; };
        // Types `chord` once a window of the application has the keyboard, then waits for `done`. The
        // display runs no window manager: when a sheet closes, nobody gives the main window the
        // keyboard back, so the test does.
        const auto keys = [&keyboard, window](std::string name, std::vector<KeySym> chord,
                                              std::function<bool()> done) -> std::pair<std::string, Script::Step> {
            return {std::move(name),
                    [&keyboard, window, chord = std::move(chord), done = std::move(done), typed = false]() mutable {
                        const auto toplevels = Gtk::Window::list_toplevels();
                        const bool anyActive =
                            std::ranges::any_of(toplevels, [](Gtk::Window* w) { return w->is_active(); });
                        const bool onlyMainShown = std::ranges::all_of(
                            toplevels, [window](Gtk::Window* w) { return w == window || !w->get_visible(); });
                        if (!typed && !anyActive && onlyMainShown) window->present();
                        if (!typed && anyActive) {
                            keyboard.press(chord);
                            typed = true;
                        }
                        return typed && done();
                    }};
        };
        const KeySym ctrl = XK_Control_L, shift = XK_Shift_L, alt = XK_Alt_L;
        return Script::Steps{
            {"the window is shown with the first page live",
             [&pointer, window, title, one] {
                 if (!window->get_mapped()) return false;
                 // Keys go to the window under the pointer when the focus falls back to the screen.
                 const auto frame = VornScreenPlacement::frame(*window);
                 if (frame) pointer.moveTo(frame->get_x() + frame->get_width() / 2, frame->get_y() + 200);
                 return title(one) == "One 1";
             }},
            // Services menu.
            keys("Ctrl+2 selects the second service", {ctrl, XK_2}, [=] { return selected(two); }),
            keys("Ctrl+1 selects the first service", {ctrl, XK_1}, [=] { return selected(one); }),
            keys("Ctrl+Alt+Down selects the next service", {ctrl, alt, XK_Down}, [=] { return selected(two); }),
            keys("Ctrl+Alt+Up selects the previous service", {ctrl, alt, XK_Up}, [=] { return selected(one); }),
            keys("Ctrl+R reloads the page", {ctrl, XK_r}, [=] { return title(one) == "One 2"; }),
            keys("Ctrl+Shift+R reloads it from the origin", {ctrl, shift, XK_r}, [=] { return title(one) == "One 3"; }),
            {"another page is opened in the view",
             [&pool, &server, title, one, started = false]() mutable {
                 if (!started) pool.loadURL(server.url("/three"), one.id);
                 started = true;
                 return title(one) == "Three 1";
             }},
            keys("Ctrl+[ goes back", {ctrl, XK_bracketleft},
                 [&vm, title, one] {
                     return title(one).rfind("One ", 0) == 0 && vm.selectedRuntimeState().canGoForward;
                 }),
            keys("Ctrl+] goes forward", {ctrl, XK_bracketright}, [=] { return title(one).rfind("Three ", 0) == 0; }),
            keys("Ctrl+Shift+C copies the page's link", {ctrl, shift, XK_c},
                 [&vm] { return vm.toast().get() && vm.toast().get()->symbolName == "link"; }),
            keys("Ctrl+Shift+D turns do-not-disturb on", {ctrl, shift, XK_d}, [=] { return settings().doNotDisturb; }),
            keys("Ctrl+Shift+D turns it off", {ctrl, shift, XK_d}, [=] { return !settings().doNotDisturb; }),
            keys("Ctrl+Shift+U shows the feed drawer", {ctrl, shift, XK_u},
                 [=] { return settings().showUnifiedFeedDrawer; }),
            keys("Ctrl+Shift+U hides it", {ctrl, shift, XK_u}, [=] { return !settings().showUnifiedFeedDrawer; }),
            keys("Ctrl+Shift+A shows the assistant", {ctrl, shift, XK_a},
                 [=] {
                     return settings().showUnifiedFeedDrawer && settings().rightPanelMode == KavoRightPanelMode::aiChat;
                 }),
            keys("Ctrl+Shift+A hides it", {ctrl, shift, XK_a}, [=] { return !settings().showUnifiedFeedDrawer; }),
            keys("Ctrl+K opens the quick switcher", {ctrl, XK_k}, [&vm] { return vm.showQuickSwitcher().get(); }),
            keys("Escape closes the quick switcher", {XK_Escape}, [&vm] { return !vm.showQuickSwitcher().get(); }),
            keys("Ctrl+N opens the catalog", {ctrl, XK_n}, [&vm] { return vm.showCatalogSheet().get(); }),
            keys("Escape closes the catalog", {XK_Escape}, [&vm] { return !vm.showCatalogSheet().get(); }),
            keys("Ctrl+, opens the settings", {ctrl, XK_comma}, [&vm] { return vm.showSettingsSheet().get(); }),
            keys("Escape closes the settings", {XK_Escape}, [&vm] { return !vm.showSettingsSheet().get(); }),
            // The Edit menu's commands are the focused field's own keys: no item of the menus takes them.
            keys("Ctrl+F opens the find bar", {ctrl, XK_f}, [=] { return findQuery().empty(); }),
            keys("typing searches", {XK_a, XK_b}, [=] { return findQuery() == "ab"; }),
            keys("Ctrl+A selects all", {ctrl, XK_a}, [=] { return findQuery() == "ab"; }),
            keys("Ctrl+X cuts it", {ctrl, XK_x}, [=] { return findQuery().empty(); }),
            keys("Ctrl+V pastes", {ctrl, XK_v}, [=] { return findQuery() == "ab"; }),
            keys("Ctrl+Z undoes", {ctrl, XK_z}, [=] { return findQuery().empty(); }),
            keys("Ctrl+Shift+Z redoes", {ctrl, shift, XK_z}, [=] { return findQuery() == "ab"; }),
            keys("Ctrl+A selects all again", {ctrl, XK_a}, [] { return true; }),
            keys("Ctrl+C copies", {ctrl, XK_c}, [] { return true; }),
            keys("Right leaves the selection", {XK_Right}, [] { return true; }),
            keys("and Ctrl+V pastes the copy", {ctrl, XK_v}, [=] { return findQuery() == "abab"; }),
            keys("Escape closes the find bar", {XK_Escape}, [=] { return findQuery() == "<closed>"; }),
            // View menu.
            keys("Ctrl++ zooms in", {ctrl, shift, XK_equal}, [=] { return zoom() > 1.05 && zoom() < 1.15; }),
            keys("Ctrl+= zooms in too", {ctrl, XK_equal}, [=] { return zoom() > 1.15 && zoom() < 1.25; }),
            keys("Ctrl+- zooms out", {ctrl, XK_minus}, [=] { return zoom() > 1.05 && zoom() < 1.15; }),
            keys("Ctrl+0 shows the actual size", {ctrl, XK_0}, [=] { return zoom() == 1.0; }),
            keys("Ctrl+Shift+\\ opens split view", {ctrl, shift, XK_backslash},
                 [&vm, two] { return vm.secondaryServiceID().get() == two.id; }),
            keys("Ctrl+Shift+\\ closes it", {ctrl, shift, XK_backslash},
                 [&vm] { return !vm.secondaryServiceID().get(); }),
            keys("Ctrl+\\ makes the sidebar compact", {ctrl, XK_backslash}, [=] { return settings().compactSidebar; }),
            keys("Ctrl+\\ makes it wide again", {ctrl, XK_backslash}, [=] { return !settings().compactSidebar; }),
            keys("Ctrl+Shift+S puts the other service to sleep", {ctrl, shift, XK_s},
                 [&vm, two] {
                     const auto& states = vm.runtimeStates().get();
                     const auto state = states.find(two.id);
                     return state != states.end() && state->second.lifecycle != KavoServiceLifecycle::awake;
                 }),
            // Window and application menus.
            keys("Ctrl+M asks to minimise the window", {ctrl, XK_m},
                 [&windowManager, window] {
                     return windowManager.minimiseAsked(gdk_x11_surface_get_xid(window->get_surface()->gobj()));
                 }),
            keys("Ctrl+W asks whether to keep running", {ctrl, XK_w}, [] { return shownDialog() != nullptr; }),
            keys("Escape cancels it", {XK_Escape}, [] { return !shownDialog(); }),
            keys("Ctrl+H hides the window", {ctrl, XK_h}, [window] { return !window->get_visible(); }),
            {"the window comes back",
             [&delegate, window] {
                 if (!window->get_visible()) delegate.applicationShouldHandleReopen();
                 return window->get_mapped();
             }},
            keys("Ctrl+Shift+L locks", {ctrl, shift, XK_l}, [&vm] { return vm.isPrivacyLocked().get(); }),
            keys("Ctrl+Q quits", {ctrl, XK_q}, [] { return false; }),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_FALSE(run.endedByScript) << "Ctrl+Q did not quit";
}
