/*
 * Runs the agent loop against a fake chat back end and checks the requests it sends, the tools it
 * calls, the steps it records and the answer or failure it ends with. The fixture plays the tool
 * executor: it notes each call and replies from a script, or holds the reply so that a test can
 * act in between. A run's outcome lands in one optional, which must be reset before the next run.
 * The last tests call the engine's parsing, summary and error text functions directly.
 */
#include "kit/Cloud/VornAgentChatEngine.hpp"

#include "AIPrinters.hpp"
#include "FakeCreditsAccount.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/ScopedWorkerBound.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

using Dialect = FakeChatBackend::Dialect;
using Kind = VornAIClientError::Kind;
using Reply = FakeChatBackend::Reply;
using ToolCall = FakeChatBackend::ToolCall;
using nlohmann::json;

VornAgentChatMessage stored(VornAgentChatMessage::Role role, std::string text, bool isError = false) {
    VornAgentChatMessage message;
    message.id = VornUUID::random();
    message.role = role;
    message.text = std::move(text);
    message.isError = isError;
    return message;
}

VornAgentToolDefinition tool(const std::string& name) {
    return {name, "Does " + name, {{"type", AnySendableValue::string("object")}}};
}

// One agent loop against a fake back end, with a scripted tool executor on the main loop.
class VornAgentChatEngineTest : public ::testing::Test {
protected:
    // The engine's own texts follow the interface language, kept in a preferences file of the test's.
    VornAgentChatEngineTest() { VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::en)); }

    // A plain turn with two tools and a key; tests change single fields. Its history is empty, so
    // the messages begin with the system prompt and the user's text.
    VornAgentChatEngine::LoopRequest request(const FakeChatBackend& backend, VornAIProvider provider) const {
        VornAgentChatEngine::LoopRequest r;
        r.systemPrompt = "You act on pages.";
        r.userMessage = "Reply to Ada";
        r.tools = {tool("snapshot"), tool("fill")};
        r.config = VornAIConfig::make(provider, backend.endpoint(), "test-model");
        r.apiKey = "sk-test";
        r.maxSteps = 8;
        return r;
    }
    // Returns the handle that cancels the run. The callbacks write into the fixture, so a run
    // should be over before the fixture goes.
    std::shared_ptr<Cancellation> start(VornAgentChatEngine::LoopRequest r) {
        return engine.runAgentLoop(
            std::move(r), [this](const VornAgentStepRecord& step) { steps.push_back(step); },
            [this](const VornAgentToolCall& call, std::function<void(VornAgentToolResult)> done) {
                calls.push_back(call);
                // Keeping the callback leaves the tool running from the engine's point of view,
                // until the test calls it.
                if (holdTools) {
                    held.push_back(std::move(done));
                    return;
                }
                // The call was added above, so size() - 1 is its own index: the first call takes
                // toolResults[0]. An empty script answers "ok" each time, and one that is too
                // short makes at() throw. The third member of a result tells the engine to end the
                // turn.
                done(toolResults.empty() ? VornAgentToolResult{true, "ok", false} : toolResults.at(calls.size() - 1));
            },
            [this](tl::expected<std::string, VornAIFailure> answer) { result = std::move(answer); });
    }
    tl::expected<std::string, VornAIFailure> run(VornAgentChatEngine::LoopRequest r) {
        start(std::move(r));
        // A result left over from an earlier run would satisfy this wait at once, which is why
        // tests reset it first.
        EXPECT_TRUE(iterateMainContextUntil([&] { return result.has_value(); }));
        // If the wait times out there is no result, and a cancelled failure stands in for it so
        // that the caller's check fails in the ordinary way.
        return result.value_or(tl::unexpected(VornAIFailure::cancelled()));
    }

    TemporaryDirectory preferences{"vorn-engine"};
    // Set up before the constructor body chooses the language, so that choice is written to the
    // temporary folder.
    ScopedEnvironment config{"XDG_CONFIG_HOME", preferences.path().string()};
    std::shared_ptr<FakeCreditsAccount> account = std::make_shared<FakeCreditsAccount>();
    VornAgentChatEngine engine{account};
    std::vector<VornAgentStepRecord> steps;
    std::vector<VornAgentToolCall> calls;
    std::vector<VornAgentToolResult> toolResults;
    bool holdTools = false;
    std::vector<std::function<void(VornAgentToolResult)>> held;
    // The optional tells whether the run has ended, and the expected inside tells whether it ended
    // with an answer or a failure.
    std::optional<tl::expected<std::string, VornAIFailure>> result;
};

