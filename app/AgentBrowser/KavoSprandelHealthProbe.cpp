#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"

namespace vorn {

void KavoSprandelHealthProbe::checkHealth(std::function<void(bool running)> completion) {
    client_.inBackground([](const KavoSprandelClient& client) { return client.isRunning(); }, std::move(completion));
}

}  // namespace vorn
