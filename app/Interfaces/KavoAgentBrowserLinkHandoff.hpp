#pragma once

#include <functional>
#include <string>

namespace vorn {

// Offers a link to the sibling agent browser. Main thread; the completion runs once, on the
// main loop, with whether the agent browser took the link (false when it is not running or
// the request failed).
class KavoAgentBrowserLinkHandoff {
public:
    virtual ~KavoAgentBrowserLinkHandoff() = default;
    virtual void openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront,
                                  std::function<void(bool taken)> completion) = 0;
};

}  // namespace vorn
