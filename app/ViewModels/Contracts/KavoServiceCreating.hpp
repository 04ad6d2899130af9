#pragma once

#include "core/Models/KavoServiceTemplate.hpp"
#include "core/Services/KavoServiceListAdditions.hpp"

#include <vector>

namespace vorn {

// Adding new services from templates. The workspace's `KavoServiceListCommands` implements it.
class KavoServiceCreating {
public:
    virtual ~KavoServiceCreating() = default;

    // Adds one service per template, saves the list and selects the first new one.
    virtual void addServices(const std::vector<KavoServiceTemplate>& templates) = 0;
    // False, changing nothing, when the address is not an http or https address with a host.
    virtual bool addCustomService(const KavoServiceTemplate& serviceTemplate,
                                  const KavoServiceListAdditions::CustomRequest& request) = 0;
};

}  // namespace vorn
