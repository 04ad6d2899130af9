/*
 * Opens an X connection separate from GTK's and listens on the root window, where clients send
 * their minimise and maximise requests. Events wait in that connection until listen() sorts them
 * into heard_; a question drains them first, then removes its matches, so asking again without a
 * new request gives false. placement() bypasses heard_ and reads the window's properties from the
 * server. Without a display, nothing is heard and placements keep their defaults.
 */
#include "ui/WindowManagerRequests.hpp"

// Xlib after gtkmm, whose names its macros would clash with.
#include <gdk/x11/gdkx.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace vorn::test {

WindowManagerRequests::WindowManagerRequests() : display_(XOpenDisplay(nullptr), &XCloseDisplay) {
    if (!display_) return;
    XSelectInput(display_.get(), DefaultRootWindow(display_.get()), SubstructureNotifyMask);
    // Waits until the server has processed the selection, so requests sent after construction are
    // not missed.
    XSync(display_.get(), False);
}

WindowManagerRequests::~WindowManagerRequests() = default;

bool WindowManagerRequests::minimiseAsked(Gtk::Window& window) { return taken(window, true); }

bool WindowManagerRequests::maximiseAsked(Gtk::Window& window) { return taken(window, false); }

void WindowManagerRequests::forget() {
    // Drains the connection first; otherwise requests still queued there would surface at the next
    // question.
    listen();
    heard_.clear();
}

void WindowManagerRequests::listen() {
    auto* display = display_.get();
    if (!display) return;
    const Atom changeState = XInternAtom(display, "WM_CHANGE_STATE", False);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom maximisedHorizontally = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    constexpr long add = 1;
    // XNextEvent blocks on an empty queue, so it is called only while events are pending.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage) continue;
        const auto& message = event.xclient;
        // For maximising, one message can change two states, so both slots are checked; removing
        // or toggling the state is not counted.
        if (message.message_type == changeState && message.data.l[0] == IconicState)
            heard_.push_back({message.window, true});
        else if (message.message_type == state && message.data.l[0] == add &&
                 (static_cast<Atom>(message.data.l[1]) == maximisedHorizontally ||
                  static_cast<Atom>(message.data.l[2]) == maximisedHorizontally))
            heard_.push_back({message.window, false});
    }
}

bool WindowManagerRequests::taken(Gtk::Window& window, bool minimise) {
    listen();
    const auto xid = xidOf(window);
    // Repeated requests of one kind go together: two minimise requests give one true, then false.
    return std::erase_if(heard_, [&](const Request& request) {
               return request.window == xid && request.minimise == minimise;
           }) > 0;
}

unsigned long WindowManagerRequests::xidOf(Gtk::Window& window) {
    const auto surface = window.get_surface();
    // A window has no surface until it is realized, hence 0.
    return surface ? gdk_x11_surface_get_xid(surface->gobj()) : 0;
}

WindowManagerRequests::Placement WindowManagerRequests::placement(Gtk::Window& window) {
    Placement placement;
    const auto xid = xidOf(window);
    if (!display_ || !xid) return placement;
    Window parent = 0;
    if (XGetTransientForHint(display_.get(), xid, &parent)) placement.transientFor = parent;
    placement.dialog = holds(xid, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    placement.modal = holds(xid, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    return placement;
}

bool WindowManagerRequests::holds(unsigned long window, const char* property, const char* value) {
    auto* display = display_.get();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 atoms; an absent property still returns Success, but with null data.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &left, &data) != Success ||
        !data)
        return false;
    // Xlib returns 32-bit items as longs, matching Atom's size even where long has 64 bits.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    const bool found = std::find(atoms, atoms + count, XInternAtom(display, value, False)) != atoms + count;
    XFree(data);
    return found;
}

}  // namespace vorn::test
