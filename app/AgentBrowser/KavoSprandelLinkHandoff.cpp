#include "app/AgentBrowser/KavoSprandelLinkHandoff.hpp"

#include "kit/System/BackgroundWork.hpp"
#include "kit/System/MainThread.hpp"

namespace vorn {

void KavoSprandelLinkHandoff::openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront,
                                               std::function<void(bool taken)> completion) {
    const auto started = BackgroundWork::run<bool>(
        [bridge = bridge_, url, agentID, bringToFront] { return bridge.openExternalLink(url, agentID, bringToFront); },
        completion);
    // Not taken: the link opens where it would without the agent browser.
    if (!started) MainThread::post([completion] { completion(false); });
}

}  // namespace vorn
