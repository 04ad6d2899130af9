#pragma once

#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAICreditsAccount.hpp"
#include "kit/Cloud/VornAIFailure.hpp"
#include "kit/Cloud/VornAgentChatMessage.hpp"
#include "kit/Cloud/VornAgentStepRecord.hpp"
#include "kit/Cloud/VornAgentToolCall.hpp"
#include "kit/Cloud/VornAgentToolDefinition.hpp"
#include "kit/Cloud/VornAgentToolResult.hpp"
#include "kit/System/Cancellation.hpp"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Answers one request of the assistant as a tool-calling conversation with a chat-completions
// back end: it sends the system prompt, a window of the stored conversation and the request, runs
// the tools the model asks for through the caller, feeds their results back, and repeats until the
// model answers in text, a tool hands control to a person, or the step limit is reached. Models
// ask for tools natively (chat-completions or Ollama tool calls) or with a JSON object in their
// text. Requests run on worker threads; every callback runs on the main loop, one at a time.
class VornAgentChatEngine {
public:
    static constexpr int maxStepsLimit = 14;

    struct LoopRequest {
        std::string systemPrompt;
        std::vector<VornAgentChatMessage> history;
        std::string userMessage;
        std::vector<VornAgentToolDefinition> tools;
        VornAIConfig config;
        std::optional<std::string> apiKey;
        int maxSteps = maxStepsLimit;  // clamped to 1…14
        // The language of the loop's own answers ("Done.", the step limit).
        VornLanguage language = VornLanguage::en;
    };

    using StepObserver = std::function<void(const VornAgentStepRecord&)>;
    // The executor answers through `done`, once, on the main loop.
    using ToolExecutor =
        std::function<void(const VornAgentToolCall& call, std::function<void(VornAgentToolResult)> done)>;
    using Completion = std::function<void(tl::expected<std::string, VornAIFailure>)>;

    struct NativeToolCalls {
        std::vector<VornAgentToolCall> calls;
        nlohmann::json raw = nlohmann::json::array();
    };

    // `account` may be empty when no gateway account exists: the gateway then needs a key.
    explicit VornAgentChatEngine(std::shared_ptr<VornAICreditsAccount> account);

    // Runs the loop; the completion gets the final answer or why it failed. Raising the returned
    // flag stops the loop before its next request or tool (and aborts a request in flight).
    std::shared_ptr<Cancellation> runAgentLoop(LoopRequest request, StepObserver onToolStep, ToolExecutor executeTool,
                                               Completion completion) const;

    // The calls of a message's "tool_calls", and the list itself as received.
    static NativeToolCalls parseNativeToolCalls(const nlohmann::json& message);
    // A {"tool": …, "arguments": …} object in a ```json fence or as the whole answer.
    static std::optional<VornAgentToolCall> parseFallbackJSONToolCall(std::string_view text);
    // A short text for a person: the client's own description, or the local-server and sign-in texts.
    static std::string friendlyErrorMessage(const VornAIFailure& error, VornLanguage language);
    // "name(key=value, key=value)" with the first two arguments by key; secrets hidden.
    static std::string summarizeCall(const VornAgentToolCall& call);

private:
    std::shared_ptr<VornAICreditsAccount> account_;
};

}  // namespace vorn
