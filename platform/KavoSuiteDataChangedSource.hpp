#pragma once

#include "app/Interfaces/KavoDataChangedSource.hpp"

namespace vorn {

// The command-line program's data-changed signal on the session bus.
class KavoSuiteDataChangedSource final : public KavoDataChangedSource {
public:
    std::unique_ptr<KavoObservation> observe(std::function<void()> handler) override;
};

}  // namespace vorn