TEST_F(VornAgentChatEngineTest, TheModelCallsAToolGetsItsResultAndAnswers) {
    FakeChatBackend backend(Dialect::openAI);
    backend.requireKey("sk-test");
    backend.answer(Reply::tools({{"call_1", "fill", {{"service", "Slack"}, {"text", "On my way"}, {"token", "t0p"}}}},
                                "Filling the draft."));
    backend.answer(Reply::text("  The draft is ready.\n"));
    toolResults = {{true, "filled 9 characters", false}};
    auto r = request(backend, VornAIProvider::openAI);
    r.history = {stored(VornAgentChatMessage::Role::user, "Earlier question"),
                 stored(VornAgentChatMessage::Role::assistant, "Earlier answer")};

    EXPECT_EQ(run(r), "The draft is ready.");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, "call_1");
    EXPECT_EQ(calls[0].name, "fill");
    EXPECT_EQ(calls[0].arguments.at("text"), AnySendableValue::string("On my way"));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].toolName, "fill");
    // Arguments come in key order and stop after two, so the token, third in line, does not show
    // up.
    EXPECT_EQ(steps[0].summary, "fill(service=Slack, text=On my way)");
    EXPECT_TRUE(steps[0].ok);

    ASSERT_EQ(backend.requests().size(), 2u);
    const json first = backend.requestBody(0);
    EXPECT_EQ(first.at("model"), "test-model");
    EXPECT_EQ(first.at("stream"), false);
    EXPECT_EQ(first.at("tool_choice"), "auto");
    EXPECT_EQ(first.at("tools").size(), 2u);
    EXPECT_EQ(first.at("tools")[1].at("function").at("name"), "fill");
    // Earlier messages go between the system prompt and the new user message, in their original
    // order.
    EXPECT_EQ(first.at("messages"), (json{{{"role", "system"}, {"content", "You act on pages."}},
                                          {{"role", "user"}, {"content", "Earlier question"}},
                                          {{"role", "assistant"}, {"content", "Earlier answer"}},
                                          {{"role", "user"}, {"content", "Reply to Ada"}}}));
    const json second = backend.requestBody(1).at("messages");
    // The four messages of the first request, then the model's turn with its call, then the tool's
    // result.
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[4].at("role"), "assistant");
    EXPECT_EQ(second[4].at("content"), "Filling the draft.");
    EXPECT_EQ(second[4].at("tool_calls")[0].at("id"), "call_1");
    // The call id ties the result to the request that asked for it, so it has to come back
    // unchanged.
    EXPECT_EQ(
        second[5],
        (json{{"role", "tool"}, {"tool_call_id", "call_1"}, {"name", "fill"}, {"content", "filled 9 characters"}}));
}

