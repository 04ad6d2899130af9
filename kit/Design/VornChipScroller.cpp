#include "kit/Design/VornChipScroller.hpp"

#include <gtkmm/adjustment.h>
#include <gtkmm/scrollbar.h>

#include "kit/Design/VornAfterLayout.hpp"
#include "kit/Design/VornScrollIntoView.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorn {

VornChipScroller::VornChipScroller() : wheel_(Gtk::EventControllerScroll::create()) {
    set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::NEVER);
    // An overlay scrollbar shows only under the pointer, where it lies across the chips and takes
    // their clicks; one of its own below them shows that the row goes on and covers nothing.
    set_overlay_scrolling(false);
    add_css_class("vorn-chip-scroller");
    set_has_frame(false);
    // The scrolled window turns a plain wheel sideways only with Shift held.
    wheel_->set_flags(Gtk::EventControllerScroll::Flags::VERTICAL);
    wheel_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    wheel_->signal_scroll().connect(sigc::mem_fun(*this, &VornChipScroller::scrollSideways), false);
    add_controller(wheel_);
    // The adjustment counts from the left whatever the direction.
    const auto adjustment = get_hadjustment();
    adjustment->signal_value_changed().connect(sigc::mem_fun(*this, &VornChipScroller::rememberPosition));
    adjustment->signal_changed().connect(sigc::mem_fun(*this, &VornChipScroller::restorePosition));
    signal_direction_changed().connect([this](Gtk::TextDirection) { restorePosition(); });
}

VornChipScroller::~VornChipScroller() { forgetKeptChip(); }

void VornChipScroller::forgetKeptChip() {
    if (kept_) g_object_remove_weak_pointer(G_OBJECT(kept_), reinterpret_cast<gpointer*>(&kept_));
    kept_ = nullptr;
}

void VornChipScroller::keepInView(Gtk::Widget& chip) {
    forgetKeptChip();
    kept_ = chip.gobj();
    g_object_add_weak_pointer(G_OBJECT(kept_), reinterpret_cast<gpointer*>(&kept_));
    showKeptChipAfterLayout();
}

void VornChipScroller::showKeptChipAfterLayout() {
    // Until then the chips' places are those of the row before the change: another direction, other
    // texts, or a chip not yet restyled as the selected one.
    if (!kept_ || std::exchange(keptChipPending_, true)) return;
    VornAfterLayout::call(*this, [this] {
        keptChipPending_ = false;
        showKeptChip();
    });
}

void VornChipScroller::showKeptChip() {
    auto* row = get_child() ? get_child()->get_first_child() : nullptr;
    graphene_rect_t bounds;
    if (!kept_ || !row || !gtk_widget_compute_bounds(kept_, row->gobj(), &bounds) || bounds.size.width <= 0) return;
    // The row's own coordinates count from its left edge, as the adjustment does.
    const auto adjustment = get_hadjustment();
    adjustment->set_value(
        VornScrollIntoView::valueShowing(*adjustment, bounds.origin.x, bounds.origin.x + bounds.size.width));
}

Gtk::SizeRequestMode VornChipScroller::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH; }

void VornChipScroller::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                     int& minimumBaseline, int& naturalBaseline) const {
    Gtk::ScrolledWindow::measure_vfunc(orientation, forSize, minimum, natural, minimumBaseline, naturalBaseline);
    const auto* row = get_child();
    if (orientation != Gtk::Orientation::VERTICAL || forSize < 0 || !row) return;
    // GTK asks room for a scrollbar shown only when needed from the chips' own height; the row
    // asks for it here, at the widths where the scrollbar shows.
    int rowMinimum = 0, rowNatural = 0, ignored = -1;
    row->measure(Gtk::Orientation::HORIZONTAL, -1, rowMinimum, rowNatural, ignored, ignored);
    if (rowMinimum <= forSize) return;
    int barMinimum = 0, barNatural = 0;
    get_hscrollbar()->measure(Gtk::Orientation::VERTICAL, -1, barMinimum, barNatural, ignored, ignored);
    minimum += barMinimum;
    natural += barNatural;
}

bool VornChipScroller::rightToLeft() const { return get_direction() == Gtk::TextDirection::RTL; }

void VornChipScroller::rememberPosition() {
    if (restoring_) return;
    const auto adjustment = get_hadjustment();
    const double end = adjustment->get_upper() - adjustment->get_page_size();
    distanceFromStart_ =
        rightToLeft() ? end - adjustment->get_value() : adjustment->get_value() - adjustment->get_lower();
}

void VornChipScroller::restorePosition() {
    const auto adjustment = get_hadjustment();
    const double end = std::max(adjustment->get_lower(), adjustment->get_upper() - adjustment->get_page_size());
    restoring_ = true;
    adjustment->set_value(rightToLeft() ? end - distanceFromStart_ : adjustment->get_lower() + distanceFromStart_);
    restoring_ = false;
    showKeptChipAfterLayout();
}

bool VornChipScroller::scrollSideways(double, double dy) {
    const auto adjustment = get_hadjustment();
    const double page = adjustment->get_page_size();
    if (dy == 0 || adjustment->get_upper() - adjustment->get_lower() <= page) return false;
    // A wheel notch moves as far as the scrolled window's own wheel step; a touchpad moves by its pixels.
    const bool notches = gtk_event_controller_scroll_get_unit(wheel_->gobj()) == GDK_SCROLL_UNIT_WHEEL;
    const double distance = dy * (notches ? std::pow(page, 2.0 / 3.0) : 1.0);
    // Scrolling down moves on towards the row's end.
    adjustment->set_value(adjustment->get_value() + (rightToLeft() ? -distance : distance));
    return true;
}

}  // namespace vorn
