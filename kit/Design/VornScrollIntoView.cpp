/*
 * Scrolls the nearest scrolled window vertically to show a widget: afterLayout defers to reveal,
 * which turns the widget's bounds into a range of the content and sets the value that valueShowing
 * picks.
 */
#include "kit/Design/VornScrollIntoView.hpp"

#include <gtkmm/scrolledwindow.h>

#include <algorithm>

#include "kit/Design/VornAfterLayout.hpp"

namespace vorn {
namespace {

void reveal(Gtk::Widget& widget) {
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(widget.get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
    if (!scroller || !scroller->get_child()) return;
    // Bounds in the viewport, which shows the content from the adjustment's value on.
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(widget.gobj(), scroller->get_child()->gobj(), &bounds)) return;
    const auto adjustment = scroller->get_vadjustment();
    const double top = adjustment->get_value() + bounds.origin.y;
    adjustment->set_value(VornScrollIntoView::valueShowing(*adjustment, top, top + bounds.size.height));
}

}  // namespace

void VornScrollIntoView::afterLayout(Gtk::Widget& widget) {
    VornAfterLayout::call(widget, [&widget] { reveal(widget); });
}

double VornScrollIntoView::valueShowing(const Gtk::Adjustment& adjustment, double start, double end) {
    const double page = adjustment.get_page_size();
    double value = adjustment.get_value();
    // The start is fitted last, so it wins: with page 100 and value 0, the range 50 to 200 first
    // gives 100, then 50.
    if (end > value + page) value = end - page;
    if (start < value) value = start;
    // The inner max keeps the bounds in order when the content is shorter than the page.
    return std::clamp(value, adjustment.get_lower(), std::max(adjustment.get_lower(), adjustment.get_upper() - page));
}

}  // namespace vorn
