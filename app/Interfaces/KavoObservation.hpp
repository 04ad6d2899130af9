#pragma once

namespace vorn {

// A registration with something outside the workspace; destroying it ends the deliveries.
class KavoObservation {
public:
    virtual ~KavoObservation() = default;
};

}  // namespace vorn
