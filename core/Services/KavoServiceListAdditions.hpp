#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceTemplate.hpp"
#include "core/Models/KavoUserAgentMode.hpp"

namespace vorn {

// The services that adding makes, before the workspace takes them in: order indexes after the
// largest one present, duplicate names numbered by how many services of that template exist.
struct KavoServiceListAdditions {
    using TimePoint = std::chrono::system_clock::time_point;

    // What the catalog sheet hands over for one new service.
    struct CustomRequest {
        std::string name;
        std::string urlString;
        bool keepAwake = false;
        KavoUserAgentMode userAgentMode = KavoUserAgentMode::safariDesktop;
        std::string workspaceGroup;
    };

    // Largest order index + 1, or 0 for an empty list.
    static std::int64_t nextOrderIndex(const std::vector<KavoServiceInstance>& services);
    // One new service per template, in the given order; `existing` is not changed.
    static std::vector<KavoServiceInstance> fromTemplates(const std::vector<KavoServiceInstance>& existing,
                                                          const std::vector<KavoServiceTemplate>& templates,
                                                          TimePoint now);
    // Nothing when the address is not an http or https address with a host.
    static std::optional<KavoServiceInstance> customService(const std::vector<KavoServiceInstance>& existing,
                                                            const KavoServiceTemplate& serviceTemplate,
                                                            const CustomRequest& request, TimePoint now);
};

}  // namespace vorn
