#pragma once

#include <gtk/gtk.h>
#include <gtkmm/window.h>

namespace vorn::test {

// A window on a display of its own, drawn with the renderer named there, as KavoRendererChoice names it.
struct WindowDrawnWith {
    GdkDisplay* display = gdk_display_open(nullptr);
    Gtk::Window window;

    explicit WindowDrawnWith(const char* renderer) {
        g_object_set_data_full(G_OBJECT(display), "gsk-renderer", g_strdup(renderer), g_free);
        gtk_window_set_display(window.gobj(), display);
        window.set_default_size(400, 300);
    }
    ~WindowDrawnWith() {
        window.destroy();
        gdk_display_close(display);
    }
    WindowDrawnWith(const WindowDrawnWith&) = delete;
    WindowDrawnWith& operator=(const WindowDrawnWith&) = delete;
};

}  // namespace vorn::test
