#pragma once

#include "app/Interfaces/KavoAgentBrowserLinkHandoff.hpp"
#include "kit/Cloud/SprandelBridge.hpp"

#include <utility>

namespace vorn {

// Hands links to the sibling agent browser through the bridge, on a worker thread.
class KavoSprandelLinkHandoff final : public KavoAgentBrowserLinkHandoff {
public:
    explicit KavoSprandelLinkHandoff(SprandelBridge bridge = SprandelBridge::shared()) : bridge_(std::move(bridge)) {}
    void openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront,
                          std::function<void(bool taken)> completion) override;

private:
    SprandelBridge bridge_;
};

}  // namespace vorn
