/*
 * Turns a cutout strength into a paint: paper colour at that alpha, or an erasing alpha where 0.6
 * becomes 0.69 and 0.4 becomes 0.55.
 */
#include "kit/Design/Emblems/VornEmblemTone.hpp"

#include <algorithm>
#include <cmath>

namespace vorn {

VornFlatPaint VornEmblemTone::cutout(double strength) const {
    if (!isWhiteGlass) return VornFlatPaint::paint(paperColor.withOpacity(strength));
    // Tested first, because max and min would pass a not-a-number straight through.
    if (std::isnan(strength)) return VornFlatPaint::cutout(1);
    return VornFlatPaint::cutout(std::min(std::max(1.15 * strength, 0.55), 1.0));
}

}  // namespace vorn
