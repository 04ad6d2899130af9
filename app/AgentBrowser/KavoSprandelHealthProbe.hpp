#pragma once

#include "app/Interfaces/KavoAgentBrowserHealth.hpp"
#include "kit/Cloud/SprandelBridge.hpp"

#include <utility>

namespace vorn {

// Asks the sibling agent browser for its health through the bridge on a worker thread and answers
// on the main loop.
class KavoSprandelHealthProbe final : public KavoAgentBrowserHealth {
public:
    explicit KavoSprandelHealthProbe(SprandelBridge bridge = SprandelBridge::shared()) : bridge_(std::move(bridge)) {}
    void checkHealth(std::function<void(Answer running)> completion) override;

private:
    SprandelBridge bridge_;
};

}  // namespace vorn
