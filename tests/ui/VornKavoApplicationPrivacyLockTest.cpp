// The privacy lock of the running application, typed at on the test display's keyboard and checked by PAM
// stacks of the test's own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoPrivacyLockView.hpp"
#include "kit/Design/VornScreenPlacement.hpp"
#include "support/display/XTestKeyboard.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/TestPointer.hpp"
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
            return vm.presentationModel().isPrivacyLocked().get() && screen() && focus &&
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
        // Presses the keys once the window has the keyboard, then waits for `done`.
        const auto keys = [&keyboard, window](std::string name, std::vector<std::vector<KeySym>> presses,
                                              std::function<bool()> done) -> std::pair<std::string, Script::Step> {
            return {std::move(name),
                    [&keyboard, window, presses = std::move(presses), done = std::move(done), typed = false]() mutable {
                        if (!typed && !window->is_active()) window->present();
                        if (!typed && window->is_active()) {
                            for (const auto& chord : presses) keyboard.press(chord);
                            typed = true;
                        }
                        return typed && done();
                    }};
        };
        const KeySym ctrl = XK_Control_L, shift = XK_Shift_L;
        const std::vector<std::vector<KeySym>> rightHorse{{XK_r}, {XK_i}, {XK_g}, {XK_h}, {XK_t}, {XK_space},
                                                          {XK_h}, {XK_o}, {XK_r}, {XK_s}, {XK_e}, {XK_Return}};
        return Script::Steps{
            {"the window is shown",
             [&pointer, window] {
                 if (!window->get_mapped()) return false;
                 // Keys go to the window under the pointer when the focus falls back to the screen.
                 const auto frame = VornScreenPlacement::frame(*window);
                 if (frame) pointer.moveTo(frame->get_x() + frame->get_width() / 2, frame->get_y() + 200);
                 return true;
             }},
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
                 [&vm] { return !vm.presentationModel().isPrivacyLocked().get(); }),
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
