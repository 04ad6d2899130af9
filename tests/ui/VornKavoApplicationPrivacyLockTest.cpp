// The privacy lock of the running application, typed at on the test display's keyboard and checked by PAM
// stacks of the test's own.

#include <gtest/gtest.h>

#include <adwaita.h>

#include <gtkmm/popover.h>
#include <gtkmm/settings.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoPrivacyLockView.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "kit/UI/VornFeedbackSheetWindow.hpp"
#include "kit/Utilities/ScopedConnection.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/KeyPressSteps.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WindowManagerRequests.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

// The owner locks the window and presses Enter at once, types, gets the password wrong, then right; after a
// new lock, Enter at once is answered again.
TEST(VornKavoApplication, TheLockTellsWhyEachAttemptFailedUntilTheOwnerTypesAgain) {
    XTestKeyboard keyboard;
    TestPointer pointer;
    if (!keyboard.ok() || !pointer.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, {}));
    PamWrapperStack pam;
    pam.acceptOwnerPassword("vornkavo", "right horse");
    const auto checkedByTheTestsStacks = pam.useInNewPrograms();
    std::vector<graphene_rect_t> cardPlaces;

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        const auto screen = [window] { return dynamic_cast<KavoMainView&>(*window->get_child()).privacyLockScreen(); };
        // Locked, with the keyboard in the password field.
        const auto locked = [&vm, screen, window] {
            auto* focus = window->get_focus();
            return vm.presentation().isPrivacyLocked().get() && screen() && focus &&
                   focus->is_ancestor(screen()->passwordField());
        };
        // What the screen says under the field, as drawn.
        const auto told = [screen]() -> std::string {
            const auto* problem = screen() ? screen()->shownProblem() : nullptr;
            return problem ? problem->get_text().raw() : "";
        };
        // Notes where the card is in the window once the change before has been laid out and drawn.
        const auto noteCardPlace = [&cardPlaces, screen, window]() -> std::pair<std::string, Script::Step> {
            return {"the card is drawn", [&cardPlaces, screen, window, frames = afterFrames(*window, 3)] {
                        if (!frames()) return false;
                        auto* card = findWidget<Gtk::Widget>(*screen(), "kavo-privacy-lock-card");
                        graphene_rect_t place;
                        if (!card || !gtk_widget_compute_bounds(card->gobj(), GTK_WIDGET(window->gobj()), &place))
                            return false;
                        cardPlaces.push_back(place);
                        return true;
                    }};
        };
        const KeyPressSteps keys(keyboard, *window);
        const KeySym ctrl = XK_Control_L, shift = XK_Shift_L;
        const std::vector<std::vector<KeySym>> rightHorse{{XK_r}, {XK_i}, {XK_g}, {XK_h}, {XK_t}, {XK_space},
                                                          {XK_h}, {XK_o}, {XK_r}, {XK_s}, {XK_e}, {XK_Return}};
        return Script::Steps{
            {"the window is shown", [&pointer, window] { return pointerOverShownWindow(pointer, *window); }},
            keys("Ctrl+Shift+L locks", {{ctrl, shift, XK_l}}, locked),
            noteCardPlace(),
            keys("Enter at once asks for the password", {{XK_Return}},
                 [told] { return told() == "Type your login password"; }),
            noteCardPlace(),
            screenshotStep(*window, "vornkavo-privacy-lock-nothing-typed.png"),
            keys("typing takes the old answer away", {{XK_x}}, [told] { return told().empty(); }),
            noteCardPlace(),
            keys("a wrong password is told", {{XK_Return}}, [told] { return told() == "Wrong password"; }),
            noteCardPlace(),
            keys("the right one lifts the lock", rightHorse,
                 [&vm] { return !vm.presentation().isPrivacyLocked().get(); }),
            keys("Ctrl+Shift+L locks again", {{ctrl, shift, XK_l}},
                 [locked, told] { return locked() && told().empty(); }),
            keys("Enter at once is answered again", {{XK_Return}},
                 [told] { return told() == "Type your login password"; }),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    // The card keeps its place and size as the answers come and go.
    ASSERT_EQ(cardPlaces.size(), 4u);
    for (const auto& place : cardPlaces) {
        EXPECT_FLOAT_EQ(place.origin.x, cardPlaces[0].origin.x);
        EXPECT_FLOAT_EQ(place.origin.y, cardPlaces[0].origin.y);
        EXPECT_FLOAT_EQ(place.size.height, cardPlaces[0].size.height);
    }
}

