#pragma once

#include <vector>

namespace vorn {

// A descriptor of what an image looks like, for telling similar images from different ones: the
// image's brightness on a 16 x 16 grid, with its mean removed and scaled to unit length, so that
// brightness and contrast changes matter little.
struct VornFeaturePrint {
    static constexpr int gridSize = 16;
    std::vector<float> values;

    // 0 for the same picture, up to 2 for opposite ones.
    float distance(const VornFeaturePrint& other) const;
};

}  // namespace vorn
