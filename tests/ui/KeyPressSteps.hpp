#pragma once

// Steps of an application test that type on the keyboard of the test display.

#include <gtkmm/window.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Design/VornScreenPlacement.hpp"
#include "support/display/XTestKeyboard.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/TestPointer.hpp"

namespace vorn::test {

// Once `window` is shown, puts the pointer over it and answers true: keys go to the window under the pointer when
// the focus falls back to the screen.
inline bool pointerOverShownWindow(TestPointer& pointer, Gtk::Window& window) {
    if (!window.get_mapped()) return false;
    if (const auto frame = VornScreenPlacement::frame(window))
        pointer.moveTo(frame->get_x() + frame->get_width() / 2, frame->get_y() + 200);
    return true;
}

// Makes steps that press keys into `window`; both outlive the steps.
class KeyPressSteps {
public:
    KeyPressSteps(XTestKeyboard& keyboard, Gtk::Window& window) : keyboard_(keyboard), window_(window) {}

    // Presses the chords one after the other once the window has the keyboard, then waits for `done`. The test
    // display runs no window manager, which would give the window the keyboard back when a sheet closes: the step
    // presents it until it has it.
    std::pair<std::string, Script::Step> operator()(std::string name, std::vector<std::vector<KeySym>> presses,
                                                    std::function<bool()> done) const {
        return {std::move(name), [&keyboard = keyboard_, &window = window_, presses = std::move(presses),
                                  done = std::move(done), typed = false]() mutable {
                    if (!typed && !window.is_active()) window.present();
                    if (!typed && window.is_active()) {
                        for (const auto& chord : presses) keyboard.press(chord);
                        typed = true;
                    }
                    return typed && done();
                }};
    }

private:
    XTestKeyboard& keyboard_;
    Gtk::Window& window_;
};

}  // namespace vorn::test
