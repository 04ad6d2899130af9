#pragma once

#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAgentChatMessage.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vorn {

// The message list an agent loop sends to a chat back end, in the chat-completions form: the
// system prompt, a short window of the stored conversation, the request, then each turn's
// assistant message and tool results.
class VornAgentConversation {
public:
    static constexpr std::size_t historyWindow = 10;
    static constexpr std::size_t historyCharacterLimit = 2400;
    static constexpr std::size_t toolOutputLimit = 6000;

    // The last 10 stored messages by position, leaving out errors and blank ones, each cut to 2400
    // characters.
    VornAgentConversation(const std::string& systemPrompt, const std::vector<VornAgentChatMessage>& history,
                          const std::string& userMessage);

    // The model's turn: with its raw native tool calls (and its text when there is any), or as text.
    void appendAssistantToolCalls(const nlohmann::json& rawCalls, const std::string& text);
    void appendAssistantText(const std::string& text);
    // A tool's output, cut to the limit, as a "tool" message for a native call or as a user message
    // for a call that came in the answer text.
    void appendNativeToolResult(const std::string& callID, const std::string& toolName, const std::string& output);
    void appendTextToolResult(const std::string& toolName, const std::string& output);

    // The request body: model, messages, no streaming, and the tools when offered (with
    // tool_choice "auto" for every provider but the local Ollama server).
    nlohmann::json requestBody(const VornAIConfig& config, const nlohmann::json& tools, bool allowTools) const;

    const nlohmann::json& messages() const { return messages_; }

    // Up to 6000 characters whole; a longer output is cut and marked.
    static std::string cutToolOutput(const std::string& output);

private:
    nlohmann::json messages_ = nlohmann::json::array();
};

}  // namespace vorn
