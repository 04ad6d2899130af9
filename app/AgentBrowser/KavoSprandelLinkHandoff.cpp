#include "app/AgentBrowser/KavoSprandelLinkHandoff.hpp"

#include "kit/System/BackgroundWork.hpp"

namespace vorn {

void KavoSprandelLinkHandoff::openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront,
                                               std::function<void(bool taken)> completion) {
    BackgroundWork::run<bool>(
        [bridge = bridge_, url, agentID, bringToFront] { return bridge.openExternalLink(url, agentID, bringToFront); },
        std::move(completion));
}

}  // namespace vorn
