/*
 * Runs the bridge's blocking health check on a worker and hands `completion` either the running
 * flag or the error that kept the work from starting.
 */
#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"

#include "kit/System/BackgroundWork.hpp"
#include "kit/System/MainThread.hpp"

namespace vorn {

void KavoSprandelHealthProbe::checkHealth(std::function<void(Answer running)> completion) {
    const auto started =
        BackgroundWork::run<Answer>([bridge = bridge_] { return bridge.checkHealth().running; }, completion);
    // Posted rather than called directly, so `completion` does not run inside `checkHealth` on
    // this path either.
    if (!started)
        MainThread::post([completion, answer = Answer(tl::unexpected(started.error()))] { completion(answer); });
}

}  // namespace vorn
