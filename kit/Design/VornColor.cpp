/*
 * Limits each component to 0...1 before printing: colours as whole bytes (0.5 gives 128), opacity
 * with three decimals.
 */
#include "kit/Design/VornColor.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace vorn {

std::string VornColor::css() const {
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return fmt::format("rgba({},{},{},{:.3f})", byte(red), byte(green), byte(blue), std::clamp(opacity, 0.0, 1.0));
}

}  // namespace vorn
