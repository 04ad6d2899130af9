// Closing the window, keeping the application in the background and bringing it back: the close
// setting with and without a tray, a second launch, the hot key, and what still answers meanwhile.

#include <gtest/gtest.h>

#include <adwaita.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/App/KavoMenuBarController.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "core/Services/KavoControlAPIClient.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The colour most of `widget` is drawn in, as cairo's 32-bit ARGB word.
std::uint32_t mostDrawnColour(Gtk::Widget& widget) {
    const WidgetPixels pixels(widget);
    std::map<std::uint32_t, int> counts;
    // Each pixel is counted under its full 32-bit word, so two shades that differ in one bit are
    // two colours. The result is exact and can be compared with argb() without a tolerance.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) ++counts[pixels.at(x, y)];
    // The map is ordered by colour, so of two colours drawn equally often the lower word wins. The
    // widget needs at least one pixel, because an empty map has no entry to return; the caller
    // below waits until the dialog has a width.
    return std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })->first;
}

// The shown labels of `root` that are no button's.
void textLabels(Gtk::Widget& root, std::vector<Gtk::Label*>& out) {
    // Returning here skips the whole subtree, so the label inside a button is not collected
    // either. Button text may have a colour of its own and would fail the check for the window's
    // text colour.
    if (GTK_IS_BUTTON(root.gobj())) return;
    // An unmapped or empty label draws nothing, so looking for light pixels in its area would tell
    // nothing about its text.
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_mapped() && !label->get_text().empty())
        out.push_back(label);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling()) textLabels(*child, out);
}

// Whether the lightest pixel of `area` in `pixels` is nearly white in every channel.
bool drawsLightInk(const WidgetPixels& pixels, const graphene_rect_t& area) {
    // One pixel is enough, since thin letters are mostly blended with the ground. All three
    // channels must reach 0xD0 in the same pixel: 0xFFE0E0E0 counts, while 0xFFFFFF80 does not
    // because its blue is only 0x80.
    for (const std::uint32_t pixel : pixels.of(area))
        if (((pixel >> 16) & 0xFF) >= 0xD0 && ((pixel >> 8) & 0xFF) >= 0xD0 && (pixel & 0xFF) >= 0xD0) return true;
    return false;
}

// Builds the word in the layout that WidgetPixels yields, with alpha fixed at 0xFF. The colour's
// own opacity is not read, so this holds only for colours drawn opaque.
std::uint32_t argb(const VornColor& opaque) {
    // Rounds to the nearest step instead of cutting off: 0.5 * 255 is 127.5 and gives 128, or
    // 0x80. The channel must lie between 0 and 1, or its bits would run into the neighbouring
    // channel.
    const auto channel = [](double value) { return static_cast<std::uint32_t>(std::lround(value * 255)); };
    return 0xFF000000u | channel(opaque.red) << 16 | channel(opaque.green) << 8 | channel(opaque.blue);
}

// One close setting and the outcome expected of it. For `ask`, the outcome is the one that follows
// the answer "keep".
struct CloseCase {
    KavoWindowCloseBehavior behavior;
    bool quits;
};

