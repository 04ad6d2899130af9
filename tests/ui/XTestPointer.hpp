#pragma once

// The pointer of the test display, moved, pressed and its wheel turned through the XTEST extension
// as a person's mouse would be. Test processes share one display, so a pointer holds a lock on it while it lives.

// gtkmm before Xlib, whose macros (None, Bool, Status) would clash with its names.
#include <gtkmm/native.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "kit/Design/VornScreenPlacement.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

namespace vorn::test {

class XTestPointer {
public:
    XTestPointer() : display_(XOpenDisplay(nullptr), &XCloseDisplay) {
        const char* name = display_ ? DisplayString(display_.get()) : "none";
        // Not inherited by the programs the test starts (the web engine's), which would hold the
        // lock after the pointer is gone.
        lockFile_ = ::open(("/tmp/vorn-test-pointer" + std::string(name) + ".lock").c_str(),
                           O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (lockFile_ >= 0) ::flock(lockFile_, LOCK_EX);
    }
    ~XTestPointer() {
        if (lockFile_ >= 0) ::close(lockFile_);
    }
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool ok() const {
        int event = 0, error = 0, major = 0, minor = 0;
        return display_ && XTestQueryExtension(display_.get(), &event, &error, &major, &minor);
    }
    void moveTo(int x, int y) {
        XTestFakeMotionEvent(display_.get(), -1, x, y, CurrentTime);
        XSync(display_.get(), False);
    }
    // Over the middle of `widget`, wherever its window is on the screen; false when that is unknown.
    bool moveToCentreOf(Gtk::Widget& widget) {
        auto* window = dynamic_cast<Gtk::Window*>(widget.get_root());
        const auto frame = window ? VornScreenPlacement::frame(*window) : std::nullopt;
        double x = 0, y = 0, surfaceX = 0, surfaceY = 0;
        if (!frame || !widget.translate_coordinates(*window, widget.get_width() / 2.0, widget.get_height() / 2.0, x, y))
            return false;
        gtk_native_get_surface_transform(GTK_NATIVE(window->gobj()), &surfaceX, &surfaceY);
        moveTo(frame->get_x() + static_cast<int>(surfaceX + x), frame->get_y() + static_cast<int>(surfaceY + y));
        return true;
    }
    // Turns the wheel by `notches`: down (toward the end of a page) when positive, up when negative.
    void turnWheel(int notches) {
        const unsigned int wheel = notches > 0 ? 5 : 4;
        for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
            button(wheel, True);
            button(wheel, False);
        }
    }
    // Button 1 is the primary button, 3 the secondary one.
    void press(unsigned int number = 1) { button(number, True); }
    void release(unsigned int number = 1) { button(number, False); }

private:
    void button(unsigned int number, Bool down) {
        XTestFakeButtonEvent(display_.get(), number, down, CurrentTime);
        XSync(display_.get(), False);
    }

    std::unique_ptr<Display, decltype(&XCloseDisplay)> display_;
    int lockFile_ = -1;
};

}  // namespace vorn::test
