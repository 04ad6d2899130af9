#pragma once

// Hears the requests windows send the window manager, and reads what they tell it of their place, as a window
// manager would: the test display runs none, so a window minimised or maximised only asks, and a dialog is
// centred on its window only by a window manager that reads it is transient for that window. X11 only.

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

    // What a window manager reads of a shown window to place it: the window it is transient for (0: none), which
    // it centres it on and keeps it above, and whether it is typed a dialog and asks to be modal.
    struct Placement {
        unsigned long transientFor = 0;
        bool dialog = false;
        bool modal = false;
        bool operator==(const Placement&) const = default;
    };
    Placement placement(Gtk::Window& window);
    static unsigned long xidOf(Gtk::Window& window);

private:
    struct Request {
        unsigned long window;
        bool minimise;
    };
    void listen();
    bool taken(Gtk::Window& window, bool minimise);
    // Whether the window's atom list `property` holds `value`.
    bool holds(unsigned long window, const char* property, const char* value);

    std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> display_;
    std::vector<Request> heard_;
};

}  // namespace vorn::test
