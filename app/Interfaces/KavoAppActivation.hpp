#pragma once

#include "app/Interfaces/KavoObservation.hpp"

#include <functional>
#include <memory>

namespace vorn {

// Whether the application is the one the user works in (its window has the focus).
class KavoAppActivation {
public:
    virtual ~KavoAppActivation() = default;
    virtual bool isActive() const = 0;
    // `handler` runs on the main loop with the new state whenever it changes.
    [[nodiscard]] virtual std::unique_ptr<KavoObservation> observe(std::function<void(bool active)> handler) = 0;
};

}  // namespace vorn
