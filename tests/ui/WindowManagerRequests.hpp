#pragma once

// Hears the requests windows send the window manager, as a window manager would: the test display runs none,
// so a window minimised or maximised only asks. X11 only.

#include <gtkmm/window.h>

#include <memory>
#include <vector>

// Xlib's display, named without Xlib, whose macros (None, Bool, Status) clash with gtkmm's names.
struct _XDisplay;

namespace vorn::test {

class WindowManagerRequests {
public:
    WindowManagerRequests();
    ~WindowManagerRequests();
    WindowManagerRequests(const WindowManagerRequests&) = delete;
    WindowManagerRequests& operator=(const WindowManagerRequests&) = delete;

    // Whether `window` has asked to be minimised, or maximised, since such a request was last answered or forgotten.
    bool minimiseAsked(Gtk::Window& window);
    bool maximiseAsked(Gtk::Window& window);
    // Sets aside every request heard so far.
    void forget();

private:
    struct Request {
        unsigned long window;
        bool minimise;
    };
    void listen();
    bool taken(Gtk::Window& window, bool minimise);

    std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> display_;
    std::vector<Request> heard_;
};

}  // namespace vorn::test
