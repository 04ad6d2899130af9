/*
 * Follows a drag from this region and works out whether it is inside or outside the host window.
 * `began` starts one of two watches, a timer comparing screen positions or the window's own enter
 * and leave events, and both feed `setOutside`, which reports changes only. `ended` takes a last
 * reading, reports the return to inside, stops the watch and then announces a tear-off if the drag
 * finished outside.
 */
#include "kit/Design/VornTearOffDragRegion.hpp"

#include <gio/gio.h>
#include <glibmm/main.h>

namespace vorn {
namespace {

// The value owns what it holds: the string is copied in, and the new file's reference is handed
// over by `g_value_take_object`. The provider keeps its own copy, so the value is unset here.
Glib::RefPtr<Gdk::ContentProvider> providerFor(const VornTearOffContent& content) {
    GValue value = G_VALUE_INIT;
    if (const auto* text = std::get_if<std::string>(&content)) {
        g_value_init(&value, G_TYPE_STRING);
        g_value_set_string(&value, text->c_str());
    } else {
        g_value_init(&value, G_TYPE_FILE);
        GFile* file = g_file_new_for_path(std::get<std::filesystem::path>(content).c_str());
        g_value_take_object(&value, file);
    }
    auto provider = Glib::wrap(gdk_content_provider_new_for_value(&value));
    g_value_unset(&value);
    return provider;
}

}  // namespace

VornTearOffDragRegion::VornTearOffDragRegion(std::function<void(bool outside)> stateChanged,
                                             std::function<void(std::optional<VornScreenPoint> where)> dropped,
                                             VornTearOffContent content)
    : onTearOffStateChanged(std::move(stateChanged)),
      onTearOffDropped(std::move(dropped)),
      content_(std::move(content)),
      source_(Gtk::DragSource::create()) {
    set_cursor("grab");
    source_->set_actions(Gdk::DragAction::COPY);
    source_->signal_prepare().connect([this](double, double) { return prepare(); }, false);
    source_->signal_drag_begin().connect([this](const Glib::RefPtr<Gdk::Drag>&) { began(); });
    // A drop outside is a tear-off, not a failed drag: no animation back to the window.
    source_->signal_drag_cancel().connect(
        [this](const Glib::RefPtr<Gdk::Drag>&, Gdk::DragCancelReason) { return isOutsideHost_; }, false);
    source_->signal_drag_end().connect([this](const Glib::RefPtr<Gdk::Drag>&, bool) { ended(); });
    add_controller(source_);
}

// The timer and the motion handlers capture `this`, so they must be gone before the region is.
VornTearOffDragRegion::~VornTearOffDragRegion() { stopWatchingHost(); }

Glib::RefPtr<Gdk::ContentProvider> VornTearOffDragRegion::prepare() const { return providerFor(content_); }

void VornTearOffDragRegion::began() {
    isTracking_ = true;
    isOutsideHost_ = false;
    stopWatchingHost();
    // Looked up at each drag, since the region may have moved to another window. Without a host
    // window nothing is watched and no change is reported.
    host_ = dynamic_cast<Gtk::Window*>(get_root());
    if (!host_) return;
    if (VornScreenPlacement::canPlaceWindows(get_display())) {
        // The pointer's screen position against the window's frame, grown by a small margin.
        pointerWatch_ = Glib::signal_timeout().connect(
            [this] {
                checkPointer();
                // True keeps the timer running until `stopWatchingHost` disconnects it.
                return true;
            },
            pointerWatchIntervalMs);
        return;
    }
    // Without screen positions, the window's own drag-over reports tell when the drag leaves it.
    hostMotion_ = Gtk::DropControllerMotion::create();
    hostMotion_->signal_enter().connect([this](double, double) { setOutside(false); });
    hostMotion_->signal_leave().connect([this] { setOutside(true); });
    host_->add_controller(hostMotion_);
}

void VornTearOffDragRegion::checkPointer() {
    const auto frame = host_ ? VornScreenPlacement::frame(*host_) : std::nullopt;
    const auto pointer = VornScreenPlacement::pointer(get_display());
    // An unknown position leaves the last state standing, which keeps the result of the enter and
    // leave events when `ended` calls this.
    if (!frame || !pointer) return;
    // For a frame at x 100 and 800 wide, x from 96 to 904 counts as inside and 905 as outside.
    const bool inside = pointer->x >= frame->get_x() - outsideMargin &&
                        pointer->x <= frame->get_x() + frame->get_width() + outsideMargin &&
                        pointer->y >= frame->get_y() - outsideMargin &&
                        pointer->y <= frame->get_y() + frame->get_height() + outsideMargin;
    setOutside(!inside);
}

void VornTearOffDragRegion::setOutside(bool outside) {
    if (!isTracking_ || outside == isOutsideHost_) return;
    isOutsideHost_ = outside;
    if (onTearOffStateChanged) onTearOffStateChanged(outside);
}

void VornTearOffDragRegion::ended() {
    if (!isTracking_) return;
    checkPointer();
    // Remembered first, because `setOutside(false)` clears the flag. That call must in turn come
    // before `isTracking_` is cleared, or it would return early and the listener would never hear
    // that the outside state is over.
    const bool wasOutside = isOutsideHost_;
    const auto where = VornScreenPlacement::pointer(get_display());
    setOutside(false);
    isTracking_ = false;
    stopWatchingHost();
    // Called last, so the callback finds the region idle and no longer watching.
    if (wasOutside && onTearOffDropped) onTearOffDropped(where);
}

void VornTearOffDragRegion::stopWatchingHost() {
    pointerWatch_.disconnect();
    if (host_ && hostMotion_) host_->remove_controller(hostMotion_);
    hostMotion_.reset();
    host_ = nullptr;
}

}  // namespace vorn
