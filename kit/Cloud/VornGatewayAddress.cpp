/*
 * Picks the gateway address from the configured sources, with the built-in address when none of
 * them gives one.
 */
#include "kit/Cloud/VornGatewayAddress.hpp"

#include "kit/System/VornConfiguredAddress.hpp"

namespace vorn {

std::string VornGatewayAddress::resolved(const std::optional<std::string>& override) {
    return VornConfiguredAddress::resolve(override, environmentVariable, userDefaultsKey)
        .value_or(std::string(defaultGatewayURL));
}

}  // namespace vorn
