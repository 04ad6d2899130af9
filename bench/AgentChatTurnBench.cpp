// The agent chat engine's own work for one turn of a 20-message conversation, without the back
// end: building and serialising the request, reading a chat-completions answer with two tool
// calls, and dispatching those calls (step records, summaries, cut outputs, result messages).
// Target: under 1 ms per turn. Run after scripts/build: build/bin/bench_AgentChatTurnBench
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/Cloud/VornAgentChatEngine.hpp"
#include "kit/Cloud/VornAgentChatTurn.hpp"
#include "kit/Cloud/VornAgentConversation.hpp"
#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace {

using nlohmann::json;

std::string prose(std::size_t length, int seed) {
    std::string text;
    while (text.size() < length)
        text += fmt::format("Message {} about the project plan and the next meeting. ", seed++);
    return text.substr(0, length);
}

// What a turn starts from: system prompt, a ten-message window of history and the request, plus
// four earlier tool rounds, so that the request of this turn carries 20 messages.
vorn::VornAgentConversation makeConversation() {
    std::vector<vorn::VornAgentChatMessage> history;
    for (int i = 0; i < 12; ++i) {
        vorn::VornAgentChatMessage message;
        message.role = i % 2 ? vorn::VornAgentChatMessage::Role::assistant : vorn::VornAgentChatMessage::Role::user;
        message.text = prose(900, i);
        history.push_back(message);
    }
    vorn::VornAgentConversation conversation(prose(3000, 0), history, "Summarise the unread messages in Slack.");
    for (int round = 0; round < 4; ++round) {
        const json calls =
            json::array({{{"id", fmt::format("call_{}", round)},
                          {"type", "function"},
                          {"function", {{"name", "snapshot"}, {"arguments", R"({"service":"Slack"})"}}}}});
        conversation.appendAssistantToolCalls(calls, "");
        conversation.appendNativeToolResult(fmt::format("call_{}", round), "snapshot", prose(2500, round));
    }
    return conversation;
}

json makeTools() {
    json tools = json::array();
    for (const char* name : {"list_services", "snapshot", "extract", "click", "fill", "press", "scroll", "ask_human"}) {
        vorn::VornAgentToolDefinition tool{name, fmt::format("Does {} on a page of the selected service.", name), {}};
        tool.parametersJSON = {{"type", vorn::AnySendableValue::string("object")}};
        tools.push_back(tool.toOpenAIDictionary());
    }
    return tools;
}

// A chat-completions answer asking for two tools.
std::string makeAnswer() {
    const json message{
        {"role", "assistant"},
        {"content", nullptr},
        {"tool_calls",
         {{{"id", "call_a"},
           {"type", "function"},
           {"function", {{"name", "extract"}, {"arguments", R"({"service":"Slack","maxChars":6000})"}}}},
          {{"id", "call_b"},
           {"type", "function"},
           {"function",
            {{"name", "fill"},
             {"arguments", R"({"service":"Slack","text":"Thanks, I will look at it today.","label":"Draft"})"}}}}}}};
    return json{{"id", "chatcmpl-1"},
                {"object", "chat.completion"},
                {"model", "gpt-4o-mini"},
                {"choices", {{{"index", 0}, {"message", message}, {"finish_reason", "tool_calls"}}}},
                {"usage", {{"prompt_tokens", 9000}, {"completion_tokens", 80}, {"total_tokens", 9080}}}}
        .dump();
}

struct Fixture {
    vorn::VornAIConfig config =
        vorn::VornAIConfig::make(vorn::VornAIProvider::openAI, "http://127.0.0.1:9/v1/chat/completions", "gpt-4o-mini");
    json tools = makeTools();
    vorn::VornAgentConversation conversation = makeConversation();
    std::string answer = makeAnswer();
    std::string toolOutput = prose(3500, 7);
};

void BM_AgentTurnOverhead(benchmark::State& state) {
    Fixture f;
    std::size_t messages = 0;
    for (auto _ : state) {
        vorn::VornAgentConversation conversation = f.conversation;
        // The request as it goes out.
        const std::string body =
            conversation.requestBody(f.config, f.tools, true).dump(-1, ' ', false, json::error_handler_t::replace);
        messages = conversation.messages().size();
        benchmark::DoNotOptimize(body.data());
        // The answer as it comes back.
        const json object = vorn::BoundedJson::parseObject(f.answer);
        auto turn = vorn::VornAgentChatTurn::readAnswer(object);
        // Dispatch: the assistant message, then each call's step and result.
        conversation.appendAssistantToolCalls(turn->rawToolCalls, turn->text);
        for (const auto& call : turn->toolCalls) {
            vorn::VornAgentStepRecord step{vorn::VornUUID::random(), call.name,
                                           vorn::VornAgentChatEngine::summarizeCall(call), true,
                                           std::chrono::system_clock::now()};
            benchmark::DoNotOptimize(step);
            conversation.appendNativeToolResult(call.id, call.name, f.toolOutput);
        }
        benchmark::ClobberMemory();
    }
    state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_AgentTurnOverhead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