// Closes the window of a fresh application with the close behaviour of each case; `tray` says
// whether the test's desktop shows tray items. Asking comes up because the selected service is
// awake; the test keeps it in the background.
void expectClosing(std::initializer_list<CloseCase> cases, bool tray) {
    // Each case has its own directory and its own run, so neither settings nor windows carry over
    // from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behavior));
        TemporaryDirectory temp;
        const auto storeDirectory = temp.path() / "store";
        KavoSettings settings;
        settings.closeBehavior = c.behavior;
        // A fatal failure here returns from the whole function, so the remaining cases are not run
        // either.
        ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, settings));

        const auto run = runScripted(optionsOn(storeDirectory), [&c, tray](VornKavoAppDelegate& delegate) {
            auto* window = delegate.windowController()->window();
            // The steps run in this order, and one that returns false is tried again. They are
            // collected in a variable because the tray, the question and the final outcome each
            // add different steps.
            Script::Steps steps{
                faviconSearchesEnded(),
                {"the window is shown", [window] { return window->get_visible(); }},
            };
            if (tray) steps.push_back(trayShown(delegate));
            // Closing must wait for this, because what a close does depends on whether a tray can
            // bring the window back. Comparing with `tray` makes the same step serve both
            // desktops.
            steps.emplace_back("the tray knows whether a tray host runs",
                               [&delegate, tray] { return delegate.menuBarController()->hostAvailable.get() == tray; });
            // Returns true at once, so the window is closed exactly once; what came of it is left
            // to the steps that follow.
            steps.emplace_back("the window is closed", [window] {
                window->close();
                return true;
            });
            if (c.behavior == KavoWindowCloseBehavior::ask) {
                steps.emplace_back("the question is drawn on the window's ground", [] {
                    auto* dialog = shownDialog();
                    // The dialog can exist before it has a size. Until it has a width and its
                    // picture can be written, the step returns false and is tried again, so no
                    // colour is read from an unfinished dialog.
                    if (!dialog || dialog->get_width() <= 0 ||
                        !tryWriteScreenshot(*dialog, artefactsDirectory() / "vornkavo-close-question.png"))
                        return false;
                    const auto ground = groundStops(VornProductPalette::deepCyan).middle;
                    EXPECT_EQ(mostDrawnColour(*dialog), argb(ground)) << "a question lighter than its window";
                    // Its heading and body in the window's light text, as styled and as drawn.
                    std::vector<Gtk::Label*> texts;
                    textLabels(*dialog, texts);
                    // Without this count, the loop below would pass on a dialog in which no label
                    // was found.
                    EXPECT_GE(texts.size(), 2u);
                    const WidgetPixels pixels(*dialog);
                    for (auto* text : texts) {
                        // The style tells which colour GTK was asked to use, the pixels tell what
                        // arrived on the screen. Both are checked, since a correct style could
                        // still be drawn faded or covered.
                        const auto colour = text->get_style_context()->get_color();
                        const auto primary = VornGlassTokens::textPrimary;
                        EXPECT_NEAR(colour.get_red(), primary.red, 0.01) << text->get_text();
                        EXPECT_NEAR(colour.get_green(), primary.green, 0.01) << text->get_text();
                        EXPECT_NEAR(colour.get_blue(), primary.blue, 0.01) << text->get_text();
                        EXPECT_NEAR(colour.get_alpha(), primary.opacity, 0.01) << text->get_text();
                        graphene_rect_t bounds;
                        // The bounds are computed relative to the dialog because `pixels` was
                        // taken from the dialog; bounds in the label's own coordinates would point
                        // at the wrong area.
                        if (!gtk_widget_compute_bounds(GTK_WIDGET(text->gobj()), GTK_WIDGET(dialog->gobj()), &bounds))
                            return false;
                        EXPECT_TRUE(drawsLightInk(pixels, bounds)) << "dark text on the question: " << text->get_text();
                    }
                    return true;
                });
                steps.emplace_back("the question is answered with keep in background", [] {
                    // Answers by response id and leaves the loop at once, as the answer may take
                    // the dialog down. The clicks on the real buttons are covered by the test of
                    // the window that comes back.
                    for (auto* toplevel : Gtk::Window::list_toplevels())
                        if (ADW_IS_MESSAGE_DIALOG(toplevel->gobj())) {
                            adw_message_dialog_response(ADW_MESSAGE_DIALOG(toplevel->gobj()), "keep");
                            return true;
                        }
                    return false;
                });
            }
            // The step for quitting is never fulfilled, so the script cannot end the run itself:
            // only the application's own exit can end it without a failed step.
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
        // Hiding and keeping let the script reach its end, so endedByScript is true there; with
        // `quit` the application ends first and it is false.
        EXPECT_EQ(run.endedByScript, !c.quits);
    }
}

}  // namespace

TEST(VornKavoApplication, ClosingTheWindowHidesOrQuitsAsTheSettingSays) {
    // Declared before the runs so that the tray is there for all three cases and goes away only
    // after the last one.
    TrayDesktop desktop;
    expectClosing({{KavoWindowCloseBehavior::hideToMenuBar, false},
                   {KavoWindowCloseBehavior::quit, true},
                   {KavoWindowCloseBehavior::ask, false}},
                  true);
}

// Both cases have `quits` and `tray` false, so they share the last branch: the window must still
// be visible after the close, and after the answer "keep".
TEST(VornKavoApplication, WithoutATrayKeepingInTheBackgroundLeavesTheWindowOnTheScreen) {
    // No watcher runs on this bus: nothing could bring a hidden window back. Where a window
    // manager runs, the window is minimised.
    expectClosing({{KavoWindowCloseBehavior::hideToMenuBar, false}, {KavoWindowCloseBehavior::ask, false}}, false);
}

