#include "app/AgentBrowser/KavoSprandelLinkHandoff.hpp"

namespace vorn {

void KavoSprandelLinkHandoff::openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront,
                                               std::function<void(bool taken)> completion) {
    client_.inBackground(
        [url, agentID, bringToFront](const KavoSprandelClient& client) {
            return client.openExternalLink(url, agentID, bringToFront);
        },
        std::move(completion));
}

}  // namespace vorn
