#pragma once

#include "app/AgentBrowser/KavoSprandelClient.hpp"
#include "app/Interfaces/KavoAgentBrowserHealth.hpp"

namespace vorn {

// Asks the sibling agent browser's loopback API for its health on a worker thread (1.5 s at
// most) and answers on the main loop: running only for status 200 with a JSON object whose
// "ok" is true.
class KavoSprandelHealthProbe final : public KavoAgentBrowserHealth {
public:
    static constexpr int defaultPort = KavoSprandelClient::defaultPort;
    explicit KavoSprandelHealthProbe(int port = defaultPort) : client_(port) {}
    void checkHealth(std::function<void(bool running)> completion) override;

private:
    KavoSprandelClient client_;
};

}  // namespace vorn
