/*
 * Checks the whole-answer call of VornAIClient: what is sent to each provider, how replies and
 * failures are turned into results, and when the gateway's balance is reported. Most tests go
 * through the fixture's `complete`, which turns the callback interface into a blocking call by
 * running the main loop until the answer arrives. Tests that care about the order of events or
 * about cancelling call the client directly. Back ends hand out their queued replies in order, so
 * the sequence of calls in a test has to match the sequence of its replies.
 */
#include "kit/Cloud/VornAIClient.hpp"

#include "AIPrinters.hpp"
#include "FakeCreditsAccount.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RawReplyServer.hpp"
#include "support/unit/ScopedWorkerBound.hpp"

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
using nlohmann::json;

// The gateway case leaves the switch and shares the final return, so the function returns a value
// on every path while the switch still names each dialect.
VornAIProvider providerOf(Dialect dialect) {
    switch (dialect) {
        case Dialect::ollama:
            return VornAIProvider::ollamaLocal;
        case Dialect::openAI:
            return VornAIProvider::openAI;
        case Dialect::gateway:
            break;
    }
    return VornAIProvider::quillmereCredits;
}

class VornAIClientTest : public ::testing::Test {
protected:
    VornAIConfig configFor(const FakeChatBackend& backend, Dialect dialect) const {
        return VornAIConfig::make(providerOf(dialect), backend.endpoint(), "test-model");
    }
    // Blocks until the callback has run, turning the main loop meanwhile. `with` substitutes
    // another client for the fixture's own, for a test that needs one built differently.
    tl::expected<std::string, VornAIFailure> complete(const VornAIConfig& config, std::optional<std::string> key,
                                                      const VornAIClient* with = nullptr) {
        std::optional<tl::expected<std::string, VornAIFailure>> result;
        (with ? *with : client).complete("You help.", "Hello?", config, std::move(key), [&](auto answer) {
            result = std::move(answer);
        });
        EXPECT_TRUE(iterateMainContextUntil([&] { return result.has_value(); }));
        // If the wait ends without an answer, the caller gets a cancelled failure instead of an
        // empty optional, so its comparisons fail normally after the EXPECT above has reported the
        // timeout.
        return result.value_or(tl::unexpected(VornAIFailure::cancelled()));
    }

    // Declared before `client` because the client is built from it.
    std::shared_ptr<FakeCreditsAccount> account = std::make_shared<FakeCreditsAccount>();
    VornAIClient client{account};
};

TEST_F(VornAIClientTest, EachProviderGetsItsAddressHeadersAndBody) {
    FakeChatBackend ollama(Dialect::ollama);
    ollama.answer(Reply::text("from ollama"));
    // A key is passed on purpose: the local provider must not send it, as the missing
    // authorization header shows.
    EXPECT_EQ(complete(configFor(ollama, Dialect::ollama), "sk-ignored"), "from ollama");
    auto sent = ollama.requests().at(0);
    EXPECT_EQ(sent.target, "/api/chat");
    EXPECT_FALSE(sent.hasHeader("authorization"));
    EXPECT_FALSE(sent.hasHeader("x-quill-app"));
    EXPECT_EQ(sent.headers.at("content-type"), "application/json");
    // Compares the entire body, so an extra member would fail too. "stream" is written out as
    // false because Ollama streams unless told not to; the OpenAI body below leaves the member
    // out.
    EXPECT_EQ(
        ollama.requestBody(0),
        (json{{"model", "test-model"},
              {"messages", {{{"role", "system"}, {"content", "You help."}}, {{"role", "user"}, {"content", "Hello?"}}}},
              {"stream", false}}));

    FakeChatBackend openAI(Dialect::openAI);
    openAI.requireKey("sk-user");
    openAI.answer(Reply::text("from openai"));
    // The key is trimmed before use: "  sk-user \n" goes out as "Bearer sk-user". A line break
    // left in it would not be allowed in a header.
    EXPECT_EQ(complete(configFor(openAI, Dialect::openAI), "  sk-user \n"), "from openai");
    sent = openAI.requests().at(0);
    EXPECT_EQ(sent.headers.at("authorization"), "Bearer sk-user");
    EXPECT_NE(sent.headers["accept"], "text/event-stream");
    EXPECT_FALSE(openAI.requestBody(0).contains("stream"));

    FakeChatBackend gateway(Dialect::gateway);
    account->token = "saved-token";
    gateway.answer(Reply::text("with key"));
    gateway.answer(Reply::text("with saved token"));
    EXPECT_EQ(complete(configFor(gateway, Dialect::gateway), " own-key "), "with key");
    // Has to be checked between the two calls. The first has a key of its own and must leave the
    // saved token alone; the second has only blanks and falls back to it.
    EXPECT_EQ(account->tokenReads, 0);
    EXPECT_EQ(complete(configFor(gateway, Dialect::gateway), "  "), "with saved token");
    EXPECT_EQ(gateway.requests().at(0).headers.at("authorization"), "Bearer own-key");
    EXPECT_EQ(gateway.requests().at(1).headers.at("authorization"), "Bearer saved-token");
    EXPECT_EQ(gateway.requests().at(1).headers.at("x-quill-app"), "VornKavo/1.0.0 Linux");
}

