#include "kit/Design/VornHeightSharing.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vorn {
namespace {

struct Range {
    double lowest = 0;
    double highest = 0;
};

// The heights at `share` of each natural height, each held within its range.
std::vector<double> atShare(double share, const std::vector<Range>& ranges) {
    std::vector<double> heights;
    heights.reserve(ranges.size());
    for (const auto& range : ranges) heights.push_back(std::clamp(share * range.highest, range.lowest, range.highest));
    return heights;
}

double sum(const std::vector<double>& heights) { return std::accumulate(heights.begin(), heights.end(), 0.0); }

}  // namespace

std::vector<int> VornHeightSharing::heights(int available, const std::vector<Part>& parts) const {
    std::vector<Range> ranges;
    double minimums = 0, naturals = 0;
    for (const auto& part : parts) {
        const double natural = std::max(part.natural, part.minimum);
        ranges.push_back({static_cast<double>(part.minimum), natural});
        minimums += part.minimum;
        naturals += natural;
    }
    std::vector<int> whole;
    if (naturals <= available || minimums >= available) {
        for (const auto& range : ranges)
            whole.push_back(static_cast<int>(naturals <= available ? range.highest : range.lowest));
        return whole;
    }
    // The floors hold while they fit together; else the minimums are all that is left to hold.
    auto floored = ranges;
    for (auto& range : floored)
        range.lowest = std::max(range.lowest, std::min(range.highest, std::floor(floorShare * available)));
    if (sum(atShare(0, floored)) <= available) ranges = floored;

    // The share at which the heights fill the column: the sum grows with it, so halving finds it.
    double low = 0, high = 1;
    for (int step = 0; step < 50; ++step) {
        const double middle = (low + high) / 2;
        (sum(atShare(middle, ranges)) <= available ? low : high) = middle;
    }
    const auto exact = atShare(low, ranges);
    // Whole pixels, the ones left over going to the parts that lost the most to rounding down.
    int left = available;
    for (double height : exact) {
        whole.push_back(static_cast<int>(std::floor(height)));
        left -= whole.back();
    }
    std::vector<std::size_t> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return exact[a] - std::floor(exact[a]) > exact[b] - std::floor(exact[b]);
    });
    for (std::size_t i = 0; left > 0 && i < order.size(); ++i)
        if (whole[order[i]] < ranges[order[i]].highest) {
            ++whole[order[i]];
            --left;
        }
    return whole;
}

}  // namespace vorn
