/*
 * Measures how far apart two prints are, as the Euclidean distance between their values.
 */
#include "kit/Vision/VornFeaturePrint.hpp"

#include <algorithm>
#include <cmath>

namespace vorn {

float VornFeaturePrint::distance(const VornFeaturePrint& other) const {
    // Only entries present in both prints count.
    const std::size_t n = std::min(values.size(), other.values.size());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += (values[i] - other.values[i]) * (values[i] - other.values[i]);
    return static_cast<float>(std::sqrt(sum));
}

}  // namespace vorn
