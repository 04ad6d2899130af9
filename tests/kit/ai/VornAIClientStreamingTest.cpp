/*
 * Runs the streaming call of VornAIClient against a scripted chat back end and checks what reaches
 * the caller. The fixture starts a request, the client's callbacks record pieces and the finish in
 * one shared result, and the test turns the main loop until the finish is recorded. Tests that
 * must catch a half-finished answer hold the server back with a gate and open it themselves. The
 * result only grows, so a test with a second run has to clear it first.
 */
#include "kit/Cloud/VornAIClient.hpp"

#include "AIPrinters.hpp"
#include "FakeCreditsAccount.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

using Dialect = FakeChatBackend::Dialect;
using Reply = FakeChatBackend::Reply;
using nlohmann::json;

// One streamed answer: the pieces in the order they arrived on the main loop, and the finish.
struct StreamResult {
    std::vector<std::string> pieces;
    bool finished = false;
    std::optional<VornAIFailure> failure;
    std::vector<std::string> events;  // "balance" and "finish", in the order they happened
};

class VornAIClientStreamingTest : public ::testing::Test {
protected:
    // The callbacks write through `this`, so the fixture must still be alive when the finish
    // arrives. The returned flag is how a test cancels; callers that don't cancel drop it.
    std::shared_ptr<Cancellation> start(FakeChatBackend& backend, VornAIProvider provider,
                                        std::optional<std::string> key = "sk-key") {
        const auto config = VornAIConfig::make(provider, backend.endpoint(), "test-model");
        return client.completeStreaming(
            "s", "u", config, std::move(key), [this](const std::string& piece) { result.pieces.push_back(piece); },
            [this](std::optional<VornAIFailure> failure) {
                result.failure = std::move(failure);
                result.finished = true;
                result.events.push_back("finish");
            });
    }
    // Hands back a copy of the shared result and clears nothing. If `finished` were still true
    // from an earlier run, the wait would end at once with the old pieces.
    StreamResult run(FakeChatBackend& backend, VornAIProvider provider) {
        start(backend, provider);
        EXPECT_TRUE(iterateMainContextUntil([this] { return result.finished; }));
        return result;
    }

    // Must stay above `client`, whose initializer copies this pointer: members are initialized in
    // the order they are declared.
    std::shared_ptr<FakeCreditsAccount> account = std::make_shared<FakeCreditsAccount>();
    VornAIClient client{account};
    StreamResult result;
};

TEST_F(VornAIClientStreamingTest, PiecesArriveWhileTheAnswerIsStillComing) {
    FakeChatBackend backend(Dialect::openAI);
    // The second piece leaves the server only once the first has reached the main loop.
    Gate firstSeen;
    auto reply = Reply::stream({FakeChatBackend::sseChunk("Hel"), FakeChatBackend::sseChunk("lo"), "data: [DONE]\n\n"});
    // The hook runs before each piece is sent. Index 1 is "lo", so the server stops there until
    // the test opens the gate.
    reply.beforePiece = [&](std::size_t index) {
        if (index == 1) firstSeen.waitOpen();
    };
    backend.answer(reply);
    start(backend, VornAIProvider::openAI);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !result.pieces.empty(); }));
    // With the gate still shut, "lo" cannot have been sent, so a client that collected the whole
    // answer first would never get this far.
    EXPECT_EQ(result.pieces, std::vector<std::string>{"Hel"});
    firstSeen.open();
    ASSERT_TRUE(iterateMainContextUntil([&] { return result.finished; }));
    EXPECT_EQ(result.pieces, (std::vector<std::string>{"Hel", "lo"}));
    EXPECT_EQ(result.failure, std::nullopt);

    const auto sent = backend.requests().at(0);
    EXPECT_EQ(sent.headers.at("accept"), "text/event-stream");
    EXPECT_EQ(backend.requestBody(0).at("stream"), true);
}