namespace {

// The windows of the application on screen.
std::vector<Gtk::Window*> shownWindows() {
    std::vector<Gtk::Window*> shown;
    for (auto* toplevel : Gtk::Window::list_toplevels())
        if (toplevel->get_mapped()) shown.push_back(toplevel);
    return shown;
}

// Whether a popover of `root` is on screen: a menu, the wallet.
bool popoverShown(Gtk::Widget& root) {
    if (auto* popover = dynamic_cast<Gtk::Popover*>(&root); popover && popover->get_mapped()) return true;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (popoverShown(*child)) return true;
    return false;
}

// The label of the item at `index` of `menu`, and its action.
std::pair<std::string, std::string> itemAt(const Glib::RefPtr<Gio::MenuModel>& menu, int index) {
    gchar* label = nullptr;
    gchar* action = nullptr;
    g_menu_model_get_item_attribute(menu->gobj(), index, G_MENU_ATTRIBUTE_LABEL, "s", &label);
    g_menu_model_get_item_attribute(menu->gobj(), index, G_MENU_ATTRIBUTE_ACTION, "s", &action);
    std::pair<std::string, std::string> item{label ? label : "", action ? action : ""};
    g_free(label);
    g_free(action);
    return item;
}

// The actions of the items of `menu` and its sections, less those that hide the window or quit; a submenu (the
// language's) is left out, its choice being free under the lock.
void choosableActions(const Glib::RefPtr<Gio::MenuModel>& menu, std::vector<std::string>& out) {
    for (int i = 0; i < menu->get_n_items(); ++i) {
        if (auto section = menu->get_item_link(i, Gio::MenuModel::Link::SECTION)) choosableActions(section, out);
        const auto [title, action] = itemAt(menu, i);
        if (!action.empty() && !title.starts_with("Hide ") && !title.starts_with("Quit ")) out.push_back(action);
    }
}

// The actions a user can choose in every menu of the main menu but Edit and Window.
std::vector<std::string> choosableActionsOfMainMenu(const Glib::RefPtr<Gio::MenuModel>& mainMenu) {
    std::vector<std::string> actions;
    for (int i = 0; i < mainMenu->get_n_items(); ++i)
        if (const auto title = itemAt(mainMenu, i).first; title != "Edit" && title != "Window")
            if (auto menu = mainMenu->get_item_link(i, Gio::MenuModel::Link::SUBMENU)) choosableActions(menu, actions);
    return actions;
}

}  // namespace

