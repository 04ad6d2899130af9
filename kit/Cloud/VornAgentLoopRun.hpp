#pragma once

#include "kit/Cloud/VornAgentChatEngine.hpp"
#include "kit/Cloud/VornAgentChatTurn.hpp"
#include "kit/Cloud/VornAgentConversation.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// One running agent loop, on the main loop: a request goes out on a worker, its answer comes back
// here, the tools run one after another through the caller, and the next request follows. It
// keeps itself alive through its pending callbacks until it has finished.
class VornAgentLoopRun : public std::enable_shared_from_this<VornAgentLoopRun> {
public:
    static std::shared_ptr<Cancellation> start(VornAgentChatEngine::LoopRequest request,
                                               std::shared_ptr<VornAICreditsAccount> account,
                                               VornAgentChatEngine::StepObserver onToolStep,
                                               VornAgentChatEngine::ToolExecutor executeTool,
                                               VornAgentChatEngine::Completion completion);

private:
    VornAgentLoopRun(VornAgentChatEngine::LoopRequest request, std::shared_ptr<VornAICreditsAccount> account,
                     VornAgentChatEngine::StepObserver onToolStep, VornAgentChatEngine::ToolExecutor executeTool,
                     VornAgentChatEngine::Completion completion);

    void requestTurn();
    void turnArrived(VornAgentChatTurn::Outcome outcome);
    void runTool(std::size_t index);
    void toolFinished(std::size_t index, VornAgentToolResult result);
    void turnDone();
    void finish(tl::expected<std::string, VornAIFailure> answer);

    const VornAgentChatEngine::LoopRequest request_;
    const std::shared_ptr<VornAICreditsAccount> account_;
    const VornAgentChatEngine::StepObserver onToolStep_;
    const VornAgentChatEngine::ToolExecutor executeTool_;
    VornAgentChatEngine::Completion completion_;
    const std::shared_ptr<Cancellation> cancellation_ = std::make_shared<Cancellation>();

    // Read by the request's worker while it runs, changed here only after its answer has arrived.
    VornAgentConversation conversation_;
    nlohmann::json tools_ = nlohmann::json::array();
    int stepLimit_ = 1;
    int steps_ = 0;
    std::vector<VornAgentToolCall> calls_;  // this turn's
    bool nativeCalls_ = false;
    std::optional<std::string> humanOutput_;
};

}  // namespace vorn
