#pragma once

#include "app/Interfaces/KavoObservation.hpp"

#include <functional>
#include <memory>

namespace vorn {

// Tells the workspace that the command-line program changed the store on disk.
class KavoDataChangedSource {
public:
    virtual ~KavoDataChangedSource() = default;
    // `handler` runs on the main loop for every change until the observation is destroyed.
    [[nodiscard]] virtual std::unique_ptr<KavoObservation> observe(std::function<void()> handler) = 0;
};

}  // namespace vorn
