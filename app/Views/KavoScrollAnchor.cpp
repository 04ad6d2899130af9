/*
 * Carries a scroll position through a change of rows in three steps. keepThroughChange measures
 * the rows while they still have their old layout, the frame clock's layout signal then calls
 * restore, and restore computes and sets the new scroll value. Where the rows end too early for
 * that value, fitRoomTo gives the list a larger size request. From then on each scroll passes
 * through fitRoomToScroll, which only shrinks that request or gives it up.
 */
#include "app/Views/KavoScrollAnchor.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <gdkmm/frameclock.h>
#include <gtk/gtk.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/eventcontrollermotion.h>

namespace vorn {

KavoScrollAnchor::KavoScrollAnchor(Gtk::ScrolledWindow& scroller, Gtk::Widget& list, RowOf rowOf)
    : scroller_(scroller), list_(list), rowOf_(std::move(rowOf)) {
    auto pointer = Gtk::EventControllerMotion::create();
    connections_.push_back(pointer->signal_enter().connect([this](double, double y) { pointerY_ = y; }));
    connections_.push_back(pointer->signal_motion().connect([this](double, double y) { pointerY_ = y; }));
    connections_.push_back(pointer->signal_leave().connect([this] { pointerY_.reset(); }));
    // On the scrolled window rather than the list, the controller gives y from the top of the
    // view, which stays right while the list moves under a still pointer.
    scroller_.add_controller(pointer);
    connections_.push_back(scroller_.get_vadjustment()->signal_value_changed().connect([this] { fitRoomToScroll(); }));
}

void KavoScrollAnchor::keepThroughChange(const std::vector<VornUUID>& rowsFromTop) {
    // At the top with no pointer over the list, new rows should show, so a place held for an
    // earlier change is let go too.
    if (!pointerY_ && scroller_.get_vadjustment()->get_value() <= 0) {
        drop();
        return;
    }
    if (!held_) hold(rowsFromTop);
}

void KavoScrollAnchor::drop() {
    afterLayout_.disconnect();
    held_.reset();
}

void KavoScrollAnchor::hold(const std::vector<VornUUID>& rowsFromTop) {
    // A widget that is not realized has no frame clock; with no layout to wait for, nothing is
    // held.
    auto clock = scroller_.get_frame_clock();
    // The line the held row crosses, or lies first below: the pointer's, else the top of the view.
    const graphene_point_t inScroller = GRAPHENE_POINT_INIT(0.f, static_cast<float>(pointerY_.value_or(0)));
    graphene_point_t line;
    if (!clock || !gtk_widget_compute_point(GTK_WIDGET(scroller_.gobj()), list_.gobj(), &inScroller, &line)) return;
    const auto adjustment = scroller_.get_vadjustment();
    Held held;
    held.value = adjustment->get_value();
    auto first = rowsFromTop.end();
    for (auto id = rowsFromTop.begin(); id != rowsFromTop.end(); ++id) {
        auto* row = rowOf_(*id);
        if (!row) break;
        graphene_rect_t bounds;
        if (!gtk_widget_compute_bounds(row->gobj(), list_.gobj(), &bounds)) continue;
        // The first row whose bottom lies below the line is taken. With rows at 0 to 40 and 40 to
        // 80 and the line at 50, the second is held and y is 40.
        if (bounds.origin.y + bounds.size.height > line.y) {
            held.y = bounds.origin.y;
            first = id;
            break;
        }
    }
    if (first == rowsFromTop.end()) return;
    held.rows.assign(first, rowsFromTop.end());
    // With a scroll value of 0, a view of 600 and rows ending at 450, 150 was empty.
    held.emptyBelow = std::max(0.0, held.value + adjustment->get_page_size() - rowsEnd());
    held_ = std::move(held);
    afterLayout_.disconnect();
    // The last argument puts restore behind the signal's ordinary handlers, so it reads the rows'
    // new places.
    afterLayout_ = clock->signal_layout().connect([this] { restore(); }, true);
}

void KavoScrollAnchor::restore() {
    afterLayout_.disconnect();
    const auto held = std::exchange(held_, std::nullopt);
    if (!held) return;
    const auto adjustment = scroller_.get_vadjustment();
    // The held row where it was, else the first row below it still listed; with neither, the top.
    double value = 0;
    for (const auto& id : held->rows) {
        auto* row = rowOf_(id);
        graphene_rect_t bounds;
        if (!row || !gtk_widget_compute_bounds(row->gobj(), list_.gobj(), &bounds)) continue;
        // With value 200 and y 240, a row of 60 added above moves the held one to 300: 200 + 300 -
        // 240 = 260, and it is still 40 below the view's top.
        value = held->value + bounds.origin.y - held->y;
        break;
    }
    // Rows that left from below are not made up for with empty room.
    const double furthest = rowsEnd() + held->emptyBelow - adjustment->get_page_size();
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires, when
    // the rows are shorter than the view.
    value = std::clamp(value, 0.0, std::max(0.0, furthest));
    fitRoomTo(value);
    adjustment->set_value(value);
}

// Measures the visible rows, not the list's height, which may include room given by fitRoomTo.
// Without rows only the margins remain.
double KavoScrollAnchor::rowsEnd() const {
    double end = 0;
    for (auto* row = list_.get_first_child(); row; row = row->get_next_sibling()) {
        graphene_rect_t bounds;
        if (row->get_visible() && gtk_widget_compute_bounds(row->gobj(), list_.gobj(), &bounds))
            end = std::max(end, static_cast<double>(bounds.origin.y + bounds.size.height));
    }
    return list_.get_margin_top() + end + list_.get_margin_bottom();
}

void KavoScrollAnchor::fitRoomTo(double value) {
    const auto adjustment = scroller_.get_vadjustment();
    const double upper = value + adjustment->get_page_size();
    if (value <= 0 || upper <= rowsEnd()) {
        releaseRoom();
        return;
    }
    // The request is the list's own height, without its margins.
    list_.set_size_request(-1, static_cast<int>(std::ceil(upper)) - list_.get_margin_top() - list_.get_margin_bottom());
    roomy_ = true;
    // Until the list is laid out again, the adjustment would hold the value to the rows' height.
    if (upper > adjustment->get_upper()) adjustment->set_upper(upper);
}

void KavoScrollAnchor::fitRoomToScroll() {
    if (!roomy_) return;
    const auto adjustment = scroller_.get_vadjustment();
    if (adjustment->get_value() <= 0) {
        releaseRoom();
        return;
    }
    // Scrolled back up, the list needs less room: none to scroll down into.
    const int wanted = static_cast<int>(std::ceil(adjustment->get_value() + adjustment->get_page_size())) -
                       list_.get_margin_top() - list_.get_margin_bottom();
    int width = -1, height = -1;
    list_.get_size_request(width, height);
    // Never grows the request: with margins of 10 and 10 and a view of 600, scrolling from 100 to
    // 60 takes it from 680 to 640, and scrolling down does not bring it back.
    if (wanted < height) list_.set_size_request(-1, wanted);
}

void KavoScrollAnchor::releaseRoom() {
    // Clears the request only if fitRoomTo had set one.
    if (!std::exchange(roomy_, false)) return;
    list_.set_size_request(-1, -1);
}

}  // namespace vorn
