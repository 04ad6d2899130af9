#pragma once

// Whether a widget can be seen whole: not cut by any scrolled window around it, nor by its window; and where
// it lies beside another.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/scrolledwindow.h>

namespace vorn::test {

inline bool wholeInside(Gtk::Widget& widget, Gtk::Widget& container) {
    graphene_rect_t bounds;
    if (!widget.is_drawable() || !gtk_widget_compute_bounds(widget.gobj(), container.gobj(), &bounds)) return false;
    constexpr float slack = 0.5f;
    return bounds.size.height > 0 && bounds.origin.x >= -slack && bounds.origin.y >= -slack &&
           bounds.origin.x + bounds.size.width <= static_cast<float>(container.get_width()) + slack &&
           bounds.origin.y + bounds.size.height <= static_cast<float>(container.get_height()) + slack;
}

// Whether `below` starts under `above`, at most `gap` points from its bottom edge, as a field's message does.
inline ::testing::AssertionResult justUnder(Gtk::Widget& below, Gtk::Widget& above, float gap) {
    graphene_rect_t lower, upper;
    auto* root = GTK_WIDGET(above.get_root()->gobj());
    if (!gtk_widget_compute_bounds(below.gobj(), root, &lower) ||
        !gtk_widget_compute_bounds(above.gobj(), root, &upper))
        return ::testing::AssertionFailure() << "not laid out together";
    const float distance = lower.origin.y - (upper.origin.y + upper.size.height);
    if (distance >= -0.5f && distance <= gap) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "starts " << distance << " points below the other's bottom edge";
}

inline bool wholeInView(Gtk::Widget& widget) {
    for (auto* ancestor = widget.get_parent(); ancestor; ancestor = ancestor->get_parent())
        if (dynamic_cast<Gtk::ScrolledWindow*>(ancestor) && !wholeInside(widget, *ancestor)) return false;
    auto* root = dynamic_cast<Gtk::Widget*>(widget.get_root());
    return root && wholeInside(widget, *root);
}

}  // namespace vorn::test
