#pragma once

#include <string_view>
#include <vector>

#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// Finding a service in the list by its id or by what a person or an agent typed. Each answer is
// the first service in list order, or nullptr.
struct KavoServiceLookup {
    using Services = std::vector<KavoServiceInstance>;

    static const KavoServiceInstance* withID(const Services& services, const VornUUID& id);
    // Its id text or template id equals the query, or its name contains it, ignoring case: the
    // rule of links, the Control API and agents, where "slack" finds "Team Slack".
    static const KavoServiceInstance* matching(const Services& services, std::string_view query);
    // Its id text, name or template id equals the query, ignoring case: the rule for removing from
    // the command line, where part of a name must not pick a service.
    static const KavoServiceInstance* namedExactly(const Services& services, std::string_view query);
};

}  // namespace vorn
