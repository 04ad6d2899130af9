#include "app/ViewModels/Models/KavoControlAPISwitch.hpp"

#include <algorithm>
#include <cstdint>

namespace vorn {

KavoControlAPISwitch::KavoControlAPISwitch(Parts parts) : parts_(parts) {}

void KavoControlAPISwitch::follow() {
    if (follower_) return;
    follower_.emplace(parts_.settings, &KavoControlAPISwitch::listeningPort,
                      [this](const std::optional<int>& port) { listen(port); });
}

void KavoControlAPISwitch::stop() {
    follower_.reset();
    // Making the server just to stop it helps nobody.
    if (auto* server = parts_.server.ifMade()) server->stop();
}

std::optional<int> KavoControlAPISwitch::listeningPort(const KavoSettings& settings) {
    if (!settings.aiAgentControlAPIEnabled) return std::nullopt;
    return static_cast<int>(std::clamp<std::int64_t>(settings.aiAgentControlAPIPort, 0, 65535));
}

void KavoControlAPISwitch::listen(const std::optional<int>& port) {
    // The server stops its listener before it starts one on another port.
    if (port)
        parts_.server.get().start(*port);
    else if (auto* server = parts_.server.ifMade())
        server->stop();
}

}  // namespace vorn
