#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "core/Services/KavoDockBadgePlan.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace vorn {

// Lays out the dock tile's badge from the services and their live states. Pure.
class KavoDockBadgePlanner {
public:
    static constexpr std::uint32_t overflowCyanHex = 0x38E8FF;

    // Up to `maxSlots` pills (clamped to 1...4); beyond that the rest are summed into one
    // overflow pill, which then takes the last slot. The labels are in the language's digits.
    static KavoDockBadgePlan plan(const std::vector<KavoServiceInstance>& services,
                                  const std::map<VornUUID, KavoServiceRuntimeState>& runtimeStates, bool doNotDisturb,
                                  bool coloredPerServiceBadges, int maxSlots, VornLanguage language);

    // Whether a label on this 0xRRGGBB colour reads better dark than light.
    static bool prefersDarkText(std::uint32_t colorHex);
};

}  // namespace vorn
