#pragma once

#include "kit/Cloud/VornAIBillingBalance.hpp"
#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAICreditsAccount.hpp"
#include "kit/Cloud/VornAIFailure.hpp"
#include "kit/Cloud/VornAgentConversation.hpp"
#include "kit/Cloud/VornAgentToolCall.hpp"
#include "kit/System/Cancellation.hpp"
#include "kit/System/HttpExchange.hpp"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// One request of an agent loop to its chat back end, and what the answer holds. Runs on a worker.
class VornAgentChatTurn {
public:
    struct SingleTurnResult {
        std::string text;  // empty when the model gave none
        std::vector<VornAgentToolCall> toolCalls;
        nlohmann::json rawToolCalls = nlohmann::json::array();  // as received
    };
    struct Outcome {
        tl::expected<SingleTurnResult, VornAIFailure> result;
        VornAIBillingBalance balance;  // the gateway's, applied before the answer is used
    };

    // Sends the conversation with the tools when allowed. A local Ollama server that refuses the
    // tools (400 naming them) is asked the same turn once more without them.
    static Outcome send(const VornAgentConversation& conversation, const nlohmann::json& tools,
                        const VornAIConfig& config, const std::optional<std::string>& apiKey,
                        const VornAICreditsAccount* account, bool allowTools, const Cancellation& cancellation);

    // The text and tool calls of a 2xx answer: the chat-completions form, Ollama's chat form or its
    // generate form; anything else, like a body that is not a JSON object within the limits, is an
    // empty answer.
    static tl::expected<SingleTurnResult, VornAIClientError> readAnswer(const nlohmann::json& object);
};

}  // namespace vorn
