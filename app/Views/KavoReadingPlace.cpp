#include "app/Views/KavoReadingPlace.hpp"

#include <gdkmm/frameclock.h>
#include <gtkmm/adjustment.h>

namespace vorn {
namespace {

// Less than a pixel from the end is at the end: layouts round.
constexpr double endTolerance = 1;

}  // namespace

KavoReadingPlace::KavoReadingPlace(Gtk::ScrolledWindow& scroller, Gtk::Widget& list, Rows rows)
    : scroller_(scroller), list_(list), rows_(std::move(rows)) {
    const auto adjustment = scroller_.get_vadjustment();
    // The list's height or the view's changed, within a layout. A reader at the end goes on to the new end;
    // a list that now fits its view is read at its end.
    connections_.push_back(adjustment->signal_changed().connect([this] {
        if (followsEnd_)
            toEndAfterLayout();
        else if (atEnd())
            followsEnd_ = true;
    }));
    // A reader's scroll, or the view clamped to a shorter list: only a view at the end follows it.
    connections_.push_back(adjustment->signal_value_changed().connect([this] { followsEnd_ = atEnd(); }));
}

bool KavoReadingPlace::atEnd() const {
    const auto adjustment = scroller_.get_vadjustment();
    return adjustment->get_value() + adjustment->get_page_size() >= adjustment->get_upper() - endTolerance;
}

void KavoReadingPlace::toEnd() {
    const auto adjustment = scroller_.get_vadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
}

// The view's own allocation, which emits `changed`, places the list at the value it read before: a value
// set meanwhile would be shown only at the next allocation, which a scroll of the reader's brings about.
// Once the layout is done, a new value gets the list placed again before it is drawn.
void KavoReadingPlace::toEndAfterLayout() {
    auto clock = scroller_.get_frame_clock();
    if (!clock) return toEnd();
    if (endAfterLayout_.connected()) return;
    endAfterLayout_ = clock->signal_layout().connect(
        [this] {
            endAfterLayout_.disconnect();
            if (followsEnd_) toEnd();
        },
        true);
    // Within a layout, the clock lays out again before drawing, and only then calls what joined meanwhile.
    clock->request_phase(Gdk::FrameClock::Phase::LAYOUT);
}

void KavoReadingPlace::followEnd() {
    followsEnd_ = true;
    afterLayout_.disconnect();
    anchor_.reset();
    toEnd();
}

std::optional<double> KavoReadingPlace::topOf(Gtk::Widget& row) const {
    graphene_rect_t bounds;
    if (!row.get_parent() || !gtk_widget_compute_bounds(row.gobj(), list_.gobj(), &bounds)) return std::nullopt;
    return bounds.origin.y;
}

void KavoReadingPlace::holdPlace() {
    // Several changes before the next layout keep the place found at the first: the rows made since
    // have no place yet.
    if (followsEnd_ || anchor_) return;
    auto clock = scroller_.get_frame_clock();
    if (!clock) return;
    const double value = scroller_.get_vadjustment()->get_value();
    for (const auto& row : rows_()) {
        const auto top = topOf(*row.widget);
        if (!top || *top + row.widget->get_height() <= value) continue;
        anchor_ = Anchor{row.key, value - *top};
        break;
    }
    if (!anchor_) return;
    // Once the list is laid out with the change, and before it is drawn.
    afterLayout_ = clock->signal_layout().connect([this] { restoreAnchor(); }, true);
}

void KavoReadingPlace::restoreAnchor() {
    afterLayout_.disconnect();
    const auto anchor = std::exchange(anchor_, std::nullopt);
    if (!anchor) return;
    for (const auto& row : rows_()) {
        if (row.key != anchor->key) continue;
        if (const auto top = topOf(*row.widget)) scroller_.get_vadjustment()->set_value(*top + anchor->offset);
        return;
    }
}

}  // namespace vorn
