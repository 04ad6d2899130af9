#pragma once

#include "app/Controllers/KavoAgentBrowserHealth.hpp"

#include <string>

namespace vorn {

// Asks the sibling agent browser's loopback API for its health on a worker thread (1.5 s at
// most) and answers on the main loop: running only for status 200 with a JSON object whose
// "ok" is true.
class KavoSprandelHealthProbe final : public KavoAgentBrowserHealth {
public:
    static constexpr int defaultPort = 47891;
    explicit KavoSprandelHealthProbe(int port = defaultPort) : port_(port) {}
    void checkHealth(std::function<void(bool running)> completion) override;

private:
    int port_;
};

}  // namespace vorn
