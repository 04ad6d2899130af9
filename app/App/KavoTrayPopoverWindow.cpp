#include "app/App/KavoTrayPopoverWindow.hpp"

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#include <glibmm/main.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

namespace vorn {
namespace {

// The pointer's position in X11 screen coordinates.
KavoScreenPoint pointerPosition(Display* display) {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

// The monitor under the point, else the first, in X11 pixels.
KavoScreenRect monitorArea(GdkDisplay* display, KavoScreenPoint point, int scale) {
    GListModel* monitors = gdk_display_get_monitors(display);
    KavoScreenRect area{0, 0, 0, 0};
    for (guint i = 0; i < g_list_model_get_n_items(monitors); ++i) {
        auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, i));
        GdkRectangle geometry;
        gdk_monitor_get_geometry(monitor, &geometry);
        g_object_unref(monitor);
        const KavoScreenRect scaled{geometry.x * scale, geometry.y * scale, geometry.width * scale,
                                    geometry.height * scale};
        const bool contains = point.x >= scaled.x && point.x < scaled.x + scaled.width && point.y >= scaled.y &&
                              point.y < scaled.y + scaled.height;
        if (i == 0 || contains) area = scaled;
        if (contains) break;
    }
    return area;
}

}  // namespace

KavoTrayPopoverWindow::KavoTrayPopoverWindow(KavoWindowSize size)
    : size_(size), window_(std::make_unique<Gtk::Window>()) {
    auto& window = *window_;
    window.set_title("VornKavo");
    window.set_decorated(false);
    window.set_resizable(false);
    window.set_default_size(size.width, size.height);
    window.add_css_class("vorn-tray-popover");
    window.property_is_active().signal_changed().connect([this] {
        if (window_->is_active())
            hasHadFocus_ = true;
        else if (hasHadFocus_)
            close();
    });
    window.signal_close_request().connect(
        [this] {
            close();
            return true;
        },
        false);
    auto escape = Gtk::ShortcutController::create();
    escape->set_scope(Gtk::ShortcutScope::GLOBAL);
    escape->add_shortcut(
        Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape, Gdk::ModifierType()),
                              Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                  close();
                                  return true;
                              })));
    window.add_controller(escape);
}

KavoTrayPopoverWindow::~KavoTrayPopoverWindow() { forgetContent_.disconnect(); }

void KavoTrayPopoverWindow::show(Gtk::Widget& content, std::optional<KavoScreenPoint> pointer) {
    auto& window = *window_;
    window.set_child(content);
    hasHadFocus_ = false;
    gtk_widget_realize(GTK_WIDGET(window.gobj()));
    if (auto surface = window.get_surface(); surface && GDK_IS_X11_SURFACE(surface->gobj())) {
        gdk_x11_surface_set_skip_taskbar_hint(surface->gobj(), TRUE);
        gdk_x11_surface_set_skip_pager_hint(surface->gobj(), TRUE);
    }
    placeNear(pointer);
    window.present();
    // Window managers place a newly mapped window themselves; a move once it is up wins.
    placeNear(pointer);
}

void KavoTrayPopoverWindow::placeNear(std::optional<KavoScreenPoint> pointer) {
    auto surface = window_->get_surface();
    if (!surface || !GDK_IS_X11_SURFACE(surface->gobj())) return;
    GdkDisplay* display = gdk_surface_get_display(surface->gobj());
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    const int scale = gdk_surface_get_scale_factor(surface->gobj());
    // Some hosts report no position (0, 0): the pointer is where the click was.
    const KavoScreenPoint at = pointer && (pointer->x != 0 || pointer->y != 0) ? *pointer : pointerPosition(xdisplay);
    const auto origin = KavoPopoverPlacement::nearPointer(at, {size_.width * scale, size_.height * scale},
                                                          monitorArea(display, at, scale));
    XMoveWindow(xdisplay, gdk_x11_surface_get_xid(surface->gobj()), origin.x, origin.y);
}

void KavoTrayPopoverWindow::close() {
    const bool wasShown = window_->get_visible();
    window_->set_visible(false);
    hasHadFocus_ = false;
    if (!wasShown) return;
    forgetContent_.disconnect();
    forgetContent_ = Glib::signal_idle().connect([this] {
        if (!window_->get_visible()) window_->unset_child();
        return false;
    });
    if (closedHandler_) closedHandler_();
}

bool KavoTrayPopoverWindow::isShown() const { return window_->get_visible(); }

}  // namespace vorn