TEST_F(VornAgentChatEngineTest, TheHistoryWindowKeepsTheLastTenLeavingOutErrorsAndBlanks) {
    FakeChatBackend backend(Dialect::ollama);
    backend.answer(Reply::text("ok"));
    auto r = request(backend, VornAIProvider::ollamaLocal);
    for (int i = 0; i < 12; ++i) {
        const auto role = i % 2 ? VornAgentChatMessage::Role::assistant : VornAgentChatMessage::Role::user;
        r.history.push_back(stored(role, "message " + std::to_string(i)));
    }
    // The window is taken first and the filter applied afterwards. Of messages 0 to 11 the last
    // ten are 2 to 11; then 4 drops out as blank and 11 as an error, leaving eight. Filtering
    // first would have let 0 and 1 back in.
    r.history[4].text = " \n ";
    // The text is cut to its first 2400 characters, so the accented letter at the end is not
    // reached.
    r.history[8].text = std::string(2500, 'a') + "é";
    r.history.back().isError = true;
    EXPECT_EQ(run(r), "ok");
    const json messages = backend.requestBody(0).at("messages");
    std::vector<std::string> contents;
    for (const auto& m : messages) contents.push_back(m.at("content"));
    EXPECT_EQ(contents, (std::vector<std::string>{"You act on pages.", "message 2", "message 3", "message 5",
                                                  "message 6", "message 7", std::string(2400, 'a'), "message 9",
                                                  "message 10", "Reply to Ada"}));
    // Ollama gets the tools without tool_choice, and no key.
    EXPECT_FALSE(backend.requestBody(0).contains("tool_choice"));
    EXPECT_TRUE(backend.requestBody(0).contains("tools"));
    EXPECT_FALSE(backend.requests().at(0).hasHeader("authorization"));
}

TEST_F(VornAgentChatEngineTest, ACallWrittenInTheAnswerTextRunsToo) {
    struct Case {
        std::string answer;
        bool isCall;
    };
    // A call counts when the entire text is the JSON object or when it stands in a closed fence
    // marked json, even after some prose. An unclosed fence, an unmarked one after prose, a blank
    // tool name and broken JSON all leave the text as an ordinary answer. Blanks around the tool
    // name are removed.
    const std::vector<Case> cases{
        {"I'll look first.\n```json\n{\"tool\": \" snapshot \", \"arguments\": {\"service\": \"Mail\"}}\n```", true},
        {"  {\"tool\":\"snapshot\",\"arguments\":{\"service\":\"Mail\"}}  ", true},
        {"```json\n{\"tool\":\"snapshot\",\"arguments\":{\"service\":\"Mail\"}}", false},
        {"Here is how:\n```\n{\"tool\":\"snapshot\",\"arguments\":{\"service\":\"Mail\"}}\n```", false},
        {"{\"tool\":\"   \"}", false},
        {"{\"tool\": ", false},
    };
    for (const auto& c : cases) {
        FakeChatBackend backend(Dialect::openAI);
        backend.answer(Reply::text(c.answer));
        // Used only when the first answer was a call; otherwise the loop ends before asking again.
        backend.answer(Reply::text("Read it."));
        calls.clear();
        result.reset();
        const auto answer = run(request(backend, VornAIProvider::openAI));
        if (!c.isCall) {
            // Text that is not a call is handed to the user as the answer, trimmed but otherwise
            // whole.
            EXPECT_EQ(answer, std::string(UnicodeText::trimmed(c.answer))) << c.answer;
            EXPECT_TRUE(calls.empty());
            continue;
        }
        EXPECT_EQ(answer, "Read it.") << c.answer;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "snapshot");
        EXPECT_EQ(calls[0].arguments.at("service"), AnySendableValue::string("Mail"));
        const json messages = backend.requestBody(1).at("messages");
        // The model gets its own words back exactly, outer blanks included.
        EXPECT_EQ(messages[2], (json{{"role", "assistant"}, {"content", c.answer}}));
        // The call had no id that a tool message could refer to, so the result goes back as a user
        // message that names the tool.
        EXPECT_EQ(messages[3], (json{{"role", "user"}, {"content", "[Tool result for snapshot]:\nok"}}));
    }
}

