#pragma once

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

struct KavoServiceInstance;

// Finds a configured service by its id, for the pool that makes its pages.
class KavoServiceFinder {
public:
    virtual ~KavoServiceFinder() = default;

    // The configured service with that id, or null; valid until the service list changes.
    virtual const KavoServiceInstance* find(const VornUUID& serviceID) const = 0;
};

}  // namespace vorn
