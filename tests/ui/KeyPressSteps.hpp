#pragma once

// Steps of an application test that type on the keyboard of the test display.

#include <gtkmm/window.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/display/XTestKeyboard.hpp"
#include "ui/ScriptedApplicationRun.hpp"

namespace vorn::test {

// Makes steps that press keys into `window`; both outlive the steps.
class KeyPressSteps {
public:
    KeyPressSteps(XTestKeyboard& keyboard, Gtk::Window& window) : keyboard_(keyboard), window_(window) {}

    // Presses the chords one after the other once the window has the keyboard, then waits for `done`.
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