// Raises the question three times in one run and answers it with keep, cancel and quit. That order
// matters: the later rounds show that the close button and the menu still work on a window that
// was hidden before.
TEST(VornKavoApplication, AWindowKeptInTheBackgroundComesBackWithItsCloseButtonAndMenus) {
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    // The awake service makes closing ask what to do.
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));
    const auto options = optionsOn(storeDirectory);
    // Empty until the second launch has ended, then its exit status. It is shared because the
    // launch fills it while the steps and the checks after the run read it.
    auto secondLaunch = std::make_shared<std::optional<int>>();
    TrayDesktop desktop;

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        auto closeButton = [window] { return findWidget<Gtk::Button>(*window, "close"); };
        // Clicks the button once it is on the screen; a button whose action is gone does nothing.
        auto clickOnce = [](std::function<Gtk::Button*()> find) {
            // The search runs on each try, since a dialog's button does not exist yet when the
            // steps are built. `clicked` belongs to this one step: a first try without a button
            // returns false, a later one clicks and returns true.
            return [find, clicked = false]() mutable {
                auto* button = find();
                if (!clicked && button && button->get_mapped() && button->get_width() > 0) {
                    click(*button);
                    clicked = true;
                }
                return clicked;
            };
        };
        auto dialogButton = [](std::string title) {
            // The title is copied because the step runs after the function that named it has
            // returned. Without a dialog the result is null, which clickOnce takes as "not yet".
            return [title]() -> Gtk::Button* {
                auto* dialog = shownDialog();
                return dialog ? buttonNamed(*dialog, title) : nullptr;
            };
        };
        auto questionShown = [] { return shownDialog() != nullptr; };
        return Script::Steps{
            faviconSearchesEnded(),
            trayShown(delegate),
            {"the window's close button is clicked", clickOnce(closeButton)},
            {"the question comes up", questionShown},
            {"Keep in Background is clicked", clickOnce(dialogButton("Keep in Background"))},
            {"the window is hidden", [window] { return !window->get_visible() && !shownDialog(); }},
            {"a second launch brings the window back",
             [&options, secondLaunch, window, started = false]() mutable {
                 // Launched on the first try only; otherwise every retry would start another
                 // process. The step then waits for both the end of that process and the window
                 // being mapped again.
                 if (!started) launchAgain(options.applicationID, secondLaunch);
                 started = true;
                 return secondLaunch->has_value() && window->get_mapped();
             }},
            {"the close button is clicked again", clickOnce(closeButton)},
            {"the question comes up again", questionShown},
            {"Cancel is clicked", clickOnce(dialogButton("Cancel"))},
            {"the question is gone and the window stays", [window] { return !shownDialog() && window->get_visible(); }},
            {"the main menu's Close Window asks again",
             [window] { return chooseFromMainMenu(*window, "Close Window"); }},
            {"the question comes up a third time", questionShown},
            {"Quit VornKavo is clicked", clickOnce(dialogButton("Quit VornKavo"))},
            {"the application quits", [] { return false; }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_FALSE(run.endedByScript) << "Quit in the question ends the application";
    // A launch that never finished would show as -1 here and could not be mistaken for success.
    EXPECT_EQ(secondLaunch->value_or(-1), 0) << "the second launch only hands over to the running one";
}

TEST(VornKavoApplication, QuittingWhileTheCloseQuestionIsUpTakesTheQuestionDownWithTheApplication) {
    TrayDesktop desktop;
    // Each entry makes its step from the running delegate, because quitting through the tray needs
    // both the desktop and the application, while the end of the session needs neither.
    const std::function<std::pair<std::string, Script::Step>(VornKavoAppDelegate&)> quits[] = {
        [&desktop](VornKavoAppDelegate& delegate) { return quitFromTray(desktop, delegate); },
        [](VornKavoAppDelegate&) { return sessionEnds(); },
    };
    for (const auto& quit : quits) {
        TemporaryDirectory temp;
        const auto storeDirectory = temp.path() / "store";
        // The awake service makes closing ask what to do.
        ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));
        // Filled inside the run, where the step's description first becomes known, and used
        // afterwards to tell which way of quitting a failed check belongs to.
        std::string how;
        const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
            auto* window = delegate.windowController()->window();
            auto quitting = quit(delegate);
            how = quitting.first;
            return Script::Steps{
                faviconSearchesEnded(),
                trayShown(delegate),
                {"closing the window asks",
                 [window, closed = false]() mutable {
                     // Closes on the first try only, so that waiting for the question does not
                     // send further close requests to the window.
                     if (!closed) window->close();
                     closed = true;
                     return shownDialog() != nullptr;
                 }},
                quitting,
                {"the application quits", [] { return false; }},
            };
        });
        SCOPED_TRACE(how);
        EXPECT_EQ(run.failedStep, "");
        EXPECT_FALSE(run.endedByScript);
        // Left behind, the question would answer into the window's controller, which is gone.
        EXPECT_EQ(questionDialogCount(), 0u);
    }
}

