#pragma once

// Whether the chips of a sideways-scrolling row can be reached: which of them show whole, and a plain
// mouse wheel over the row.

#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <stdexcept>

#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test {

// The scrolled window the chip's row lies in.
inline Gtk::ScrolledWindow& chipScrollerOf(Gtk::Widget& chip) {
    for (auto* w = chip.get_parent(); w; w = w->get_parent())
        if (auto* found = dynamic_cast<Gtk::ScrolledWindow*>(w)) return *found;
    throw std::logic_error("the chip is not in a scroller");
}

// Whole inside the part of its row that shows.
inline bool chipFullyShown(Gtk::Widget& chip) {
    auto& scroller = chipScrollerOf(chip);
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(GTK_WIDGET(chip.gobj()), GTK_WIDGET(scroller.gobj()), &bounds)) return false;
    return bounds.origin.x >= -0.5 &&
           bounds.origin.x + bounds.size.width <= static_cast<float>(scroller.get_width()) + 0.5;
}

// One notch of a plain mouse wheel over the row, to its scroll handlers in the order an event takes.
inline void wheelOverChips(Gtk::ScrolledWindow& scroller, double dy) {
    auto controllers = Glib::wrap(gtk_widget_observe_controllers(GTK_WIDGET(scroller.gobj())));
    for (const auto phase : {GTK_PHASE_CAPTURE, GTK_PHASE_BUBBLE}) {
        for (guint i = 0; i < g_list_model_get_n_items(controllers->gobj()); ++i) {
            auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers->gobj(), i));
            gboolean handled = FALSE;
            if (GTK_IS_EVENT_CONTROLLER_SCROLL(controller) &&
                gtk_event_controller_get_propagation_phase(controller) == phase)
                g_signal_emit_by_name(controller, "scroll", 0.0, dy, &handled);
            g_object_unref(controller);
            if (handled) return;
        }
    }
}

// Wheel notches over the row until `done` holds, at most 60, each drawn before the next.
[[nodiscard]] inline bool wheelOverChipsUntil(Gtk::ScrolledWindow& scroller, double dy,
                                              const std::function<bool()>& done) {
    for (int i = 0; i < 60 && !done(); ++i) {
        wheelOverChips(scroller, dy);
        if (!iterateMainContextUntil(afterFrames(scroller, 2))) return false;
    }
    return done();
}

}  // namespace vorn::test
