#pragma once

#include "app/ControlAPI/KavoControlAPIListener.hpp"
#include "app/ControlAPI/KavoControlAPIRouter.hpp"
#include "app/Interfaces/KavoControlAPIServerControl.hpp"
#include "app/Interfaces/KavoDataChangedSource.hpp"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

class VornAppLogger;

// The loopback Control API: the listener's sockets and the router, both on the main loop, started
// and stopped by the workspace as the settings say. The listener is declared after the router, so it closes every
// connection before the router goes. Main thread only.
class KavoControlAPIServer final : public KavoControlAPIServerControl {
public:
    // Reads or creates the token in the workspace's store directory once, here, and writes it back whenever
    // `storeFolder` tells of a change there that lost it (the file or the whole folder deleted), so clients keep
    // reading the token it checks.
    KavoControlAPIServer(KavoControlAPIWorkspace workspace, KavoAgentActions& driver, KavoAgentBrowserHealth& browser,
                         const Clock& clock, VornAppLogger& logger, KavoDataChangedSource* storeFolder = nullptr);
    KavoControlAPIServer(const KavoControlAPIServer&) = delete;
    KavoControlAPIServer& operator=(const KavoControlAPIServer&) = delete;

    // Listens on 127.0.0.1 at `port`, stopping any earlier listener first; a failure is logged
    // and leaves the server stopped. Port 0 takes a free port (tests and benchmarks).
    void start(int port) override;
    void stop() override;
    bool isRunning() const override { return isRunning_; }
    int boundPort() const override { return boundPort_; }

private:
    void keepToken() const;

    VornAppLogger& logger_;
    std::filesystem::path storeDirectory_;
    std::optional<std::string> token_;
    KavoControlAPIRouter router_;
    KavoControlAPIListener listener_;
    int boundPort_;
    bool isRunning_ = false;
    std::unique_ptr<KavoObservation> storeFolderChanges_;
};

}  // namespace vorn
