#include "kit/Design/VornChipScroller.hpp"

#include <gtkmm/adjustment.h>

#include <algorithm>
#include <cmath>

namespace vorn {

VornChipScroller::VornChipScroller() : wheel_(Gtk::EventControllerScroll::create()) {
    // Scrolled without a scrollbar, the row's width not following its chips'.
    set_policy(Gtk::PolicyType::EXTERNAL, Gtk::PolicyType::NEVER);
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
