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

// The services that adding makes, in the application and on the command line, before they join
// the list: order indexes after the largest one present.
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

    // What `add` on the command line names: a catalog template's id, or a web address.
    struct CommandLineRequest {
        std::string target;
        // Names a template's service once trimmed, an address's service exactly as typed.
        std::optional<std::string> label;
        // Without a choice, a template's service follows the template's advice.
        std::optional<bool> keepAwake;
    };

    // Largest order index + 1, or 0 for an empty list.
    static std::int64_t nextOrderIndex(const std::vector<KavoServiceInstance>& services);
    // One new service per template, in the given order, duplicate names numbered by how many
    // services of that template exist; `existing` is not changed.
    static std::vector<KavoServiceInstance> fromTemplates(const std::vector<KavoServiceInstance>& existing,
                                                          const std::vector<KavoServiceTemplate>& templates,
                                                          TimePoint now);
    // Nothing when the address is not an http or https address with a host. A blank name gives
    // way to the address's host.
    static std::optional<KavoServiceInstance> customService(const std::vector<KavoServiceInstance>& existing,
                                                            const KavoServiceTemplate& serviceTemplate,
                                                            const CustomRequest& request, TimePoint now);
    // A catalog template's service when the target names one other than the custom template,
    // else a custom service at the target's address; nothing when it is neither.
    static std::optional<KavoServiceInstance> fromCommandLine(const std::vector<KavoServiceInstance>& existing,
                                                              const CommandLineRequest& request, TimePoint now);
};

}  // namespace vorn
