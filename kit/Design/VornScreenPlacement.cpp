/*
 * Finds and moves windows through Xlib, because GTK 4 has no calls for global window positions.
 * The pointer, frame and move functions first ask the two helpers for the X display or window and
 * give up when there is none. visibleFrameAt works on GDK's monitors instead, and needs X11 only
 * for the work area.
 */
#include "kit/Design/VornScreenPlacement.hpp"

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#include <gdkmm/monitor.h>
#include <gtkmm/native.h>

namespace vorn {
namespace {

// A null display and one of another backend both give null, so callers need a single test.
Display* xDisplayOf(const Glib::RefPtr<Gdk::Display>& display) {
    if (!display || !GDK_IS_X11_DISPLAY(display->gobj())) return nullptr;
    return gdk_x11_display_get_xdisplay(display->gobj());
}

// The window's X window, once it has a surface.
std::optional<::Window> xWindowOf(Gtk::Window& window) {
    if (!xDisplayOf(window.get_display())) return std::nullopt;
    auto surface = window.get_surface();
    if (!surface || !GDK_IS_X11_SURFACE(surface->gobj())) return std::nullopt;
    return gdk_x11_surface_get_xid(surface->gobj());
}

}  // namespace

bool VornScreenPlacement::canPlaceWindows(const Glib::RefPtr<Gdk::Display>& display) {
    return xDisplayOf(display) != nullptr;
}

std::optional<VornScreenPoint> VornScreenPlacement::pointer(const Glib::RefPtr<Gdk::Display>& display) {
    Display* x = xDisplayOf(display);
    if (!x) return std::nullopt;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // The call fails when the pointer is on another X screen than the root window asked about.
    if (!XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
        return std::nullopt;
    return VornScreenPoint{static_cast<double>(rootX), static_cast<double>(rootY)};
}

std::optional<Gdk::Rectangle> VornScreenPlacement::visibleFrameAt(const Glib::RefPtr<Gdk::Display>& display,
                                                                  std::optional<VornScreenPoint> point) {
    if (!display) return std::nullopt;
    auto monitors = display->get_monitors();
    std::shared_ptr<Gdk::Monitor> chosen;
    for (guint i = 0; i < monitors->get_n_items(); ++i) {
        auto monitor = std::dynamic_pointer_cast<Gdk::Monitor>(monitors->get_object(i));
        if (!monitor) continue;
        // The first monitor is the fallback, replaced only by one that holds the point.
        if (!chosen) chosen = monitor;
        Gdk::Rectangle area;
        monitor->get_geometry(area);
        // Right and bottom edges are excluded: of two monitors 1920 wide side by side, x = 1920
        // belongs to the second alone.
        if (point && point->x >= area.get_x() && point->x < area.get_x() + area.get_width() &&
            point->y >= area.get_y() && point->y < area.get_y() + area.get_height()) {
            chosen = monitor;
            break;
        }
    }
    if (!chosen) return std::nullopt;
    if (GDK_IS_X11_MONITOR(chosen->gobj())) {
        GdkRectangle workArea;
        gdk_x11_monitor_get_workarea(chosen->gobj(), &workArea);
        return Gdk::Rectangle(&workArea);
    }
    // Other backends do not tell the work area, so the whole monitor is returned.
    Gdk::Rectangle area;
    chosen->get_geometry(area);
    return area;
}

std::optional<Gdk::Rectangle> VornScreenPlacement::frame(Gtk::Window& window) {
    const auto xWindow = xWindowOf(window);
    if (!xWindow) return std::nullopt;
    // Not null here, since xWindowOf has already tested the same display.
    Display* x = xDisplayOf(window.get_display());
    XWindowAttributes attributes;
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    // The position in the attributes is relative to the parent, often a window manager's frame, so
    // the origin is translated to the root window.
    if (!XGetWindowAttributes(x, *xWindow, &attributes) ||
        !XTranslateCoordinates(x, *xWindow, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child))
        return std::nullopt;
    return Gdk::Rectangle(rootX, rootY, attributes.width, attributes.height);
}

bool VornScreenPlacement::move(Gtk::Window& window, int x, int y) {
    const auto xWindow = xWindowOf(window);
    if (!xWindow) return false;
    Display* display = xDisplayOf(window.get_display());
    XMoveWindow(display, *xWindow, x, y);
    // Xlib buffers requests; the flush sends the move at once. The true that follows means it was
    // sent, as a window manager may still decide otherwise.
    XFlush(display);
    return true;
}

}  // namespace vorn
