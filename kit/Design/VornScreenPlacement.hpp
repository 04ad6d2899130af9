#pragma once

#include <optional>

#include <gdkmm/display.h>
#include <gdkmm/rectangle.h>
#include <gtkmm/window.h>

namespace vorn {

// A point in screen coordinates, y downward.
struct VornScreenPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const VornScreenPoint&, const VornScreenPoint&) = default;
};

// Where toplevel windows and the pointer are on the screen, for displays that tell a client (X11).
// Wayland gives clients no global positions: there every query answers nothing and moving does
// nothing, so callers fall back to what the compositor does (centring on the parent).
struct VornScreenPlacement {
    static bool canPlaceWindows(const Glib::RefPtr<Gdk::Display>& display);
    static std::optional<VornScreenPoint> pointer(const Glib::RefPtr<Gdk::Display>& display);
    // The usable area (without panels and docks) of the monitor that holds `point`, else of the
    // first monitor; nothing without a monitor.
    static std::optional<Gdk::Rectangle> visibleFrameAt(const Glib::RefPtr<Gdk::Display>& display,
                                                        std::optional<VornScreenPoint> point);
    // The window's outer frame on the screen; nothing before it is realized.
    static std::optional<Gdk::Rectangle> frame(Gtk::Window& window);
    // Puts the window's top-left corner at (x, y); false when the display does not allow it or the
    // window is not realized yet.
    static bool move(Gtk::Window& window, int x, int y);
};

}  // namespace vorn
