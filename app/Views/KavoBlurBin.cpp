/*
 * Draws its one child through a blur whose radius is animated on the frame clock. `setBlurred`
 * sets the target and starts a tick callback, each tick moves `radius_` and queues a redraw, and
 * the snapshot uses the radius it finds. The child is held by reference and must outlive this
 * widget, whose destructor unparents it.
 */
#include "app/Views/KavoBlurBin.hpp"

#include <gdkmm/frameclock.h>
#include <gtk/gtk.h>
#include <gtkmm/binlayout.h>
#include <gtkmm/snapshot.h>

namespace vorn {

namespace {
constexpr double durationMicroseconds = 180000;
}

KavoBlurBin::KavoBlurBin(Gtk::Widget& child) : child_(child) {
    set_layout_manager(Gtk::BinLayout::create());
    set_hexpand(true);
    set_vexpand(true);
    child_.set_parent(*this);
}

KavoBlurBin::~KavoBlurBin() {
    if (tickID_) remove_tick_callback(tickID_);
    child_.unparent();
}

void KavoBlurBin::setBlurred(bool blurred, double radius) {
    const double target = blurred ? radius : 0;
    if (target == target_) return;
    // A change midway starts from the radius now on screen, so nothing jumps.
    from_ = radius_;
    target_ = target;
    // Zero makes the next tick take its own frame time as the start.
    startTime_ = 0;
    if (!tickID_) tickID_ = add_tick_callback(sigc::mem_fun(*this, &KavoBlurBin::tick));
}

bool KavoBlurBin::tick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (startTime_ == 0) startTime_ = now;
    const double t = std::min(1.0, static_cast<double>(now - startTime_) / durationMicroseconds);
    // Halfway through the time, three quarters of the change is done.
    const double eased = 1 - (1 - t) * (1 - t);  // ease-out
    radius_ = from_ + (target_ - from_) * eased;
    queue_draw();
    if (t < 1) return true;
    // Cleared before the signal, so a handler can start a new easing.
    tickID_ = 0;
    settled_.emit();
    return false;
}

void KavoBlurBin::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (radius_ <= 0.01) {
        snapshot_child(child_, snapshot);
        return;
    }
    gtk_snapshot_push_blur(snapshot->gobj(), radius_);
    snapshot_child(child_, snapshot);
    gtk_snapshot_pop(snapshot->gobj());
}

}  // namespace vorn