TEST(VornKavoApplication, HotKeyPressesCloserThanTheDebounceActOnce) {
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));
    const auto run = runScripted(optionsOn(storeDirectory), [](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        // Shared because one step writes the time and the next reads it, both after the function
        // that builds them has returned.
        auto firstPress = std::make_shared<std::chrono::steady_clock::time_point>();
        return Script::Steps{
            {"the window is in front", [window] { return window->get_visible() && window->is_active(); }},
            {"two quick presses hide it once",
             [&delegate, window, firstPress] {
                 *firstPress = std::chrono::steady_clock::now();
                 // Both calls are made in one step, with no event handled between them. If each
                 // acted, the window would be hidden and shown again, and the check for a hidden
                 // window would fail.
                 delegate.toggleMainWindowVisibility();
                 delegate.toggleMainWindowVisibility();  // within the debounce: ignored
                 return !window->get_visible();
             }},
            {"the debounce has passed",
             [firstPress] { return std::chrono::steady_clock::now() - *firstPress > std::chrono::milliseconds(250); }},
            {"a later press brings it back",
             [&delegate, window] {
                 // The window is hidden when this press comes, so a press still swallowed by the
                 // debounce would leave it invisible.
                 delegate.toggleMainWindowVisibility();
                 return window->get_visible();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

TEST(VornKavoApplication, TheControlAPIAnswersWhileTheWindowIsHidden) {
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoPersistenceStore store(storeDirectory);
    store.saveServices({fixtureService("Fixture Mail", "http://127.0.0.1:9/inbox", 0)});
    KavoSettings settings;
    // Gives a port from 20000 to 39999: process 41234 leaves a remainder of 1234 and uses 21234.
    // Processes whose ids are close together get different ports, except where the remainder wraps
    // round.
    const int port = 20000 + getpid() % 20000;  // apart from other test processes and the default port
    settings.aiAgentControlAPIPort = port;
    settings.lazyLoadOnLaunch = true;
    store.saveSettings(settings);
    // The settings with the port must be on disk before the application starts on this directory.
    ASSERT_TRUE(store.flush());

    // These three live outside the script because the thread writes to them and may still be
    // running when the script ends.
    std::thread caller;
    std::atomic<bool> answered{false};
    std::optional<tl::expected<nlohmann::json, KavoControlAPIError>> answer;
    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        return Script::Steps{
            {"the window is hidden",
             [window] {
                 // Hides the window directly instead of closing it, so neither the close setting
                 // nor the question plays a part.
                 window->set_visible(false);
                 return !window->get_visible();
             }},
            {"a client asks for the services while the window is hidden",
             [&, started = false]() mutable {
                 // The request blocks until it is answered. On a thread of its own it leaves the
                 // application's loop running, and the step merely looks at the flag on each try.
                 if (!started)
                     caller = std::thread([&] {
                         answer = KavoControlAPIClient(port, storeDirectory)
                                      .requestSync("/api/services", "GET", std::nullopt, 10);
                         answered = true;
                     });
                 started = true;
                 return answered.load();
             }},
            faviconSearchesEnded(),
        };
    });
    // Must come before `answer` is read, which the thread writes, and before `caller` is
    // destroyed: destroying a thread that is still joinable ends the process.
    if (caller.joinable()) caller.join();
    EXPECT_EQ(run.failedStep, "");
    // The outer optional tells whether the call returned at all, the inner result whether it
    // succeeded. Both are asserted because the last check reads the value.
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value()) << answer->error().description;
    EXPECT_NE(answer->value().dump().find("Fixture Mail"), std::string::npos) << answer->value().dump();
}

TEST(VornKavoApplication, AVornkavoLinkOpenedBySecondLaunchActsInTheRunningApplication) {
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));
    const auto options = optionsOn(storeDirectory);
    auto secondLaunch = std::make_shared<std::optional<int>>();
    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return Script::Steps{
            {"the link turns do-not-disturb on",
             [&, started = false]() mutable {
                 if (!started) launchAgain(options.applicationID, secondLaunch, "vornkavo://dnd/on");
                 started = true;
                 // Both halves are needed: the exit shows that the second process did not stay,
                 // and the setting is read from the first application's view model, so the link
                 // took effect there.
                 return secondLaunch->has_value() && vm.settingsEditing().state.settings.get().doNotDisturb;
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_EQ(secondLaunch->value_or(-1), 0);
}
