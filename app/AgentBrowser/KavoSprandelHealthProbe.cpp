#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"

#include "kit/System/BackgroundWork.hpp"

namespace vorn {

void KavoSprandelHealthProbe::checkHealth(std::function<void(bool running)> completion) {
    BackgroundWork::run<bool>([bridge = bridge_] { return bridge.checkHealth().running; }, std::move(completion));
}

}  // namespace vorn
