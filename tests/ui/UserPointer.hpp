#pragma once

// The test display's pointer aimed at widgets, as a person's mouse is: a click lands wherever the
// widget is drawn on the screen, so a widget that is covered, scrolled away or not shown yet does
// not get it. X11 only.

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <utility>

#include "ui/XTestPointer.hpp"

namespace vorn::test {

class UserPointer {
public:
    using Find = std::function<Gtk::Widget*()>;

    bool ok() const { return pointer_.ok() && GDK_IS_X11_DISPLAY(gdk_display_get_default()); }

    // Where the widget's middle is on the screen; nothing while it is not drawn.
    static std::optional<std::pair<int, int>> middleOf(Gtk::Widget& widget) {
        if (!widget.is_drawable() || widget.get_width() <= 0 || widget.get_height() <= 0) return std::nullopt;
        GtkNative* native = gtk_widget_get_native(widget.gobj());
        GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
        if (!surface || !GDK_IS_X11_SURFACE(surface)) return std::nullopt;
        const graphene_point_t middle = GRAPHENE_POINT_INIT(widget.get_width() / 2.0f, widget.get_height() / 2.0f);
        graphene_point_t inNative;
        if (!gtk_widget_compute_point(widget.gobj(), GTK_WIDGET(native), &middle, &inNative)) return std::nullopt;
        // The native's widgets start inside its surface by the width of a client-side shadow.
        double shadowX = 0, shadowY = 0;
        gtk_native_get_surface_transform(native, &shadowX, &shadowY);
        Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
        int x = 0, y = 0;
        ::Window child = 0;
        if (!XTranslateCoordinates(display, gdk_x11_surface_get_xid(surface), DefaultRootWindow(display),
                                   static_cast<int>(inNative.x + shadowX), static_cast<int>(inNative.y + shadowY), &x,
                                   &y, &child))
            return std::nullopt;
        return std::pair{x, y};
    }

    // Moves to the widget's middle; false while it is not drawn.
    bool moveTo(Gtk::Widget& widget) {
        const auto point = middleOf(widget);
        if (point) moveTo(*point);
        return point.has_value();
    }
    void moveTo(std::pair<int, int> point) { pointer_.moveTo(point.first, point.second); }
    void press(unsigned int button = 1) { pointer_.press(button); }
    void release(unsigned int button = 1) { pointer_.release(button); }

    // Whether the widget's middle is in the shown part of its scrolled window. When it is not, one
    // turn of the wheel over the top of that part moves it closer, as a user scrolls to what they
    // look for; what passes under the pointer there has already left the view.
    bool scrolledIntoView(Gtk::Widget& widget) {
        auto* scrolled = gtk_widget_get_ancestor(widget.gobj(), GTK_TYPE_SCROLLED_WINDOW);
        if (!scrolled) return true;
        const graphene_point_t middle = GRAPHENE_POINT_INIT(widget.get_width() / 2.0f, widget.get_height() / 2.0f);
        graphene_point_t inScrolled;
        if (!gtk_widget_compute_point(widget.gobj(), scrolled, &middle, &inScrolled)) return false;
        const int height = gtk_widget_get_height(scrolled);
        if (inScrolled.y >= 0 && inScrolled.y < height) return true;
        const auto top = middleOf(*Glib::wrap(scrolled));
        if (!top) return false;
        moveTo({top->first, top->second - height / 2 + 12});
        const unsigned int wheel = inScrolled.y < 0 ? 4 : 5;  // up, down
        press(wheel);
        release(wheel);
        return false;
    }

    // Clicks the widget's middle with `button` (3 for a right-click), scrolling to it first; false,
    // and nothing pressed, while it is not drawn or not scrolled into view yet.
    bool click(Gtk::Widget& widget, unsigned int button = 1) {
        if (!widget.is_drawable() || !scrolledIntoView(widget) || !moveTo(widget)) return false;
        press(button);
        release(button);
        return true;
    }

    // A step of a script: clicks the widget `find` names once it is drawn, then is done when `done`
    // holds. The click is made once.
    std::function<bool()> clickThen(Find find, std::function<bool()> done, unsigned int button = 1) {
        return [this, find = std::move(find), done = std::move(done), button, clicked = false]() mutable {
            if (!clicked) {
                auto* widget = find();
                clicked = widget && click(*widget, button);
            }
            return clicked && done();
        };
    }

private:
    XTestPointer pointer_;
};

}  // namespace vorn::test
