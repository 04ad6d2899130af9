#pragma once

#include <functional>
#include <optional>

#include <gdkmm/rectangle.h>
#include <gtkmm/gesturedrag.h>

#include "kit/Design/VornFloatingPanelWindow.hpp"
#include "kit/Design/VornScreenPlacement.hpp"

namespace vorn {

// A floating panel that moves when its background is dragged by 4 pixels or more, leaving alone
// the controls that track the pointer themselves (text fields, text views, sliders, scroll bars
// and VornCustomDragTrackingView widgets), and reports the drag. A press that moves less stays an
// ordinary click; once the panel moves, the press no longer reaches the control under it.
// Where clients cannot place windows (Wayland), the compositor moves the panel and no drag is
// reported.
class VornDraggableFloatingPanel : public VornFloatingPanelWindow {
public:
    static constexpr double dragThreshold = 4;

    VornDraggableFloatingPanel();
    ~VornDraggableFloatingPanel() override;

    std::function<void(const Gdk::Rectangle& frame)> onDragBegan;  // after the first move
    std::function<void(const Gdk::Rectangle& frame)> onDragMoved;  // every move, the first included
    std::function<void(VornScreenPoint origin)> onDragEnded;       // the button was released
    // A started drag ended by Escape, by losing the focus or by hiding the panel.
    std::function<void()> onDragCancelled;
    // Where the pointer is on the screen; replaceable.
    std::function<std::optional<VornScreenPoint>()> screenMouseLocationProvider;

    // Whether a press on `widget` belongs to a control that tracks the pointer itself.
    static bool isInteractiveControlThatTracksDrag(Gtk::Widget* widget);

protected:
    // A drag in progress is cancelled before the owner hears of Escape.
    void cancelOperation() override;

private:
    void pressed(double x, double y);
    void dragged(double offsetX, double offsetY);
    void released();
    // Ends any drag; reports a started one as cancelled when asked.
    void resetDragState(bool notifyCancelled);
    Gdk::Rectangle frameAt(VornScreenPoint origin) const;

    Glib::RefPtr<Gtk::GestureDrag> gesture_;
    bool trackingPotentialDrag_ = false;
    bool didStartDragging_ = false;
    VornScreenPoint dragStartScreenPoint_;
    VornScreenPoint dragStartWindowOrigin_;
    VornScreenPoint currentOrigin_;
};

}  // namespace vorn
