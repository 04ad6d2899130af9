#pragma once

namespace vorn {

// The Control API listener as the workspace switches it.
class KavoControlAPIServerControl {
public:
    virtual ~KavoControlAPIServerControl() = default;
    // Stops a running listener first, so a new port moves it. Failures are logged by the server.
    virtual void start(int port) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The port of the last successful start.
    virtual int boundPort() const = 0;
};

}  // namespace vorn