TEST_F(VornAIClientTest, NothingIsSentWithoutACredentialOrAWebEndpoint) {
    FakeChatBackend openAI(Dialect::openAI);
    FakeChatBackend gateway(Dialect::gateway);
    account->token = "";
    struct Case {
        VornAIConfig config;
        std::optional<std::string> key;
        Kind expected;
    };
    // A key of blanks and a line break counts as no key. The Ollama rows need no key, so their
    // address is the only thing that can be refused, and "ftp" shows that a well-formed address
    // with the wrong scheme is refused as well.
    const std::vector<Case> cases{
        {configFor(openAI, Dialect::openAI), std::nullopt, Kind::missingAPIKey},
        {configFor(openAI, Dialect::openAI), " \n ", Kind::missingAPIKey},
        {configFor(gateway, Dialect::gateway), "", Kind::missingAPIKey},
        {VornAIConfig::make(VornAIProvider::ollamaLocal, "", "m"), std::nullopt, Kind::invalidEndpoint},
        {VornAIConfig::make(VornAIProvider::ollamaLocal, "not a url", "m"), std::nullopt, Kind::invalidEndpoint},
        {VornAIConfig::make(VornAIProvider::ollamaLocal, "ftp://127.0.0.1/api/chat", "m"), std::nullopt,
         Kind::invalidEndpoint},
    };
    for (const auto& c : cases) {
        const auto result = complete(c.config, c.key);
        ASSERT_FALSE(result);
        ASSERT_NE(result.error().clientError(), nullptr);
        // The address is printed on failure because it is what tells the Ollama rows apart.
        EXPECT_EQ(result.error().clientError()->kind, c.expected) << c.config.endpointURL;
    }
    // The errors alone would not prove this: a request could have gone out before the refusal.
    EXPECT_TRUE(openAI.requests().empty());
    EXPECT_TRUE(gateway.requests().empty());
}