// While the lock is engaged nothing opens over it, whether asked by the settings' key, by any item of the main
// menu or by a vornkavo link from the command line; what was open when a link engaged the lock closed with it.
// Once unlocked, the same key opens the settings.
TEST(VornKavoApplication, NothingOpensOverTheLockAndTheSettingsKeyOpensTheSettingsOnceUnlocked) {
    XTestKeyboard keyboard;
    TestPointer pointer;
    if (!keyboard.ok() || !pointer.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    const auto mail = fixtureService("Fixture Mail", "http://127.0.0.1:9/inbox", 0);
    const auto chat = fixtureService("Fixture Chat", "http://127.0.0.1:9/chat", 1);
    writeStore(storeDirectory, {mail, chat});
    PamWrapperStack pam;
    pam.acceptOwnerPassword("vornkavo", "right horse");
    const auto checkedByTheTestsStacks = pam.useInNewPrograms();
    const auto options = optionsOn(storeDirectory);
    auto lockLink = std::make_shared<std::optional<int>>();
    auto addLink = std::make_shared<std::optional<int>>();
    auto quietLink = std::make_shared<std::optional<int>>();
    std::size_t actionsChosen = 0;

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& main = dynamic_cast<KavoMainView&>(*window->get_child());
        auto& presentation = vm.presentation();
        const auto settingsShown = [&main] { return main.settingsSheet() && main.settingsSheet()->get_mapped(); };
        const auto composerShown = [&delegate] {
            return delegate.feedbackComposer() && delegate.feedbackComposer()->get_mapped();
        };
        // Locked, with the keyboard in the password field, and nothing else of the application on screen.
        const auto lockedAlone = [&vm, &main, window] {
            auto* focus = window->get_focus();
            return vm.presentation().isPrivacyLocked().get() && main.privacyLockScreen() &&
                   main.privacyLockScreen()->get_mapped() && focus &&
                   focus->is_ancestor(main.privacyLockScreen()->passwordField()) &&
                   shownWindows() == std::vector<Gtk::Window*>{window};
        };
        const KeyPressSteps keys(keyboard, *window);
        // Opens `link` as a second start of the program does, and waits for `done` once that start has ended.
        const auto link = [&options](std::string name, const char* address, std::shared_ptr<std::optional<int>> ended,
                                     std::function<bool()> done) -> std::pair<std::string, Script::Step> {
            return {std::move(name), [&options, address, ended, done = std::move(done), started = false]() mutable {
                        if (!std::exchange(started, true)) launchAgain(options.applicationID, ended, address);
                        return ended->has_value() && done();
                    }};
        };
        // What the window shows behind the lock, to be found as it was.
        struct Behind {
            std::optional<VornUUID> selected;
            KavoSettings settings;
            bool operator==(const Behind&) const = default;
        };
        const auto behind = [&vm] {
            return Behind{vm.serviceListing().selection.selectedServiceID.get(),
                          vm.settingsEditing().state.settings.get()};
        };
        auto before = std::make_shared<Behind>();
        const KeySym ctrl = XK_Control_L;
        return Script::Steps{
            {"the window is shown", [&pointer, window] { return pointerOverShownWindow(pointer, *window); }},
            keys("Ctrl+, opens the settings", {{ctrl, XK_comma}}, settingsShown),
            {"the feedback composer is opened from the main menu",
             [window, composerShown, chosen = false]() mutable {
                 if (!chosen) chosen = chooseFromMainMenu(*window, "Send Feedback & Ideas…");
                 return chosen && composerShown();
             }},
            {"the main menu is open",
             [&main] {
                 main.header().mainMenuButton().popup();
                 return popoverShown(main.header());
             }},
            link("vornkavo://lock engages the lock and closes all three", "vornkavo://lock", lockLink,
                 [&main, lockedAlone, settingsShown, composerShown] {
                     return lockedAlone() && !settingsShown() && !composerShown() && !main.settingsSheet() &&
                            !popoverShown(main);
                 }),
            {"the lock is drawn", afterFrames(*window, 3)},
            {"what is behind the lock is noted",
             [&vm, behind, before] {
                 *before = behind();
                 return true;
             }},
            // The letter typed after the key is in the field once the key before it has been handled.
            keys("Ctrl+, is pressed, then a letter", {{ctrl, XK_comma}, {XK_x}},
                 [&main] { return main.privacyLockScreen()->passwordField().get_text() == "x"; }),
            {"every item of the main menu is chosen",
             [&main, &actionsChosen, window] {
                 auto application = window->get_application();
                 for (const auto& action : choosableActionsOfMainMenu(main.header().mainMenu())) {
                     // As the menu and the keys choose them: the application's actions.
                     const auto name = action.substr(action.find('.') + 1);
                     if (!application->lookup_action(name)) continue;
                     application->activate_action(name);
                     ++actionsChosen;
                 }
                 return true;
             }},
            link("vornkavo://add is opened", "vornkavo://add", addLink, [] { return true; }),
            // Links reach the program in the order they were opened: once this one has acted, so has the one before.
            {"then vornkavo://dnd turns do-not-disturb over",
             [&vm, &options, quietLink, started = false, before = false]() mutable {
                 const auto doNotDisturb = [&vm] { return vm.settingsEditing().state.settings.get().doNotDisturb; };
                 if (!std::exchange(started, true)) {
                     before = doNotDisturb();
                     launchAgain(options.applicationID, quietLink, "vornkavo://dnd");
                 }
                 return quietLink->has_value() && doNotDisturb() != before;
             }},
            {"a frame is drawn", afterFrames(*window, 2)},
            screenshotStep(*window, "vornkavo-privacy-lock-after-requests.png"),
            {"the lock screen is as it was, with nothing open over it or changed behind it",
             [&presentation, &delegate, lockedAlone, behind, before] {
                 EXPECT_TRUE(lockedAlone());
                 EXPECT_FALSE(presentation.showSettingsSheet().get());
                 EXPECT_FALSE(presentation.showCatalogSheet().get());
                 EXPECT_FALSE(presentation.editingService().get());
                 EXPECT_FALSE(presentation.showQuickSwitcher().get());
                 EXPECT_FALSE(delegate.viewModel().pageCommands().showFindBar().get());
                 auto now = behind();
                 // Only what the lock leaves to the user changed: do-not-disturb, from the menu and the link.
                 now.settings.doNotDisturb = before->settings.doNotDisturb;
                 EXPECT_TRUE(now == *before);
                 return true;
             }},
            {"the owner unlocks",
             [&vm, started = false]() mutable {
                 if (!std::exchange(started, true))
                     vm.privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right horse"));
                 return !vm.presentation().isPrivacyLocked().get();
             }},
            keys("Ctrl+, opens the settings once unlocked", {{ctrl, XK_comma}}, settingsShown),
            {"the settings are drawn",
             [&main, frames = std::function<bool()>()]() mutable {
                 if (!frames) frames = afterFrames(*main.settingsSheet(), 2);
                 return frames() &&
                        tryWriteScreenshot(*main.settingsSheet(),
                                           artefactsDirectory() / "vornkavo-privacy-lock-settings-once-unlocked.png");
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_GE(actionsChosen, 20u) << "the menu's items were chosen";
    EXPECT_EQ(addLink->value_or(-1), 0);
}

// A page's dialog asked for under the lock waits, hidden, with the page waiting for its answer; it shows once the
// owner unlocks, leaves the screen again with the next lock and comes back with the next unlock.
TEST(VornKavoApplication, APagesDialogWaitsHiddenUnderTheLockAndShowsOnceUnlocked) {
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/chat", "<html><head><title>Chat</title></head><body>Chat</body></html>");
    const auto chat = fixtureService("Fixture Chat", server.url("/chat"), 0);
    const auto storeDirectory = temp.path() / "store";
    writeStore(storeDirectory, {chat});
    PamWrapperStack pam;
    pam.acceptOwnerPassword("vornkavo", "right horse");
    const auto checkedByTheTestsStacks = pam.useInNewPrograms();

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        auto& main = dynamic_cast<KavoMainView&>(*window->get_child());
        const auto title = [&vm, id = chat.id] {
            const auto& states = vm.serviceListing().runtime.runtimeStates.get();
            const auto state = states.find(id);
            return state == states.end() || state->second.isLoading ? std::string() : state->second.pageTitle;
        };
        // The page's dialog, shown or not.
        const auto dialog = [] {
            for (auto* toplevel : Gtk::Window::list_toplevels())
                if (ADW_IS_MESSAGE_DIALOG(toplevel->gobj())) return toplevel;
            return static_cast<Gtk::Window*>(nullptr);
        };
        const auto lockedAlone = [&vm, &main, window] {
            return vm.presentation().isPrivacyLocked().get() && main.privacyLockScreen() &&
                   main.privacyLockScreen()->get_mapped() && shownWindows() == std::vector<Gtk::Window*>{window};
        };
        const auto lock = [&vm, lockedAlone]() -> std::pair<std::string, Script::Step> {
            return {"the owner locks", [&vm, lockedAlone] {
                        vm.windowPanels().actions.lockPrivacy();
                        return lockedAlone();
                    }};
        };
        const auto unlockShowsTheDialog = [&vm, dialog]() -> std::pair<std::string, Script::Step> {
            return {"the owner unlocks and the dialog shows", [&vm, dialog, started = false]() mutable {
                        if (!std::exchange(started, true))
                            vm.privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right horse"));
                        return !vm.presentation().isPrivacyLocked().get() && dialog() && dialog()->get_mapped();
                    }};
        };
        return Script::Steps{
            {"the page is live", [title] { return title() == "Chat"; }},
            lock(),
            {"the page asks for a dialog",
             [&pool, dialog, id = chat.id, asked = false]() mutable {
                 if (!std::exchange(asked, true))
                     pool.evaluateJavaScriptString(
                         "setTimeout(() => { alert('Standup in five'); document.title = 'Answered'; }); 'asked'", id,
                         "", 5, [](auto) {});
                 return dialog() != nullptr;
             }},
            {"it waits, hidden, while the lock is drawn", afterFrames(*window, 3)},
            {"nothing is over the lock", [dialog, lockedAlone] { return !dialog()->get_visible() && lockedAlone(); }},
            unlockShowsTheDialog(),
            lock(),
            {"the dialog has left the screen", [dialog] { return !dialog()->get_visible(); }},
            unlockShowsTheDialog(),
            {"its OK is pressed and the page goes on",
             [dialog, title, answered = false]() mutable {
                 if (!answered) {
                     auto* ok = findWidget<Gtk::Button>(*dialog());
                     answered = ok && ok->activate();
                 }
                 return answered && title() == "Answered" && !dialog();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

namespace {

// The shown labels of `root`.
void shownLabels(Gtk::Widget& root, std::vector<Gtk::Label*>& out) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_mapped() && !label->get_text().empty())
        out.push_back(label);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling()) shownLabels(*child, out);
}

}  // namespace

// The lock covers the header, and with it the window's own buttons, which a desktop that leaves them to the
// window has no others of. Clicked where they are shown, minimise and maximise ask the window manager and
// close does what the close setting says, while the workspace stays beneath the lock.
TEST(VornKavoApplication, UnderTheLockTheWindowsOwnButtonsWorkWhileTheWorkspaceStaysHidden) {
    TestPointer pointer;
    WindowManagerRequests windowManager;
    if (!pointer.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.closeBehavior = KavoWindowCloseBehavior::quit;
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, settings));

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& main = dynamic_cast<KavoMainView&>(*window->get_child());
        const auto locked = [&vm, &main] {
            return vm.presentation().isPrivacyLocked().get() && main.privacyLockScreen() &&
                   main.privacyLockScreen()->get_mapped();
        };
        // Where the window's button of GTK's `name` ("minimize", "maximize" or "close") is shown unlocked, in the
        // header; a click there lands on whatever is drawn on top.
        const auto buttonPlace = [&main](std::string name) -> TestPointer::Find {
            return [&main, name] { return findWidget<Gtk::Button>(main.header(), name); };
        };
        return Script::Steps{
            faviconSearchesEnded(),
            {"the owner locks",
             [&vm, &windowManager, locked] {
                 // Started without a tray, the window asked to be minimised before it was first presented.
                 windowManager.forget();
                 vm.windowPanels().actions.lockPrivacy();
                 return locked();
             }},
            {"the lock is drawn", afterFrames(*window, 3)},
            screenshotStep(*window, "vornkavo-privacy-lock-window-buttons.png"),
            {"every text of the header and the rail lies beneath the lock",
             [&main, window] {
                 std::vector<Gtk::Label*> texts;
                 shownLabels(main.header(), texts);
                 shownLabels(main.rail(), texts);
                 EXPECT_GE(texts.size(), 2u) << "the brand and the service's name at least";
                 for (auto* text : texts) {
                     graphene_point_t middle;
                     const auto local = GRAPHENE_POINT_INIT(text->get_width() / 2.0f, text->get_height() / 2.0f);
                     if (!gtk_widget_compute_point(GTK_WIDGET(text->gobj()), GTK_WIDGET(window->gobj()), &local,
                                                   &middle))
                         return false;
                     // What is drawn on top there, whether or not it takes input.
                     auto* top =
                         window->pick(middle.x, middle.y, Gtk::PickFlags::INSENSITIVE | Gtk::PickFlags::NON_TARGETABLE);
                     auto* screen = main.privacyLockScreen();
                     EXPECT_TRUE(top && (top == screen || top->is_ancestor(*screen))) << text->get_text();
                 }
                 return true;
             }},
            {"minimise asks the window manager",
             pointer.clickThen(buttonPlace("minimize"),
                               [&windowManager, window] { return windowManager.minimiseAsked(*window); })},
            {"maximise asks the window manager",
             pointer.clickThen(buttonPlace("maximize"),
                               [&windowManager, window] { return windowManager.maximiseAsked(*window); })},
            {"the window is still locked", locked},
            {"close is clicked", pointer.clickThen(buttonPlace("close"), [] { return true; })},
            {"the application quits, as the close setting says", [] { return false; }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_FALSE(run.endedByScript) << "the lock screen's close button quits the application";
}

namespace {

// A page that draws at every refresh of the display, counts in its title and notifies on every count.
const std::string busyPage = R"(<html><head><title>Busy</title><style>
body { margin: 0; background: #203040; }
#turning { margin: 80px; width: 240px; height: 240px; background: #e0a020; animation: turn 1s linear infinite; }
@keyframes turn { to { transform: rotate(360deg); } }
</style></head><body><div id="turning"></div><script>
let count = 0;
setInterval(() => {
  count = count % 9 + 1;
  document.title = "(" + count + ") Busy";
  new Notification("Busy", { body: "message " + count });
}, 300);
</script></body></html>)";

// Every pixel of a drawing, to tell two apart.
std::vector<std::uint32_t> allOf(const WidgetPixels& pixels) {
    return pixels.of(GRAPHENE_RECT_INIT(0, 0, static_cast<float>(pixels.width()), static_cast<float>(pixels.height())));
}

}  // namespace

// Under the lock the workspace is drawn once: a page animating beneath it draws no frame of the window, while
// its counts and notifications still arrive; lifted, the lock shows the page drawing again.
TEST(VornKavoApplication, UnderTheLockAnAnimatingPageDrawsNoFramesWhileItsCountsStillArrive) {
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/busy", busyPage);
    auto busy = fixtureService("Busy Chat", server.url("/busy"), 0);
    busy.keepAwake = true;
    const auto storeDirectory = temp.path() / "store";
    writeStore(storeDirectory, {busy});
    PamWrapperStack pam;
    pam.acceptOwnerPassword("vornkavo", "right horse");
    const auto checkedByTheTestsStacks = pam.useInNewPrograms();
    int paintsWhileLocked = -1;
    int countsWhileLocked = 0;
    std::size_t notificationsWhileLocked = 0;

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        const auto page = [&pool, id = busy.id] { return GTK_WIDGET(pool.existingWebView(id)); };
        const auto locked = [&vm] { return vm.presentation().isPrivacyLocked().get(); };
        const auto unread = [&vm, id = busy.id] {
            return vm.serviceListing().runtime.runtimeStates.get().at(id).unreadCount;
        };
        const auto notifications = [&vm] { return vm.notificationFeed().state.notificationFeed.get().size(); };
        // Paints of the window, and the frame time of the latest.
        struct Paints {
            int count = 0;
            gint64 lastFrameTime = 0;
            ScopedConnection connection;
        };
        auto paints = std::make_shared<Paints>();
        auto lockedAt = std::make_shared<gint64>(0);
        auto drawingBeforeUnlock = std::make_shared<std::vector<std::uint32_t>>();
        return Script::Steps{
            {"the page animates on the stage", afterDrawingShows(*window, page)},
            {"the caret holds still",
             [window] {
                 // The password field's caret would otherwise draw frames of its own for its first seconds.
                 Gtk::Settings::get_for_display(window->get_display())->property_gtk_cursor_blink() = false;
                 return true;
             }},
            {"the owner locks",
             [&vm, window, locked, paints, lockedAt] {
                 auto clock = window->get_frame_clock();
                 // The slot counts by address: holding the record, it would keep it alive through its own connection.
                 paints->connection = clock->signal_paint().connect([counted = paints.get(), clock = clock.get()] {
                     ++counted->count;
                     counted->lastFrameTime = clock->get_frame_time();
                 });
                 *lockedAt = clock->get_frame_time();
                 vm.windowPanels().actions.lockPrivacy();
                 return locked();
             }},
            {"the blur has eased in and the lock is drawn",
             [window, paints, lockedAt] {
                 // Frames are asked for until one is drawn well after the blur's 0.18 s; from then on the lock
                 // looks as it stays.
                 static constexpr gint64 settled = 500'000;
                 if (paints->lastFrameTime < *lockedAt + settled) {
                     window->queue_draw();
                     return false;
                 }
                 return true;
             }},
            {"two frames after that", afterFrames(*window, 2)},
            screenshotStep(*window, "vornkavo-privacy-lock-over-a-page.png"),
            {"the page keeps counting and notifying under the lock",
             [&, unread, notifications, paints, started = false, paintsBefore = 0, lastCount = std::int64_t(0),
              notificationsBefore = std::size_t(0)]() mutable {
                 if (!std::exchange(started, true)) {
                     paintsBefore = paints->count;
                     lastCount = unread();
                     notificationsBefore = notifications();
                 }
                 if (unread() != lastCount) {
                     lastCount = unread();
                     ++countsWhileLocked;
                 }
                 notificationsWhileLocked = notifications() - notificationsBefore;
                 paintsWhileLocked = paints->count - paintsBefore;
                 return countsWhileLocked >= 6;
             }},
            {"the owner unlocks",
             [&vm, locked, page, drawingBeforeUnlock, started = false]() mutable {
                 if (!std::exchange(started, true)) {
                     *drawingBeforeUnlock = allOf(WidgetPixels(*Glib::wrap(page())));
                     vm.privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right horse"));
                 }
                 return !locked();
             }},
            {"the page is drawn anew", afterAPaintShows(*window, page,
                                                        [drawingBeforeUnlock](const WidgetPixels& pixels) {
                                                            return allOf(pixels) != *drawingBeforeUnlock;
                                                        })},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_GE(notificationsWhileLocked, 3u);
    // The first change beneath may still reach the window once; the page's frames do not.
    EXPECT_LE(paintsWhileLocked, 1) << "over " << countsWhileLocked << " counts";
}
