#pragma once

#include "app/AgentBrowser/KavoSprandelClient.hpp"
#include "app/Interfaces/KavoAgentBrowserLinkHandoff.hpp"

namespace vorn {

// Hands links to the sibling agent browser through its loopback API, on a worker thread.
class KavoSprandelLinkHandoff final : public KavoAgentBrowserLinkHandoff {
public:
    explicit KavoSprandelLinkHandoff(KavoSprandelClient client = KavoSprandelClient()) : client_(std::move(client)) {}
    void openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront,
                          std::function<void(bool taken)> completion) override;

private:
    KavoSprandelClient client_;
};

}  // namespace vorn
