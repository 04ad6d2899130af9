/*
 * Rearranges a service list that is passed by value, so each function edits its own copy and
 * returns the result. Dragging and stepping both look up a position by id, change the vector and
 * finish by renumbering, so the order indexes end up matching the places. They work on places in
 * the vector and don't read the old order indexes, so the caller passes the list in the order it
 * is shown.
 */
#include "core/Services/KavoServiceListOrdering.hpp"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

std::optional<std::size_t> positionOf(const std::vector<KavoServiceInstance>& services, const VornUUID& id) {
    const auto found = std::find_if(services.begin(), services.end(),
                                    [&](const KavoServiceInstance& service) { return service.id == id; });
    if (found == services.end()) return std::nullopt;
    return static_cast<std::size_t>(found - services.begin());
}

// Closes gaps and removes duplicates: indexes 3, 3, 9 become 0, 1, 2.
std::vector<KavoServiceInstance> renumbered(std::vector<KavoServiceInstance> services) {
    for (std::size_t position = 0; position < services.size(); ++position)
        services[position].orderIndex = static_cast<std::int64_t>(position);
    return services;
}

}  // namespace

std::vector<KavoServiceInstance> KavoServiceListOrdering::sortedByOrderIndex(
    std::vector<KavoServiceInstance> services) {
    std::stable_sort(services.begin(), services.end(), [](const KavoServiceInstance& a, const KavoServiceInstance& b) {
        return a.orderIndex < b.orderIndex;
    });
    return services;
}

std::optional<std::vector<KavoServiceInstance>> KavoServiceListOrdering::reordered(
    std::vector<KavoServiceInstance> services, const VornUUID& draggedID, const VornUUID& targetID) {
    if (draggedID == targetID) return std::nullopt;
    const auto from = positionOf(services, draggedID);
    const auto to = positionOf(services, targetID);
    // An unknown id on either side gives nothing, before anything has been moved.
    if (!from || !to) return std::nullopt;
    auto dragged = std::move(services[*from]);
    services.erase(services.begin() + static_cast<std::ptrdiff_t>(*from));
    // The target position was taken before the erase, which gives the two drop directions. In A B
    // C D, dragging A onto C erases to B C D and inserts at 2, giving B C A D; dragging D onto B
    // inserts at 1, giving A D B C. The last position is still valid, as it then equals the end of
    // the shortened list.
    services.insert(services.begin() + static_cast<std::ptrdiff_t>(*to), std::move(dragged));
    return renumbered(std::move(services));
}

std::optional<std::vector<KavoServiceInstance>> KavoServiceListOrdering::moved(
    std::vector<KavoServiceInstance> services, const VornUUID& serviceID, int direction) {
    const auto position = positionOf(services, serviceID);
    if (!position) return std::nullopt;
    // Signed arithmetic lets a step up from position 0 become -1, which the range check refuses
    // instead of wrapping round.
    const auto target = static_cast<std::ptrdiff_t>(*position) + direction;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(services.size())) return std::nullopt;
    std::swap(services[*position], services[static_cast<std::size_t>(target)]);
    return renumbered(std::move(services));
}

}  // namespace vorn
