#include "kit/Design/VornFloatingPanelPlacement.hpp"

#include <algorithm>

namespace vorn {
namespace {

constexpr double liftAboveCentre = 40;
constexpr double bottomMargin = 24;

// Keeps [start, start + length) inside [low, low + room); a panel larger than the room starts at low.
double within(double start, double length, double low, double room) {
    return std::max(low, std::min(start, low + room - length));
}

}  // namespace

VornScreenPoint VornFloatingPanelPlacement::centred(const Gdk::Rectangle& visibleFrame, int width, int height) {
    const double frameHeight = visibleFrame.get_height();
    // How far the panel's bottom edge stays above the frame's bottom edge.
    const double raise = std::max(frameHeight / 2 - height / 2.0 + liftAboveCentre, bottomMargin);
    return {visibleFrame.get_x() + visibleFrame.get_width() / 2.0 - width / 2.0,
            visibleFrame.get_y() + frameHeight - raise - height};
}

VornScreenPoint VornFloatingPanelPlacement::anchored(const Gdk::Rectangle& anchor, int height) {
    return {static_cast<double>(anchor.get_x()), static_cast<double>(anchor.get_y() + anchor.get_height() - height)};
}

VornScreenPoint VornFloatingPanelPlacement::nearPointer(VornScreenPoint pointer, const Gdk::Rectangle& visibleFrame,
                                                        int width, int height) {
    const bool below = pointer.y < visibleFrame.get_y() + visibleFrame.get_height() / 2.0;
    const double x = pointer.x - width / 2.0;
    const double y = below ? pointer.y + pointerGap : pointer.y - pointerGap - height;
    return {within(x, width, visibleFrame.get_x(), visibleFrame.get_width()),
            within(y, height, visibleFrame.get_y(), visibleFrame.get_height())};
}

}  // namespace vorn
