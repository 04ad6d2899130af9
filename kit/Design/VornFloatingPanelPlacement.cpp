#include "kit/Design/VornFloatingPanelPlacement.hpp"

#include <algorithm>

namespace vorn {
namespace {

constexpr double liftAboveCentre = 40;
constexpr double bottomMargin = 24;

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

}  // namespace vorn