TEST_F(VornAIClientStreamingTest, ServerSentEventsSkipWhatIsNotAChunk) {
    FakeChatBackend backend(Dialect::openAI);
    // The content here is a list of text parts instead of a string. While streaming, the parts are
    // joined with nothing between them, giving "xy"; a whole answer puts a newline between them.
    const std::string parts =
        R"(data: {"choices":[{"delta":{"content":[{"type":"text","text":"x"},{"type":"text","text":"y"}]}}]})";
    // The comment, the event with unreadable data, the id and retry fields and the delta with only
    // a role give no piece. A JSON line without the "data:" prefix still counts, as "bare ". The
    // byte C3 ends one piece and BC starts the next, so text may be decoded only once its line is
    // complete. Lines end in either \n or \r\n, and whatever follows [DONE] is dropped.
    backend.answer(Reply::stream({
        ": keep-alive comment\n",
        "event: error\ndata: not json at all\n",
        "id: 7\r\nretry: 1000\r\n",
        R"({"choices":[{"delta":{"content":"bare "}}]})"
        "\n",
        parts + "\n",
        R"(data: {"choices":[{"delta":{"role":"assistant"}}]})"
        "\n",
        "data: {\"choices\":[{\"delta\":{\"content\":\"gr\xC3",  // a character cut between two pieces
        "\xBC\xC3\x9F\"}}]}\r\n\r\n",
        "data: [DONE]\n",
        FakeChatBackend::sseChunk("after the end"),
    }));
    const auto streamed = run(backend, VornAIProvider::openAI);
    EXPECT_EQ(streamed.pieces, (std::vector<std::string>{"bare ", "xy", "grüß"}));
    EXPECT_EQ(streamed.failure, std::nullopt);
}

TEST_F(VornAIClientStreamingTest, AStreamWithoutDoneAndAnOllamaStreamEndNormally) {
    FakeChatBackend openAI(Dialect::openAI);
    // The last line is sent without a newline, so "two" comes out only if the remaining bytes are
    // read as a line when the body ends. It also carries its text directly in the choice, not in a
    // delta.
    openAI.answer(
        Reply::stream({FakeChatBackend::sseChunk("one"), "data: " + json{{"choices", {{{"text", "two"}}}}}.dump()}));
    EXPECT_EQ(run(openAI, VornAIProvider::openAI).pieces, (std::vector<std::string>{"one", "two"}));

    // Without this the second run would see `finished` already set and return the pieces of the
    // first.
    result = {};
    FakeChatBackend ollama(Dialect::ollama);
    // An Ollama stream is plain JSON lines, so here the "data:" prefix makes a line unreadable,
    // and it is skipped. The line marked as last still delivers "there"; "late" comes after it and
    // is ignored.
    ollama.answer(Reply::stream({FakeChatBackend::ollamaLine("Hi "), "data: " + FakeChatBackend::ollamaLine("skipped"),
                                 FakeChatBackend::ollamaLine("there", true), FakeChatBackend::ollamaLine("late")}));
    const auto streamed = run(ollama, VornAIProvider::ollamaLocal);
    EXPECT_EQ(streamed.pieces, (std::vector<std::string>{"Hi ", "there"}));
    EXPECT_EQ(streamed.failure, std::nullopt);
    EXPECT_EQ(ollama.requestBody(0).at("stream"), true);
    // Uses operator[] because the header may be missing: at() would throw, while this reads an
    // empty string.
    EXPECT_NE(ollama.requests().at(0).headers["accept"], "text/event-stream");
}

TEST_F(VornAIClientStreamingTest, TheGatewayStreamReportsTheLatestBalanceAtItsEnd) {
    FakeChatBackend gateway(Dialect::gateway);
    // The balance comes from two places. The headers give 0.99 dollars and 995 credits, then a
    // chunk in the stream gives 990 credits and no dollars. Figures merge one by one and the later
    // one wins, so the account gets {0.99, 990}, in a single call.
    auto reply = Reply::stream(
        {FakeChatBackend::sseChunk("paid"),
         "data: " + json{{"quillmere_billing", {{"credits_available", 990}}}, {"choices", json::array()}}.dump() + "\n",
         "data: [DONE]\n"});
    reply.headers = {{"X-Quill-Available-Usd", "0.99"}, {"X-Quill-Credits-Available", "995"}};
    gateway.answer(reply);
    // Records into the same list as the finish callback, which is what makes the order of the two
    // comparable.
    account->onApply = [&] { result.events.push_back("balance"); };
    run(gateway, VornAIProvider::quillmereCredits);
    EXPECT_EQ(account->applied, (std::vector<VornAIBillingBalance>{{0.99, 990}}));
    EXPECT_EQ(result.events, (std::vector<std::string>{"balance", "finish"}));
    EXPECT_EQ(gateway.requests().at(0).headers.at("x-quill-app"), "VornKavo/1.0.0 Linux");
}

