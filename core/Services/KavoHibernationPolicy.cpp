/*
 * Filters the service list down to the identifiers that may hibernate. Both methods walk the list
 * once, skip what is on screen and look up the live state; the automatic one also weighs idle
 * time, audio and keepAwake. No state is kept, and the current time comes in as an argument.
 */
#include "core/Services/KavoHibernationPolicy.hpp"

namespace vorn {
namespace {

using Clock = std::chrono::system_clock;

bool isShown(const VornUUID& id, const std::optional<VornUUID>& active, const std::optional<VornUUID>& secondary) {
    return (active && *active == id) || (secondary && *secondary == id);
}

// Points into the caller's map; null both for a service without a state and for one not resident
// in memory.
const KavoServiceRuntimeState* residentState(const KavoHibernationPolicy::States& states, const VornUUID& id) {
    const auto it = states.find(id);
    return it != states.end() && it->second.isResidentInMemory() ? &it->second : nullptr;
}

}  // namespace

std::vector<VornUUID> KavoHibernationPolicy::candidatesForAutoHibernation(
    const std::vector<KavoServiceInstance>& services, const States& runtimeStates,
    const std::optional<VornUUID>& activeServiceID, const std::optional<VornUUID>& secondaryVisibleServiceID,
    std::int64_t autoHibernateMinutes, Clock::time_point now) {
    // A threshold beyond what the clock can measure is one that no idle time reaches.
    constexpr std::int64_t maxMinutes =
        std::chrono::duration_cast<std::chrono::minutes>(Clock::duration::max()).count();
    // Checked before the conversion below, which would overflow the clock's ticks for larger
    // values.
    if (autoHibernateMinutes <= 0 || autoHibernateMinutes > maxMinutes) return {};
    const auto threshold = std::chrono::duration_cast<Clock::duration>(std::chrono::minutes(autoHibernateMinutes));

    std::vector<VornUUID> ids;
    for (const auto& service : services) {
        if (isShown(service.id, activeServiceID, secondaryVisibleServiceID) || service.keepAwake) continue;
        const auto* state = residentState(runtimeStates, service.id);
        if (!state || state->isPlayingAudio) continue;
        // A service without a last-active time is measured from its creation. With 15 minutes and
        // 14:00 as the start, 14:15 already qualifies and 14:14 does not.
        const Clock::time_point idleSince = state->lastActiveAt.value_or(service.createdAt);
        // A last-active time after `now` is a negative idle time.
        if (idleSince <= now && now - idleSince >= threshold) ids.push_back(service.id);
    }
    return ids;
}

// Neither idle time nor audio is tested here, so a service playing audio is returned too.
std::vector<VornUUID> KavoHibernationPolicy::inactiveResidentIDs(
    const std::vector<KavoServiceInstance>& services, const States& runtimeStates,
    const std::optional<VornUUID>& activeServiceID, const std::optional<VornUUID>& secondaryVisibleServiceID,
    bool includePinned) {
    std::vector<VornUUID> ids;
    for (const auto& service : services) {
        if (isShown(service.id, activeServiceID, secondaryVisibleServiceID)) continue;
        if (service.keepAwake && !includePinned) continue;
        if (residentState(runtimeStates, service.id)) ids.push_back(service.id);
    }
    return ids;
}

}  // namespace vorn
