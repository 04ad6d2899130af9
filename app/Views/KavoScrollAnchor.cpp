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
    scroller_.add_controller(pointer);
    connections_.push_back(scroller_.get_vadjustment()->signal_value_changed().connect([this] { fitRoomToScroll(); }));
}

void KavoScrollAnchor::keepThroughChange(const std::vector<VornUUID>& rowsFromTop) {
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
    auto clock = scroller_.get_frame_clock();
    // The line the held row crosses, or lies first below: the pointer's, else the top of the view.
    const graphene_point_t inScroller = GRAPHENE_POINT_INIT(0.f, static_cast<float>(pointerY_.value_or(0)));
    graphene_point_t line;
    if (!clock || !gtk_widget_compute_point(GTK_WIDGET(scroller_.gobj()), list_.gobj(), &inScroller, &line)) return;
    Held held{scroller_.get_vadjustment()->get_value(), {}};
    bool found = false;
    for (const auto& id : rowsFromTop) {
        auto* row = rowOf_(id);
        if (!row) break;
        graphene_rect_t bounds;
        if (!gtk_widget_compute_bounds(row->gobj(), list_.gobj(), &bounds)) continue;
        held.rows.push_back({id, bounds.origin.y});
        if (bounds.origin.y + bounds.size.height > line.y) {
            found = true;
            break;
        }
    }
    if (!found) return;
    std::reverse(held.rows.begin(), held.rows.end());
    held_ = std::move(held);
    afterLayout_.disconnect();
    afterLayout_ = clock->signal_layout().connect([this] { restore(); }, true);
}

void KavoScrollAnchor::restore() {
    afterLayout_.disconnect();
    const auto held = std::exchange(held_, std::nullopt);
    if (!held) return;
    for (const auto& place : held->rows) {
        auto* row = rowOf_(place.id);
        graphene_rect_t bounds;
        if (!row || !gtk_widget_compute_bounds(row->gobj(), list_.gobj(), &bounds)) continue;
        const double value = held->value + bounds.origin.y - place.y;
        makeRoomFor(value);
        scroller_.get_vadjustment()->set_value(value);
        return;
    }
}

void KavoScrollAnchor::makeRoomFor(double value) {
    const auto adjustment = scroller_.get_vadjustment();
    const double upper = value + adjustment->get_page_size();
    if (upper <= adjustment->get_upper()) return;
    // The request is the list's own height, without its margins.
    list_.set_size_request(-1, static_cast<int>(std::ceil(upper)) - list_.get_margin_top() - list_.get_margin_bottom());
    roomy_ = true;
    // Until the list is laid out again, the adjustment would hold the value to the rows' height.
    adjustment->set_upper(upper);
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
    if (wanted < height) list_.set_size_request(-1, wanted);
}

void KavoScrollAnchor::releaseRoom() {
    if (!std::exchange(roomy_, false)) return;
    list_.set_size_request(-1, -1);
}

}  // namespace vorn