TEST_F(VornAIClientStreamingTest, AnErrorAnswerIsReadUpTo8192Bytes) {
    FakeChatBackend backend(Dialect::openAI);
    const std::string message(9000, 'e');
    // The whole body is 21 bytes of opening JSON, 9000 letters and 3 closing bytes, 9024 in all.
    // Reading stops at 8192, so the closing quote and braces are lost.
    backend.answer(Reply::error(503, R"({"error":{"message":")" + message + R"("}})"));
    const auto cut = run(backend, VornAIProvider::openAI);
    ASSERT_TRUE(cut.failure);
    // The cut leaves no valid JSON, so the message is the start of the body text, ending in an ellipsis.
    const std::string body = R"({"error":{"message":")" + message;
    // 299 characters of the body are kept, the 21 of the opening JSON and 278 letters, and the
    // ellipsis makes 300.
    EXPECT_EQ(cut.failure, VornAIFailure(VornAIClientError::httpError(503, body.substr(0, 299) + "\u2026")));
    EXPECT_TRUE(cut.pieces.empty());

    result = {};
    // Short enough to be read whole, so the code in the body picks the specific error over a plain
    // HTTP 402. The body has no message, hence the nullopt.
    backend.answer(Reply::error(402, R"({"error":{"code":"app_budget_exceeded"},"app":"VornKavo"})"));
    EXPECT_EQ(run(backend, VornAIProvider::openAI).failure,
              VornAIFailure(VornAIClientError::appBudgetExceeded("VornKavo", std::nullopt)));
}

TEST_F(VornAIClientStreamingTest, CancellingStopsThePiecesAndFinishesWithoutError) {
    FakeChatBackend backend(Dialect::openAI);
    Gate cancelled;
    auto reply = Reply::stream(
        {FakeChatBackend::sseChunk("first"), FakeChatBackend::sseChunk("second"), FakeChatBackend::sseChunk("third")});
    reply.beforePiece = [&](std::size_t index) {
        if (index == 1) cancelled.waitOpen();
    };
    backend.answer(reply);
    auto flag = start(backend, VornAIProvider::openAI);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !result.pieces.empty(); }));
    // Cancel first, open second: in the other order "second" could reach the main loop before the
    // flag is set.
    flag->cancel();
    cancelled.open();
    ASSERT_TRUE(iterateMainContextUntil([&] { return result.finished; }));
    EXPECT_EQ(result.pieces, std::vector<std::string>{"first"});
    // A cancelled stream finishes without a failure, whereas a cancelled `complete` call reports
    // one that answers true to isCancelled().
    EXPECT_EQ(result.failure, std::nullopt);
}

TEST_F(VornAIClientStreamingTest, ALineBeyondTheLimitEndsTheStreamWithAnError) {
    FakeChatBackend backend(Dialect::openAI);
    // The second line holds 2,097,152 letters after its prefix. The piece delivered before it
    // stays with the caller; only the rest of the stream is given up.
    backend.answer(Reply::stream({FakeChatBackend::sseChunk("ok"), "data: " + std::string(2u << 20, 'x') + "\n"}));
    const auto streamed = run(backend, VornAIProvider::openAI);
    EXPECT_EQ(streamed.pieces, std::vector<std::string>{"ok"});
    ASSERT_TRUE(streamed.failure);
    ASSERT_NE(streamed.failure->transportError(), nullptr);
    EXPECT_EQ(streamed.failure->transportError()->kind, VornTransportError::Kind::responseTooLarge);
}

}  // namespace
}  // namespace vorn::test
