#pragma once

#include "app/ControlAPI/KavoControlAPIListener.hpp"
#include "app/ControlAPI/KavoControlAPIRouter.hpp"
#include "app/Interfaces/KavoControlAPIServerControl.hpp"

namespace vorn {

class VornAppLogger;

// The loopback Control API: the listener's sockets and the router, both on the main loop, started
// and stopped by the workspace as the settings say. The listener is declared last, so it closes every
// connection before the router goes. Main thread only.
class KavoControlAPIServer final : public KavoControlAPIServerControl {
public:
    // Reads or creates the token in the workspace's store directory once, here.
    KavoControlAPIServer(KavoControlAPIWorkspace workspace, KavoAgentActions& driver, KavoAgentBrowserHealth& browser,
                         const Clock& clock, VornAppLogger& logger);
    KavoControlAPIServer(const KavoControlAPIServer&) = delete;
    KavoControlAPIServer& operator=(const KavoControlAPIServer&) = delete;

    // Listens on 127.0.0.1 at `port`, stopping any earlier listener first; a failure is logged
    // and leaves the server stopped. Port 0 takes a free port (tests and benchmarks).
    void start(int port) override;
    void stop() override;
    bool isRunning() const override { return isRunning_; }
    int boundPort() const override { return boundPort_; }

private:
    VornAppLogger& logger_;
    KavoControlAPIRouter router_;
    KavoControlAPIListener listener_;
    int boundPort_;
    bool isRunning_ = false;
};

}  // namespace vorn