TEST_F(VornAIClientTest, WholeAnswersAndTheirFailures) {
    struct Case {
        Dialect dialect;
        Reply reply;
        tl::expected<std::string, VornAIFailure> expected;
    };
    // 100,000 opening brackets that are never closed. A parser that called itself once per level
    // could run out of stack here; the client has to come back with an ordinary error.
    const std::string nested(100000, '[');
    // Text is trimmed at both ends, and text parts are joined by a newline while the image part is
    // left out, giving "a\nb". Blank text is a success with an empty string, but a reply with no
    // choice in it, or one that isn't JSON, is an emptyResponse error. An error message is found
    // both inside an object and as a bare string, the form in the Ollama row. The last row is
    // 9,437,184 blanks and must fail for its size, not as an empty answer.
    const std::vector<Case> cases{
        {Dialect::openAI, Reply::text("  hello there \n"), "hello there"},
        {Dialect::openAI,
         Reply::raw(R"({"choices":[{"message":{"content":[{"type":"text","text":"a"},{"type":"image_url"},)"
                    R"({"type":"text","text":"b"}]}}]})"),
         "a\nb"},
        {Dialect::ollama, Reply::text("ollama chat"), "ollama chat"},
        {Dialect::ollama, Reply::raw(R"({"response":" generated "})"), "generated"},
        {Dialect::openAI, Reply::text("   "), ""},
        {Dialect::openAI, Reply::raw(R"({"choices":[]})"), tl::unexpected(VornAIClientError::of(Kind::emptyResponse))},
        {Dialect::openAI, Reply::raw("<html>proxy error</html>"),
         tl::unexpected(VornAIClientError::of(Kind::emptyResponse))},
        {Dialect::openAI, Reply::raw(nested), tl::unexpected(VornAIClientError::of(Kind::emptyResponse))},
        {Dialect::openAI, Reply::error(500, R"({"error":{"message":"boom"}})"),
         tl::unexpected(VornAIClientError::httpError(500, "boom"))},
        {Dialect::openAI,
         Reply::error(429,
                      R"({"error":{"message":"Rate limit reached","type":"requests","code":"rate_limit_exceeded"}})"),
         tl::unexpected(VornAIClientError::httpError(429, "Rate limit reached"))},
        {Dialect::ollama, Reply::error(404, R"({"error":"model \"llama9\" not found, try pulling it first"})"),
         tl::unexpected(VornAIClientError::httpError(404, "model \"llama9\" not found, try pulling it first"))},
        {Dialect::openAI, Reply::raw(std::string(9u << 20, ' ')),
         tl::unexpected(VornTransportError{VornTransportError::Kind::responseTooLarge, ""})},
    };
    for (const auto& c : cases) {
        // A new back end for each row, so no reply or recorded request carries over to the next.
        FakeChatBackend backend(c.dialect);
        backend.answer(c.reply);
        auto result = complete(configFor(backend, c.dialect), "sk-key");
        // Two successes compare their text. Two transport errors compare only the kind, since the
        // expected row leaves the detail text open. Everything else, client errors and rows where
        // one side succeeded and the other failed, goes to the last branch, which compares whole
        // results and prints what came back.
        if (c.expected && result) {
            EXPECT_EQ(*result, *c.expected);
        } else if (!c.expected && !result && c.expected.error().transportError()) {
            ASSERT_NE(result.error().transportError(), nullptr);
            EXPECT_EQ(result.error().transportError()->kind, c.expected.error().transportError()->kind);
        } else {
            EXPECT_EQ(result, c.expected) << (result ? *result : result.error().localizedDescription(VornLanguage::en));
        }
    }
}

TEST_F(VornAIClientTest, TheGatewaysBalanceArrivesBeforeTheAnswer) {
    FakeChatBackend gateway(Dialect::gateway);
    // The answer is blank but the balance must still be reported. The dollars come from the body,
    // 4,200,000 micros being 4.2, and the credits from the header, 4200.
    auto blank = Reply::text("   ");
    blank.billing = json{{"available_micros", 4200000}};
    blank.headers = {{"X-Quill-Credits-Available", "4200"}};
    gateway.answer(blank);
    auto refused = Reply::error(402, R"({"error":{"code":"app_budget_exceeded","message":"cap"},"app":"VornKavo"})");
    gateway.answer(refused);

    std::vector<std::string> events;
    account->onApply = [&] { events.push_back("balance"); };
    std::optional<tl::expected<std::string, VornAIFailure>> answer;
    // Calls the client directly because the fixture's helper has no place to record when the
    // answer came.
    client.complete("s", "u", configFor(gateway, Dialect::gateway), "key", [&](auto result) {
        events.push_back("answer");
        answer = std::move(result);
    });
    ASSERT_TRUE(iterateMainContextUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, "");
    // The order matters to a caller that reads the account in its answer callback: it already
    // finds the new balance there.
    EXPECT_EQ(events, (std::vector<std::string>{"balance", "answer"}));
    EXPECT_EQ(account->applied, (std::vector<VornAIBillingBalance>{{4.2, 4200}}));

    const auto failed = complete(configFor(gateway, Dialect::gateway), "key");
    EXPECT_EQ(failed, tl::unexpected(VornAIFailure(VornAIClientError::appBudgetExceeded("VornKavo", "cap"))));
    // The refusal carried no balance figures, so nothing was applied and the count stays at the
    // one from the first reply.
    EXPECT_EQ(account->applied.size(), 1u);

    // A caller's own callback takes the balance instead of the account.
    std::vector<VornAIBillingBalance> own;
    const VornAIClient reporting(account, [&](auto usd, auto credits) { own.push_back({usd, credits}); });
    auto paid = Reply::text("ok");
    paid.headers = {{"X-Quill-Available-Usd", "1.5"}};
    gateway.answer(paid);
    EXPECT_EQ(complete(configFor(gateway, Dialect::gateway), "key", &reporting), "ok");
    // Only the dollar header was sent, so the credits stay unset instead of turning into zero.
    EXPECT_EQ(own, (std::vector<VornAIBillingBalance>{{1.5, std::nullopt}}));
    EXPECT_EQ(account->applied.size(), 1u);
}

