// The tray item and its popover in the running application, and launch at login from the settings.

#include <gtest/gtest.h>

#include <gtkmm/switch.h>

#include <functional>
#include <memory>
#include <string>

#include "app/App/KavoMenuBarController.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/System/VornSuiteCLIBridge.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

// Drives the running application through scripted steps against a store in a temporary directory,
// and checks what the desktop, the window and the disk show afterwards. Each test writes its store
// first, then hands over a list of named steps. A step returns whether its condition holds yet, so
// one that acts and then waits keeps a flag in its closure to act a single time. Later steps build
// on the state left by earlier ones: a window has to be hidden before its return can mean
// anything.
TEST(VornKavoApplication, TheTrayShowsTheUnreadTotalOpensItsPopoverAndALeavingTrayBringsAHiddenWindowBack) {
    TrayDesktop desktop;
    TemporaryDirectory temp;
    FixtureServer server;
    // The count comes from the page title: "(3) Fixture Inbox" has to end up as "VornKavo 3" on
    // the item and "Fixture Mail: 3" in its tooltip.
    server.addPage("/inbox", "<html><head><title>(3) Fixture Inbox</title></head><body>inbox</body></html>");
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    // With this setting a close hides the window instead of ending the run, which the last two
    // steps depend on.
    settings.closeBehavior = KavoWindowCloseBehavior::hideToMenuBar;
    writeStore(storeDirectory, {fixtureService("Fixture Mail", server.url("/inbox"), 0)}, settings);

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        auto& controller = *delegate.menuBarController();
        // The name is looked up at each call because the steps are built before the tray item is
        // known to be shown. The cast is to a reference, so an item of another type throws instead
        // of giving null.
        auto busName = [&controller] { return dynamic_cast<KavoStatusNotifierItem&>(controller.trayItem()).busName(); };
        auto& popover = controller.popover();
        return Script::Steps{
            trayShown(delegate),
            {"the item shows the page's unread count",
             [&, busName] {
                 // The step holds its own copy of busName: the function that builds the list has
                 // returned by the time the steps run, and a reference to that local would dangle.
                 auto shown = desktop.host.itemProperties(busName());
                 return shown.string("Status") == "NeedsAttention" && shown.string("Title") == "VornKavo 3" &&
                        shown.tooltipTitle() == "VornKavo \u00B7 Fixture Mail: 3";
             }},
            {"a click on the item opens the popover",
             [&, busName, clicked = false]() mutable {
                 if (!clicked) desktop.host.callItem(busName(), "Activate", 0, 0);
                 clicked = true;
                 return popover.isShown() && containsLabel(popover.window(), "Fixture Mail");
             }},
            {"the popover has painted", afterFrames(popover.window(), 6)},
            screenshotStep(popover.window(), "vornkavo-tray-popover.png"),
            {"its Open button closes it and shows the window",
             [&popover, window, clicked = false]() mutable {
                 // The button may not be found on the first call. The flag is set only once a
                 // click has gone out, so a missing button means another try, and after the click
                 // the closed popover is not searched again.
                 auto* open = clicked ? nullptr : buttonNamed(popover.window(), "Open");
                 if (open) click(*open);
                 clicked = clicked || open;
                 return clicked && !popover.isShown() && window->get_visible();
             }},
            {"closing the window hides it",
             [window] {
                 window->close();
                 return !window->get_visible();
             }},
            {"the tray going away brings the window back",
             [&desktop, window, left = false]() mutable {
                 // Only the host leaves here; the settings still ask for a tray item. A window
                 // hidden with no tray left to open it from would be out of reach.
                 if (!left) desktop.host.unregisterHost();
                 left = true;
                 return window->get_visible();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// Settings another program changed, read back when it says so, switch what the settings switch as a change
// made in the window does: the taskbar entry, and the tray item, whose going brings a hidden window back.
TEST(VornKavoApplication, SettingsAnotherProgramChangesSwitchTheTaskbarEntryAndTheTrayItem) {
    TrayDesktop desktop;
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.closeBehavior = KavoWindowCloseBehavior::hideToMenuBar;
    // A fatal failure inside a helper returns from the helper alone, so this wrapper is what stops
    // the test before it runs on a half-written store.
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, settings));
    // As the command-line program does: the store's file first, then the word on the session bus.
    const auto changeOnDisk = [storeDirectory](const std::function<void(KavoSettings&)>& edit) {
        KavoPersistenceStore other(storeDirectory);
        // Loading before the edit keeps the other settings, so the hide-on-close behavior written
        // above survives both changes.
        auto theirs = other.loadSettings();
        edit(theirs);
        other.saveSettings(theirs);
        // The flush has to come before the announcement, or the application could read the old
        // file back and see no change.
        EXPECT_TRUE(other.flush());
        VornSuiteCLIBridge::postDataChanged(VornSuiteApp::vornKavo);
    };

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& windows = *delegate.windowController();
        auto* window = windows.window();
        auto& tray = *delegate.menuBarController();
        // Shared ownership keeps the string alive after the function building the steps returns,
        // and lets later calls of a step read what its first call stored.
        auto itemName = std::make_shared<std::string>();
        return Script::Steps{
            faviconSearchesEnded(),
            trayShown(delegate),
            {"another program hides the taskbar entry",
             [&changeOnDisk, &windows, changed = false]() mutable {
                 if (!changed) changeOnDisk([](KavoSettings& s) { s.hideDockIcon = true; });
                 changed = true;
                 return windows.taskbarEntryHidden();
             }},
            {"closing the window hides it",
             [window] {
                 window->close();
                 return !window->get_visible();
             }},
            {"another program hides the tray item, and the window comes back with its taskbar entry",
             [&desktop, &changeOnDisk, &windows, &tray, window, itemName, changed = false]() mutable {
                 if (!changed) {
                     *itemName = dynamic_cast<KavoStatusNotifierItem&>(tray.trayItem()).busName();
                     changeOnDisk([](KavoSettings& s) { s.showMenuBarIcon = false; });
                 }
                 changed = true;
                 // The earlier edit left hideDockIcon true and this one does not reset it, so the
                 // entry has to return because the tray item went, not because the setting
                 // changed.
                 return !desktop.host.itemIsRegistered(*itemName) && window->get_visible() &&
                        !windows.taskbarEntryHidden();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

namespace {

// The settings sheet's launch-at-login switch in the running application, once it has opened.
std::pair<std::string, Script::Step> launchAtLoginSwitch(VornKavoAppDelegate& delegate, Gtk::Switch*& found) {
    // The caller's pointer is filled by reference, for use in the steps that follow; the caller's
    // variable must outlive the run.
    return {"the settings sheet shows the launch-at-login switch", [&delegate, &found, asked = false]() mutable {
                auto& vm = delegate.viewModel();
                if (!asked) vm.windowPanels().overlays.showSettings();
                asked = true;
                auto* root = dynamic_cast<KavoMainView*>(delegate.windowController()->window()->get_child());
                auto* sheet = root ? root->settingsSheet() : nullptr;
                // A sheet that exists but is not yet mapped counts as not open. Every call assigns
                // the pointer, so it is null until the switch is really there.
                found = sheet && sheet->get_mapped()
                            ? controlNamed<Gtk::Switch>(*sheet, "Launch VornKavo automatically at login")
                            : nullptr;
                return found != nullptr;
            }};
}

}  // namespace

TEST(VornKavoApplication, TheSettingsLaunchAtLoginSwitchWritesTheAutostartEntryAndSurvivesARestart) {
    TemporaryDirectory temp;
    // Points the configuration directory into the temporary one, so the autostart entry is not
    // written to the user's own. It stays in force for both runs, which must look in the same
    // place.
    ScopedEnvironment config("XDG_CONFIG_HOME", (temp.path() / "config").string());
    const auto entry = temp.path() / "config" / "autostart" / "com.quillmere.vornkavo.desktop";
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));

    Gtk::Switch* launchSwitch = nullptr;
    auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return Script::Steps{
            launchAtLoginSwitch(delegate, launchSwitch),
            {"switching it on writes the entry without a warning",
             [&vm, &launchSwitch, entry] {
                 // Holds on the first call only, as the next line turns the switch on. It shows
                 // that the entry found below was not there through an earlier "on" state.
                 EXPECT_FALSE(launchSwitch->get_active());
                 launchSwitch->set_active(true);
                 EXPECT_FALSE(vm.presentation().toast().get().has_value());
                 // Both sides are checked: the state the settings hold and the file on disk.
                 return vm.settingsEditing().state.launchAtLogin.get() && std::filesystem::exists(entry);
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");

    // A second application on the same store and configuration directory stands for the restart.
    // launchSwitch still points at the first run's widget until the opening step overwrites it, so
    // that step must stay first.
    run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return Script::Steps{
            launchAtLoginSwitch(delegate, launchSwitch),
            {"it is still on after the restart", [&launchSwitch] { return launchSwitch->get_active(); }},
            {"switching it off removes the entry",
             [&vm, &launchSwitch, entry] {
                 launchSwitch->set_active(false);
                 return !vm.settingsEditing().state.launchAtLogin.get() && !std::filesystem::exists(entry);
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
