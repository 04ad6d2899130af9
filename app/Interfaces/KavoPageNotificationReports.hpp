#pragma once

#include <optional>
#include <string>

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Takes the web notifications a service's page shows.
class KavoPageNotificationReports {
public:
    virtual ~KavoPageNotificationReports() = default;

    virtual void receive(const std::string& title, const std::string& body, const std::optional<std::string>& tag,
                         bool silent, const VornUUID& serviceID) = 0;
};

}  // namespace vorn