TEST_F(VornAgentChatEngineTest, TheStepLimitEndsTheLoopWithoutAFurtherRequest) {
    struct Case {
        int maxSteps;
        std::size_t requests;
    };
    // The limit counts requests to the model and is held between 1 and 14: 0 and -3 become 1, 3
    // stays 3, and 50 becomes 14.
    for (const auto& c : std::vector<Case>{{1, 1}, {0, 1}, {-3, 1}, {3, 3}, {50, 14}}) {
        FakeChatBackend backend(Dialect::openAI);
        // Twenty calls are more than the highest limit of 14, so it is the limit and not the end
        // of the script that stops the loop.
        for (int i = 0; i < 20; ++i) backend.answer(Reply::tools({{"c" + std::to_string(i), "snapshot", {}}}));
        auto r = request(backend, VornAIProvider::openAI);
        r.maxSteps = c.maxSteps;
        result.reset();
        // Reaching the limit is reported as an answer, not as a failure.
        EXPECT_EQ(run(r), "Reached maximum tool steps for this turn. Ask a follow-up to continue.");
        EXPECT_EQ(backend.requests().size(), c.requests) << c.maxSteps;
    }
}

TEST_F(VornAgentChatEngineTest, AToolThatFailsIsToldToTheModelAndAPersonEndsTheTurn) {
    FakeChatBackend backend(Dialect::openAI);
    // One character more than the 6000 a tool result may have on its way to the model. Here the
    // text becomes the answer, and it must arrive whole.
    const std::string longOutput(6001, 'x');
    backend.answer(Reply::tools(
        {{"a", "click", {{"target", "@e4"}}}, {"b", "ask_human", {{"reason", "Pay?"}}}, {"c", "snapshot", {}}}));
    // In the order of the calls: a fails, b succeeds and ends the turn, c succeeds. The answer is
    // b's output, although c runs after it.
    toolResults = {{false, "Target not found: @e4", false}, {true, longOutput, true}, {true, "page", false}};
    EXPECT_EQ(run(request(backend, VornAIProvider::openAI)), longOutput);
    EXPECT_EQ(calls.size(), 3u);  // the rest of the turn still runs
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FALSE(steps[0].ok);
    EXPECT_EQ(steps[0].summary, "click(target=@e4)");
    EXPECT_EQ(backend.requests().size(), 1u);  // the model is not asked again

    // The failure goes back to the model, which answers.
    FakeChatBackend again(Dialect::openAI);
    again.answer(Reply::tools({{"a", "click", {{"target", "@e4"}}}}));
    again.answer(Reply::text("I could not find that button."));
    // The executor picks results by the number of calls so far, so without this the new one-entry
    // script would be read past its end.
    calls.clear();
    result.reset();
    toolResults = {{false, "Target not found: @e4", false}};
    EXPECT_EQ(run(request(again, VornAIProvider::openAI)), "I could not find that button.");
    EXPECT_EQ(again.requestBody(1).at("messages").back().at("content"), "Target not found: @e4");
}

TEST_F(VornAgentChatEngineTest, LongToolOutputsReachTheModelCut) {
    FakeChatBackend backend(Dialect::openAI);
    backend.answer(Reply::tools({{"a", "extract", {}}}));
    // A final answer of nothing but blanks is replaced by "Done.", so the user still sees
    // something.
    backend.answer(Reply::text(" "));
    toolResults = {{true, std::string(6001, 'y'), false}};
    EXPECT_EQ(run(request(backend, VornAIProvider::openAI)), "Done.");
    // Of the 6001 characters 6000 are kept, followed by a note on a line of its own that tells the
    // model something is missing.
    EXPECT_EQ(backend.requestBody(1).at("messages").back().at("content"), std::string(6000, 'y') + "\n…[truncated]");
}

