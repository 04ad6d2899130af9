/*
 * Builds up the JSON message array of an agent's chat and wraps it in a request body. The
 * constructor lays down the system prompt, recent history and the new request; the append methods
 * then add at the end, so the array's order is the order the model reads. An assistant turn has to
 * be appended before the results of its tools, which answer it. requestBody copies the array and
 * changes nothing here, so it can be called again for the same turn.
 */
#include "kit/Cloud/VornAgentConversation.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

using nlohmann::json;

VornAgentConversation::VornAgentConversation(const std::string& systemPrompt,
                                             const std::vector<VornAgentChatMessage>& history,
                                             const std::string& userMessage) {
    messages_.push_back({{"role", "system"}, {"content", systemPrompt}});
    // With 14 stored messages the window starts at index 4; with 10 or fewer it starts at 0, and
    // comparing before subtracting keeps the unsigned size from wrapping.
    const std::size_t first = history.size() > historyWindow ? history.size() - historyWindow : 0;
    for (std::size_t i = first; i < history.size(); ++i) {
        const auto& message = history[i];
        // A skipped message still uses up its place in the window; no older one is taken in its
        // stead.
        if (message.isError || UnicodeText::trimmed(message.text).empty()) continue;
        messages_.push_back(
            {{"role", rawValue(message.role)},
             {"content", std::string(UnicodeText::graphemePrefix(message.text, historyCharacterLimit))}});
    }
    messages_.push_back({{"role", "user"}, {"content", userMessage}});
}

void VornAgentConversation::appendAssistantToolCalls(const json& rawCalls, const std::string& text) {
    json message{{"role", "assistant"}, {"tool_calls", rawCalls}};
    if (!text.empty()) message["content"] = text;
    messages_.push_back(std::move(message));
}

void VornAgentConversation::appendAssistantText(const std::string& text) {
    messages_.push_back({{"role", "assistant"}, {"content", text}});
}

void VornAgentConversation::appendNativeToolResult(const std::string& callID, const std::string& toolName,
                                                   const std::string& output) {
    messages_.push_back(
        {{"role", "tool"}, {"tool_call_id", callID}, {"name", toolName}, {"content", cutToolOutput(output)}});
}

void VornAgentConversation::appendTextToolResult(const std::string& toolName, const std::string& output) {
    messages_.push_back(
        {{"role", "user"}, {"content", "[Tool result for " + toolName + "]:\n" + cutToolOutput(output)}});
}

json VornAgentConversation::requestBody(const VornAIConfig& config, const json& tools, bool allowTools) const {
    json body{{"model", config.model}, {"messages", messages_}, {"stream", false}};
    if (allowTools && tools.is_array() && !tools.empty()) {
        body["tools"] = tools;
        if (config.provider != VornAIProvider::ollamaLocal) body["tool_choice"] = "auto";
    }
    return body;
}

std::string VornAgentConversation::cutToolOutput(const std::string& output) {
    // Counting characters only matters once the bytes could exceed the limit.
    if (output.size() <= toolOutputLimit) return output;
    // The limit counts characters, not bytes: 7000 bytes of two-byte letters are 3500 characters,
    // so the prefix is the whole output and it goes back unmarked.
    const auto kept = UnicodeText::graphemePrefix(output, toolOutputLimit);
    if (kept.size() == output.size()) return output;
    return std::string(kept) + "\n…[truncated]";
}

}  // namespace vorn
