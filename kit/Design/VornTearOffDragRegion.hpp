#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include <gtkmm/box.h>
#include <gtkmm/dragsource.h>
#include <gtkmm/dropcontrollermotion.h>
#include <gtkmm/window.h>

#include "kit/Design/VornScreenPlacement.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// What a tear-off drag carries to whoever accepts the drop: a text or a file.
using VornTearOffContent = std::variant<std::string, std::filesystem::path>;

// A region (shown with the open-hand pointer) whose content can be dragged out of its window. It
// reports when the drag leaves the window (by more than 4 pixels where the display tells screen
// positions, X11) and comes back, and where the pointer was when the drag ended outside: the
// screen position where the display tells it, else nothing. The drag starts once the pointer has
// moved the desktop's drag threshold; a drop inside the window is no tear-off.
class VornTearOffDragRegion : public Gtk::Box {
public:
    static constexpr double outsideMargin = 4;

    VornTearOffDragRegion(std::function<void(bool outside)> onTearOffStateChanged,
                          std::function<void(std::optional<VornScreenPoint> where)> onTearOffDropped,
                          VornTearOffContent content);
    ~VornTearOffDragRegion() override;

    std::function<void(bool outside)> onTearOffStateChanged;
    std::function<void(std::optional<VornScreenPoint> where)> onTearOffDropped;
    void setContent(VornTearOffContent content) { content_ = std::move(content); }

    bool isTracking() const { return isTracking_; }
    bool isOutsideHost() const { return isOutsideHost_; }

private:
    Glib::RefPtr<Gdk::ContentProvider> prepare() const;
    void began();
    void checkPointer();
    void setOutside(bool outside);
    void ended();
    void stopWatchingHost();

    VornTearOffContent content_;
    Glib::RefPtr<Gtk::DragSource> source_;
    Glib::RefPtr<Gtk::DropControllerMotion> hostMotion_;
    static constexpr unsigned pointerWatchIntervalMs = 16;
    Gtk::Window* host_ = nullptr;
    ScopedConnection pointerWatch_;
    bool isTracking_ = false;
    bool isOutsideHost_ = false;
};

}  // namespace vorn