TEST_F(VornAgentChatEngineTest, CancellingStopsARequestInFlightAndTheToolsThatFollow) {
    FakeChatBackend hanging(Dialect::openAI);
    hanging.answer(Reply::hanging());
    auto flag = start(request(hanging, VornAIProvider::openAI));
    // Cancelling before the request has arrived would test a different path, so wait until the
    // back end has seen it.
    ASSERT_TRUE(iterateMainContextUntil([&] { return !hanging.requests().empty(); }));
    flag->cancel();
    ASSERT_TRUE(iterateMainContextUntil([&] { return result.has_value(); }));
    ASSERT_FALSE(*result);
    EXPECT_TRUE(result->error().isCancelled());

    // Stop while a tool runs: its step is kept, and neither the next tool nor a request follows.
    FakeChatBackend backend(Dialect::openAI);
    backend.answer(Reply::tools({{"a", "snapshot", {}}, {"b", "fill", {{"text", "hi"}}}}));
    // Still holds the cancelled outcome of the first half, which would end the last wait too
    // early.
    result.reset();
    calls.clear();
    holdTools = true;
    flag = start(request(backend, VornAIProvider::openAI));
    ASSERT_TRUE(iterateMainContextUntil([&] { return held.size() == 1; }));
    flag->cancel();
    // The tool reports back after the cancel. Its step is recorded, but "fill" must not start.
    held[0]({true, "page", false});
    ASSERT_TRUE(iterateMainContextUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->error().isCancelled());
    EXPECT_EQ(calls.size(), 1u);
    // The hanging request produced no step, so this one belongs to the snapshot tool.
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(VornAgentChatEngineTest, OllamaRefusingToolsIsAskedAgainWithoutThem) {
    FakeChatBackend backend(Dialect::ollama);
    // Status 400 alone is not a reason to ask again; the message has to say that tools are not
    // supported. The third answer has the same status with another message, and is reported as it
    // is.
    backend.answer(Reply::error(400, R"({"error":"registry.ollama.ai/library/gemma:2b does not support tools"})"));
    backend.answer(Reply::text("Plain answer."));
    backend.answer(Reply::error(400, R"({"error":"invalid options"})"));
    EXPECT_EQ(run(request(backend, VornAIProvider::ollamaLocal)), "Plain answer.");
    EXPECT_TRUE(backend.requestBody(0).contains("tools"));
    EXPECT_FALSE(backend.requestBody(1).contains("tools"));

    result.reset();
    // Both runs share one queue, so this one gets the third answer. The failure carries the text
    // inside the error member, not the raw body.
    EXPECT_EQ(run(request(backend, VornAIProvider::ollamaLocal)),
              tl::unexpected(VornAIFailure(VornAIClientError::httpError(400, "invalid options"))));
}

TEST_F(VornAgentChatEngineTest, FailuresBeforeAndAfterTheRequest) {
    FakeChatBackend gateway(Dialect::gateway);
    auto r = request(gateway, VornAIProvider::quillmereCredits);
    // A key of blanks only is treated as no key.
    r.apiKey = "   ";
    EXPECT_EQ(run(r), tl::unexpected(VornAIFailure(VornAIClientError::of(Kind::missingAPIKey))));
    FakeChatBackend openAI(Dialect::openAI);
    r = request(openAI, VornAIProvider::openAI);
    r.apiKey = std::nullopt;
    result.reset();
    EXPECT_EQ(run(r), tl::unexpected(VornAIFailure(VornAIClientError::of(Kind::missingAPIKey))));
    // A missing key is noticed before anything goes over the network.
    EXPECT_TRUE(gateway.requests().empty() && openAI.requests().empty());

    struct Case {
        Reply reply;
        VornAIFailure failure;
    };
    // Replies that arrive but hold no usable message all end as an empty response. The 200,000
    // opening brackets make sure that very deep nesting is an ordinary failure and does not
    // exhaust the stack. A 402 has a failure of its own, with the server's message.
    const std::vector<Case> cases{
        {Reply::raw("not json"), VornAIClientError::of(Kind::emptyResponse)},
        {Reply::raw(std::string(200000, '[')), VornAIClientError::of(Kind::emptyResponse)},
        {Reply::raw(R"({"choices":[1]})"), VornAIClientError::of(Kind::emptyResponse)},
        {Reply::error(402, R"({"error":{"message":"out of credits"}})"),
         VornAIClientError::insufficientCredits("out of credits")},
    };
    for (const auto& c : cases) {
        FakeChatBackend backend(Dialect::openAI);
        backend.answer(c.reply);
        result.reset();
        EXPECT_EQ(run(request(backend, VornAIProvider::openAI)), tl::unexpected(c.failure));
    }

    // No worker for the turn: the loop ends with the reason, and nothing is sent.
    FakeChatBackend unasked(Dialect::openAI);
    result.reset();
    // Stays in force to the end of the test, so the run below finds no thread to work on.
    const NoThreadToGive noThread;
    const auto refused = run(request(unasked, VornAIProvider::openAI));
    ASSERT_FALSE(refused);
    EXPECT_EQ(VornAgentChatEngine::friendlyErrorMessage(refused.error(), VornLanguage::en),
              "The system could not start this task. Close some programs and try again.");
    EXPECT_TRUE(unasked.requests().empty());
}

TEST_F(VornAgentChatEngineTest, TheGatewayTakesTheSavedTokenAndItsBalanceIsAppliedBeforeTheAnswer) {
    FakeChatBackend gateway(Dialect::gateway);
    account->token = "saved-token";
    auto answer = Reply::text("Paid answer");
    // The dollar amount is sent as a string and the credits as a number; both must be read, giving
    // 4.5 and 4500.
    answer.billing = json{{"available_usd", "4.5"}, {"credits_available", 4500}};
    gateway.answer(answer);
    std::vector<std::string> order;
    // Notes whether the answer had already been delivered when the balance was applied, so the
    // order can be checked afterwards.
    account->onApply = [&] { order.push_back(result ? "after" : "before"); };
    auto r = request(gateway, VornAIProvider::quillmereCredits);
    // With no key in the request, the account's saved token is used for the bearer header.
    r.apiKey = std::nullopt;
    EXPECT_EQ(run(r), "Paid answer");
    EXPECT_EQ(order, std::vector<std::string>{"before"});
    EXPECT_EQ(account->applied, (std::vector<VornAIBillingBalance>{{4.5, 4500}}));
    const auto sent = gateway.requests().at(0);
    EXPECT_EQ(sent.headers.at("authorization"), "Bearer saved-token");
    EXPECT_EQ(sent.headers.at("x-quill-app"), "VornKavo/1.0.0 Linux");
}

TEST_F(VornAgentChatEngineTest, NativeCallsAreReadLeniently) {
    // Four calls: one with arguments that are not valid JSON, one without an id whose arguments
    // are an object instead of a string, one without a name, and one whose arguments are arrays
    // nested 100 deep.
    const json message{
        {"tool_calls",
         {{{"id", "x1"}, {"function", {{"name", "click"}, {"arguments", "{not json"}}}},
          {{"function", {{"name", "scroll"}, {"arguments", {{"direction", "up"}}}}}},
          {{"id", "x3"}, {"function", {{"arguments", "{}"}}}},
          {{"id", "x4"},
           {"function", {{"name", "deep"}, {"arguments", std::string(100, '[') + std::string(100, ']')}}}}}}};
    const auto parsed = VornAgentChatEngine::parseNativeToolCalls(message);
    // The raw list keeps all four entries, including the nameless one that is not among the parsed
    // calls.
    EXPECT_EQ(parsed.raw, message.at("tool_calls"));
    ASSERT_EQ(parsed.calls.size(), 3u);
    EXPECT_EQ(parsed.calls[0].id, "x1");
    EXPECT_TRUE(parsed.calls[0].arguments.empty());
    // A call without an id gets a new UUID, so that its result can still refer to it.
    EXPECT_TRUE(VornUUID::parse(parsed.calls[1].id));
    EXPECT_EQ(parsed.calls[1].arguments.at("direction"), AnySendableValue::string("up"));
    // Arguments that cannot be used become an empty set, and the call itself is kept.
    EXPECT_TRUE(parsed.calls[2].arguments.empty());
    // Entries that are not objects are skipped without an error.
    EXPECT_TRUE(VornAgentChatEngine::parseNativeToolCalls(json{{"tool_calls", {1, 2}}}).calls.empty());
}

TEST_F(VornAgentChatEngineTest, SummariesShowTwoArgumentsAndHideSecrets) {
    const auto call = [](AnySendableValue::Object arguments) { return VornAgentToolCall{"id", "fill", arguments}; };
    using V = AnySendableValue;
    struct Case {
        VornAgentToolCall call;
        std::string summary;
    };
    // Arguments are sorted by key and the first two are shown, so label and target push out value.
    // Capitals sort before small letters, which puts Password ahead of apiToken, and both are
    // masked whatever their case. A text of 40 characters is cut to 36 plus an ellipsis, and a
    // list is shown as an ellipsis alone.
    const std::vector<Case> cases{
        {call({}), "fill"},
        {call({{"value", V::string("hi")}, {"target", V::string("@e2")}, {"label", V::string("Reply")}}),
         "fill(label=Reply, target=@e2)"},
        {call({{"apiToken", V::string("abc")}, {"Password", V::string("p")}}), "fill(Password=••••, apiToken=••••)"},
        {call({{"text", V::string(std::string(40, 'w'))}}), "fill(text=" + std::string(36, 'w') + "…)"},
        {call({{"items", V::array({V::number(1)})}, {"count", V::number(3)}}), "fill(count=3, items=…)"},
    };
    for (const auto& c : cases) EXPECT_EQ(VornAgentChatEngine::summarizeCall(c.call), c.summary);
}

TEST_F(VornAgentChatEngineTest, FriendlyErrorsNameTheLocalServerOrTheSignIn) {
    const std::string local =
        "Could not reach your local AI server (Ollama / LM Studio). Start it or switch to "
        "Quillmere Credits in AI Settings.";
    const std::string signIn =
        "Authentication failed. Check your Quillmere sign-in or API key in Settings → AI & MCP Agent.";
    using TKind = VornTransportError::Kind;
    struct Case {
        VornAIFailure failure;
        std::string en;
    };
    // An HTTP failure keeps its status and message, even for a 401. For transport failures the
    // kind goes first: cannotConnect points to the local server although the address is a remote
    // one, and a timeout stays a timeout although its detail names the loopback address. For the
    // general kind the detail text decides, with "Connection refused" and "401" each having a
    // message of its own. Anything else is quoted.
    const std::vector<Case> cases{
        {VornAIClientError::httpError(401, "Unauthorized"), "HTTP 401: Unauthorized"},
        {VornTransportError{TKind::cannotConnect, "Failed to connect to 10.0.0.9 port 443"}, local},
        {VornTransportError{TKind::failed, "Recv failure: Connection refused"}, local},
        {VornTransportError{TKind::timedOut, "after 90000 ms on 127.0.0.1:11434"}, "The request timed out."},
        {VornTransportError{TKind::failed, "proxy answered 401 Unauthorized"}, signIn},
        {VornTransportError{TKind::failed, "SSL certificate problem"}, "The request failed: SSL certificate problem"},
        {VornAIFailure::cancelled(), "The request was cancelled."},
    };
    for (const auto& c : cases) EXPECT_EQ(VornAgentChatEngine::friendlyErrorMessage(c.failure, VornLanguage::en), c.en);
    // The same refused connection as in the second case, now in Turkish, so the language argument
    // decides and not the language set by the fixture.
    EXPECT_EQ(VornAgentChatEngine::friendlyErrorMessage(cases[1].failure, VornLanguage::tr),
              "Yerel AI motoruna (Ollama / LM Studio) ulaşılamadı. Uygulamanın açık olduğundan emin olun veya AI "
              "Ayarları'ndan Quillmere Kredisi seçin.");
    EXPECT_EQ(VornAgentChatEngine::friendlyErrorMessage(VornAIClientError::of(Kind::missingAPIKey), VornLanguage::tr),
              "Bu sağlayıcı için API anahtarı veya Quillmere kredi jetonu gereklidir.");
}

}  // namespace
}  // namespace vorn::test
