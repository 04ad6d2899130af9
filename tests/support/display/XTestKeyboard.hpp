#pragma once

// The keyboard of the test display: a second X client that types through the XTEST extension, as a
// person at the keyboard would. Keys reach the window that has the keyboard focus.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>
#include <vector>

namespace vorn::test {

class XTestKeyboard {
public:
    XTestKeyboard() : display_(XOpenDisplay(nullptr), &XCloseDisplay) {}

    bool ok() const {
        int event = 0, error = 0, major = 0, minor = 0;
        return display_ && XTestQueryExtension(display_.get(), &event, &error, &major, &minor);
    }
    // Presses the keys in order and lets them go in reverse: {XK_Control_L, XK_Shift_L, XK_backslash}.
    void press(const std::vector<KeySym>& chord) {
        for (KeySym key : chord) send(key, True);
        for (auto it = chord.rbegin(); it != chord.rend(); ++it) send(*it, False);
        XSync(display_.get(), False);
    }
    // Whether typing `key` takes Shift on this keyboard: "plus" is the shifted "=" key.
    bool needsShift(KeySym key) const {
        const KeyCode code = XKeysymToKeycode(display_.get(), key);
        return code != 0 && XkbKeycodeToKeysym(display_.get(), code, 0, 0) != key &&
               XkbKeycodeToKeysym(display_.get(), code, 0, 1) == key;
    }
    // Holds `key` with `modifiers` on the root window, so nobody else may grab it.
    void grab(KeySym key, unsigned int modifiers) {
        XGrabKey(display_.get(), XKeysymToKeycode(display_.get(), key), modifiers, DefaultRootWindow(display_.get()),
                 False, GrabModeAsync, GrabModeAsync);
        XSync(display_.get(), False);
    }

private:
    void send(KeySym key, Bool down) {
        XTestFakeKeyEvent(display_.get(), XKeysymToKeycode(display_.get(), key), down, CurrentTime);
    }

    std::unique_ptr<Display, decltype(&XCloseDisplay)> display_;
};

}  // namespace vorn::test
