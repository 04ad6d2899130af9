/*
 * Follows a primary-button drag from press to release. A press either is denied, when it lands on
 * a control that tracks drags, or records where the pointer and the window were. Updates past the
 * threshold then move the window by the pointer's travel and report it, or hand the drag to the
 * compositor when the pointer's place is unknown or windows cannot be placed. Release, Escape,
 * loss of focus and hiding all end in resetDragState, which decides from didStartDragging_ whether
 * there was a drag to cancel.
 */
#include "kit/Design/VornDraggableFloatingPanel.hpp"

#include <cmath>

#include <gdkmm/toplevel.h>
#include <gtkmm/entry.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/text.h>
#include <gtkmm/textview.h>

#include "kit/Design/VornCustomDragTrackingView.hpp"

namespace vorn {

VornDraggableFloatingPanel::VornDraggableFloatingPanel() : gesture_(Gtk::GestureDrag::create()) {
    screenMouseLocationProvider = [this] { return VornScreenPlacement::pointer(get_display()); };
    gesture_->set_button(GDK_BUTTON_PRIMARY);
    // Seen before the controls beneath, which keep the press until the panel claims it.
    gesture_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    gesture_->signal_drag_begin().connect([this](double x, double y) { pressed(x, y); });
    gesture_->signal_drag_update().connect([this](double x, double y) { dragged(x, y); });
    gesture_->signal_drag_end().connect([this](double, double) { released(); });
    add_controller(gesture_);
    // The signal also fires when the panel becomes active, which must not end a drag.
    property_is_active().signal_changed().connect([this] {
        if (!is_active()) resetDragState(true);
    });
    signal_hide().connect([this] { resetDragState(true); });
}

VornDraggableFloatingPanel::~VornDraggableFloatingPanel() = default;

bool VornDraggableFloatingPanel::isInteractiveControlThatTracksDrag(Gtk::Widget* widget) {
    // The widget picked is the innermost one, so its ancestors are tried too: a label inside a
    // tracking view counts as part of that view. Null, for a press on nothing, gives false.
    for (; widget; widget = widget->get_parent()) {
        if (dynamic_cast<Gtk::Text*>(widget) || dynamic_cast<Gtk::Entry*>(widget) ||
            dynamic_cast<Gtk::TextView*>(widget) || dynamic_cast<Gtk::Scale*>(widget) ||
            dynamic_cast<Gtk::Scrollbar*>(widget) || dynamic_cast<VornCustomDragTrackingView*>(widget))
            return true;
    }
    return false;
}

void VornDraggableFloatingPanel::cancelOperation() {
    // Done first, so that if the owner hides the panel on Escape, the hide handler finds no drag
    // left to cancel.
    resetDragState(true);
    VornFloatingPanelWindow::cancelOperation();
}

void VornDraggableFloatingPanel::pressed(double x, double y) {
    // Starts from a clean state, without reporting a cancellation.
    resetDragState(false);
    if (isInteractiveControlThatTracksDrag(pick(x, y, Gtk::PickFlags::DEFAULT))) {
        gesture_->set_state(Gtk::EventSequenceState::DENIED);
        return;
    }
    trackingPotentialDrag_ = true;
    const auto frame = VornScreenPlacement::frame(*this);
    dragStartScreenPoint_ =
        screenMouseLocationProvider ? screenMouseLocationProvider().value_or(VornScreenPoint{}) : VornScreenPoint{};
    dragStartWindowOrigin_ =
        frame ? VornScreenPoint{static_cast<double>(frame->get_x()), static_cast<double>(frame->get_y())}
              : VornScreenPoint{};
}

void VornDraggableFloatingPanel::dragged(double offsetX, double offsetY) {
    // Also drops the updates that follow a hand-over to the compositor.
    if (!trackingPotentialDrag_) return;
    const auto pointer = screenMouseLocationProvider ? screenMouseLocationProvider() : std::nullopt;
    if (!pointer || !VornScreenPlacement::canPlaceWindows(get_display())) {
        // The compositor alone can move the window: hand the drag over once it passes the threshold.
        if (std::hypot(offsetX, offsetY) < dragThreshold) return;
        double startX = 0, startY = 0;
        gesture_->get_start_point(startX, startY);
        auto toplevel = std::dynamic_pointer_cast<Gdk::Toplevel>(get_surface());
        if (toplevel)
            toplevel->begin_move(gesture_->get_device(), GDK_BUTTON_PRIMARY, startX, startY,
                                 gesture_->get_current_event_time());
        // didStartDragging_ stays false on this path, so the release reports no drag.
        trackingPotentialDrag_ = false;
        gesture_->set_state(Gtk::EventSequenceState::CLAIMED);
        return;
    }
    // Measured on the screen, not with the gesture's offsets: those are relative to the window,
    // which moves along with the pointer. Pressed at (100, 100) with the window at (300, 200), a
    // pointer at (103, 104) has travelled 5 pixels, and the window goes to (303, 204).
    const double dx = pointer->x - dragStartScreenPoint_.x;
    const double dy = pointer->y - dragStartScreenPoint_.y;
    const bool beginning = !didStartDragging_;
    if (beginning) {
        // Checked only until the drag starts; after that, the pointer may come back close to its
        // start and the panel still follows.
        if (std::hypot(dx, dy) < dragThreshold) return;
        didStartDragging_ = true;
        // From here on the press is the panel's: the control under it no longer sees a click.
        gesture_->set_state(Gtk::EventSequenceState::CLAIMED);
        set_cursor("grabbing");
    }
    currentOrigin_ = {dragStartWindowOrigin_.x + dx, dragStartWindowOrigin_.y + dy};
    VornScreenPlacement::move(*this, static_cast<int>(std::lround(currentOrigin_.x)),
                              static_cast<int>(std::lround(currentOrigin_.y)));
    // Built from the position asked for, as the window system may apply the move later.
    const auto frame = frameAt(currentOrigin_);
    if (beginning && onDragBegan) onDragBegan(frame);
    if (onDragMoved) onDragMoved(frame);
}

void VornDraggableFloatingPanel::released() {
    // Read before the reset clears it: a press that never became a drag is not reported.
    const bool dragged = didStartDragging_;
    const auto origin = currentOrigin_;
    resetDragState(false);
    if (dragged && onDragEnded) onDragEnded(origin);
}

void VornDraggableFloatingPanel::resetDragState(bool notifyCancelled) {
    // The flags are cleared before the callback runs, so a callback that hides the panel does not
    // cause a second cancellation.
    const bool wasDragging = didStartDragging_;
    trackingPotentialDrag_ = false;
    didStartDragging_ = false;
    // A null cursor gives back the inherited one.
    if (wasDragging) set_cursor(Glib::RefPtr<Gdk::Cursor>());
    if (notifyCancelled && wasDragging && onDragCancelled) onDragCancelled();
}

Gdk::Rectangle VornDraggableFloatingPanel::frameAt(VornScreenPoint origin) const {
    return Gdk::Rectangle(static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)), get_width(),
                          get_height());
}

}  // namespace vorn