TEST_F(VornAIClientTest, AnUnreachableServerAndACancelledRequestAreTransportErrors) {
    // Nothing listens on an unused port, so the connection is refused and the test does not have
    // to wait for a timeout.
    const auto refused = complete(
        VornAIConfig::make(VornAIProvider::ollamaLocal,
                           "http://127.0.0.1:" + std::to_string(RecordingHttpServer::unusedPort()) + "/api/chat", "m"),
        std::nullopt);
    ASSERT_FALSE(refused);
    ASSERT_NE(refused.error().transportError(), nullptr);
    EXPECT_EQ(refused.error().transportError()->kind, VornTransportError::Kind::cannotConnect);

    // A peer that answers without HTTP gives an empty answer.
    RawReplyServer peer("");
    EXPECT_EQ(complete(VornAIConfig::make(VornAIProvider::ollamaLocal,
                                          "http://127.0.0.1:" + std::to_string(peer.port()) + "/api/chat", "m"),
                       std::nullopt),
              tl::unexpected(VornAIFailure(VornAIClientError::of(Kind::emptyResponse))));

    FakeChatBackend backend(Dialect::openAI);
    // This reply never completes, so only the cancel below can end the request.
    backend.answer(Reply::hanging());
    std::optional<tl::expected<std::string, VornAIFailure>> result;
    auto flag = client.complete("s", "u", configFor(backend, Dialect::openAI), "key",
                                [&](auto answer) { result = std::move(answer); });
    // Waiting until the server has the request makes sure the cancel hits one in flight, not one
    // that has yet to start.
    ASSERT_TRUE(iterateMainContextUntil([&] { return !backend.requests().empty(); }));
    flag->cancel();
    ASSERT_TRUE(iterateMainContextUntil([&] { return result.has_value(); }));
    ASSERT_FALSE(*result);
    EXPECT_TRUE(result->error().isCancelled());
}

// The assistant shows the reason as it shows any failed answer, and nothing reaches the back end.
TEST_F(VornAIClientTest, ARequestNoWorkerCanTakeEndsWithTheReasonOnTheMainLoop) {
    FakeChatBackend backend(Dialect::openAI);
    // Stays in scope to the end of the test, so both the whole and the streamed request below run
    // into it.
    const NoThreadToGive noThread;
    const std::string why = "The system could not start this task. Close some programs and try again.";
    const auto whole = complete(configFor(backend, Dialect::openAI), "key");
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error().localizedDescription(VornLanguage::en), why);

    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // failure. A single optional could not tell "not called yet" from "finished without error".
    std::optional<std::optional<VornAIFailure>> streamed;
    client.completeStreaming(
        "s", "u", configFor(backend, Dialect::openAI), "key", [](const std::string&) {},
        [&](std::optional<VornAIFailure> failure) { streamed = std::move(failure); });
    EXPECT_FALSE(streamed) << "answered on the main loop, not inside the call";
    ASSERT_TRUE(iterateMainContextUntil([&] { return streamed.has_value(); }));
    ASSERT_TRUE(*streamed);
    EXPECT_EQ((*streamed)->localizedDescription(VornLanguage::en), why);
    // Comes last so that it covers both requests.
    EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
}  // namespace vorn::test
