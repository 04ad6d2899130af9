#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

// Which loaded services may be put to sleep. Pure: reads the services and their live states and
// returns identifiers in the order of the service list; the caller does the hibernating.
class KavoHibernationPolicy {
public:
    using States = std::map<VornUUID, KavoServiceRuntimeState>;

    // Resident services idle for at least `autoHibernateMinutes`, except the shown ones, those
    // kept awake and those playing audio. Minutes of 0 or less switch it off.
    static std::vector<VornUUID> candidatesForAutoHibernation(const std::vector<KavoServiceInstance>& services,
                                                              const States& runtimeStates,
                                                              const std::optional<VornUUID>& activeServiceID,
                                                              const std::optional<VornUUID>& secondaryVisibleServiceID,
                                                              std::int64_t autoHibernateMinutes,
                                                              std::chrono::system_clock::time_point now);

    // Every resident service that is not shown; kept-awake ones only with `includePinned`.
    static std::vector<VornUUID> inactiveResidentIDs(const std::vector<KavoServiceInstance>& services,
                                                     const States& runtimeStates,
                                                     const std::optional<VornUUID>& activeServiceID,
                                                     const std::optional<VornUUID>& secondaryVisibleServiceID,
                                                     bool includePinned);
};

}  // namespace vorn
