/*
 * Drives an account manager over HTTP against a fake gateway and checks both ends of the calls:
 * the value or failure handed back, and the request the fake recorded. Tests queue a canned answer
 * for a route just before the call that should receive it; where nothing is queued, the fake
 * answers by its own rules. The saved token is the state that carries over from one call to the
 * next, so the order of saving, calling and signing out matters within a test.
 */
#include "kit/Cloud/VornCreditsAccountManager.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "support/unit/FakeCreditsGateway.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using nlohmann::json;
using namespace vorn;
using test::FakeCreditsGateway;
using Kind = VornCreditsError::Kind;

namespace {

// GoogleTest builds a new fixture for each TEST_F, so each test starts with its own gateway and
// manager. Members are constructed top to bottom: the temporary directory, the environment setting
// and the gateway must stand before manager_, whose initializer reads temp_ and
// gateway_.baseURL().
class VornCreditsGatewayCallsTest : public ::testing::Test {
protected:
    test::TemporaryDirectory temp_;
    test::ScopedEnvironment gatewayVariable_{"QUILLMERE_API_URL", std::nullopt};
    FakeCreditsGateway gateway_;
    VornCreditsAccountManager manager_{{temp_ / "account", std::nullopt, gateway_.baseURL()}};

    static FakeCreditsGateway::Reply reply(int status, std::string body) { return {status, std::move(body)}; }
    // Needs at least one recorded request for the route, since back() on an empty list is
    // undefined. A body that is not JSON makes parse throw.
    json lastBody(const std::string& route) const { return json::parse(gateway_.requestsTo(route).back().body); }
};

}  // namespace

TEST_F(VornCreditsGatewayCallsTest, AuthenticatedCallsCarryTheTokenAndTheAppHeader) {
    manager_.saveToken(FakeCreditsGateway::validToken);
    auto profile = manager_.fetchProfile(std::nullopt);
    ASSERT_TRUE(profile) << profile.error().localizedDescription(VornLanguage::en);
    EXPECT_EQ(profile->email, "ada@example.com");
    EXPECT_EQ(profile->availableMicros, 2'500'000);
    ASSERT_TRUE(manager_.fetchAvailableAIProviders(std::nullopt));

    const auto me = gateway_.requestsTo("GET /v1/me").at(0);
    EXPECT_EQ(me.headers.at("authorization"), std::string("Bearer ") + FakeCreditsGateway::validToken);
    EXPECT_EQ(me.headers.at("x-quill-app"), VornCreditsAccountManager::currentAppHeader());

    // An empty override is used as it is, without consulting the account file.
    auto rejected = manager_.fetchProfile(std::string());
    ASSERT_FALSE(rejected);
    EXPECT_TRUE(rejected.error().is(Kind::unauthorized));
    // With an empty token only the scheme word arrives, with no space after it.
    EXPECT_EQ(gateway_.requestsTo("GET /v1/me").back().headers.at("authorization"), "Bearer");

    // The unauthenticated calls send neither header.
    ASSERT_TRUE(manager_.startDeviceSignIn("VornKavo"));
    const auto start = gateway_.requestsTo("POST /v1/device/code").at(0);
    EXPECT_FALSE(start.hasHeader("authorization"));
    EXPECT_FALSE(start.hasHeader("x-quill-app"));
    // Comparing whole objects also rules out extra keys. The name passed in gains the platform:
    // VornKavo becomes VornKavo Linux.
    EXPECT_EQ(json::parse(start.body), json({{"client", "VornKavo Linux"}}));
}

TEST_F(VornCreditsGatewayCallsTest, ErrorAnswersBecomeTheirFailures) {
    manager_.saveToken(FakeCreditsGateway::validToken);
    // Failures come in different shapes, a credits error or a decoding error, so each row brings
    // its own predicate. A 401 is the one status here with a kind of its own; 402 and 503 keep
    // their raw body as the message, and the two bytes that are not UTF-8 leave an empty one. Bad
    // content under a 200 becomes a decoding error instead.
    struct Case {
        FakeCreditsGateway::Reply answer;
        std::function<bool(const VornCreditsFailure&)> expected;
        const char* what;
    } cases[] = {
        {reply(401, "{}"), [](auto& f) { return f.is(Kind::unauthorized); }, "401"},
        {reply(402, R"({"error":"insufficient"})"),
         [](auto& f) {
             return f == VornCreditsFailure(VornCreditsError::serverError(402, R"({"error":"insufficient"})"));
         },
         "402 is an ordinary server error"},
        {reply(503, "busy"), [](auto& f) { return f.creditsError() && f.creditsError()->message == "busy"; }, "503"},
        {reply(500, std::string("\xff\xfe", 2)),
         [](auto& f) { return f == VornCreditsFailure(VornCreditsError::serverError(500, "")); }, "not UTF-8"},
        {reply(200, "{\"email\": "), [](auto& f) { return f.decodingError() != nullptr; }, "malformed JSON"},
        {reply(200, R"({"app_budgets":[{"spent_today_credits":1}]})"),
         [](auto& f) { return f.decodingError() != nullptr; }, "a budget without its app"},
    };
    for (auto& c : cases) {
        gateway_.queue("GET /v1/me", c.answer);
        auto result = manager_.fetchProfile(std::nullopt);
        ASSERT_FALSE(result) << c.what;
        EXPECT_TRUE(c.expected(result.error()))
            << c.what << ": " << result.error().localizedDescription(VornLanguage::en);
    }
    // Without a token nothing is sent.
    manager_.clearLocalToken();
    const auto sent = gateway_.requests().size();
    auto noToken = manager_.fetchAvailableAIProviders(std::nullopt);
    ASSERT_FALSE(noToken);
    EXPECT_TRUE(noToken.error().is(Kind::notSignedIn));
    EXPECT_EQ(gateway_.requests().size(), sent);
}

TEST_F(VornCreditsGatewayCallsTest, DevicePollsMapTheGatewaysAnswers) {
    using P = VornDevicePollResult;
    // The status is weighed before the body: with both access_token and error present, a 400
    // yields slowDown while a 200 yields an approval. expired_token and invalid_grant share one
    // outcome. A 200 with a missing or empty token is a server error, as are an unknown error
    // word, an error that is not a string and a body that is not JSON.
    struct Case {
        FakeCreditsGateway::Reply answer;
        std::optional<P> expected;  // nothing: a server error
    } cases[] = {
        {reply(400, R"({"error":"authorization_pending"})"), P::of(P::Kind::pending)},
        {reply(400, R"({"error":"slow_down"})"), P::of(P::Kind::slowDown)},
        {reply(403, R"({"error":"access_denied"})"), P::of(P::Kind::denied)},
        {reply(400, R"({"error":"expired_token"})"), P::of(P::Kind::expired)},
        {reply(400, R"({"error":"invalid_grant"})"), P::of(P::Kind::expired)},
        {reply(400, R"({"access_token":"ignored","error":"slow_down"})"), P::of(P::Kind::slowDown)},
        {reply(200, R"({"access_token":"granted","error":"slow_down"})"), P::approved("granted")},
        {reply(200, "{}"), std::nullopt},
        {reply(200, R"({"access_token":""})"), std::nullopt},
        {reply(400, R"({"error":"something_else"})"), std::nullopt},
        {reply(400, R"({"error":7})"), std::nullopt},
        {reply(502, "<html>bad gateway</html>"), std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.answer.body);
        gateway_.queue("POST /v1/device/token", c.answer);
        auto result = manager_.pollDeviceSignIn("dev-1");
        if (c.expected) {
            ASSERT_TRUE(result) << result.error().localizedDescription(VornLanguage::en);
            EXPECT_EQ(*result, *c.expected);
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(),
                      VornCreditsFailure(VornCreditsError::serverError(c.answer.status, c.answer.body)));
        }
    }
    EXPECT_EQ(lastBody("POST /v1/device/token"), json({{"device_code", "dev-1"}}));
    // The approved poll saved its token.
    EXPECT_EQ(manager_.savedToken(), "granted");
}

TEST_F(VornCreditsGatewayCallsTest, BudgetsAreSavedWithNullCapsAndDeletedByTheirEncodedName) {
    manager_.saveToken(FakeCreditsGateway::validToken);
    // The space around the name is trimmed before sending. Both caps are written even when there
    // is none: a daily cap of 0 and a missing monthly cap become null, while a missing threshold
    // leaves its key out.
    auto saved = manager_.saveAppBudget("  VornKavo \n", 0.0, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(saved) << saved.error().localizedDescription(VornLanguage::en);
    EXPECT_EQ(lastBody("PUT /v1/app-budgets"),
              json({{"app", "VornKavo"}, {"daily_limit_credits", nullptr}, {"monthly_limit_credits", nullptr}}));
    ASSERT_TRUE(*saved);  // the fake answers {"budget": …}
    EXPECT_EQ((*saved)->app, "VornKavo");

    // A threshold of -1 is sent as null, unlike the missing threshold above, whose key was absent.
    ASSERT_TRUE(manager_.saveAppBudget("VornKavo", 5.0, 100.0, -1.0, std::nullopt));
    EXPECT_EQ(lastBody("PUT /v1/app-budgets"), json({{"app", "VornKavo"},
                                                     {"daily_limit_credits", 5.0},
                                                     {"monthly_limit_credits", 100.0},
                                                     {"low_balance_threshold_credits", nullptr}}));

    // Whatever a 2xx answer holds, saving succeeds; the record comes back only when there is one.
    struct Answer {
        std::string body;
        // True when a usable record sits at the top level or under app_budget; a budget key, even
        // one holding null, is taken first and stops the search. A budget lacking its app counts
        // as no record and does not fail the save, although the same gap in a profile is a
        // decoding error.
        bool hasBudget;
    } answers[] = {{R"({"app":"X","spent_today_credits":2})", true},
                   {R"({"app_budget":{"app":"X"}})", true},
                   {R"({"budget":null,"app_budget":{"app":"X"}})", false},
                   {"", false},
                   {"[1]", false},
                   {R"({"budget":{"spent_today_credits":2}})", false}};
    for (const auto& a : answers) {
        gateway_.queue("PUT /v1/app-budgets", reply(200, a.body));
        auto result = manager_.saveAppBudget("X", 1.0, 1.0, std::nullopt, std::nullopt);
        ASSERT_TRUE(result) << a.body;
        EXPECT_EQ(result->has_value(), a.hasBudget) << a.body;
    }

    ASSERT_TRUE(manager_.deleteAppBudget("Team/Chat?#1", std::nullopt));
    // The slash, question mark and hash are percent-encoded; left raw, the first would split the
    // path and the others would begin a query or a fragment.
    EXPECT_EQ(gateway_.requests().back().target, "/v1/app-budgets/Team%2FChat%3F%231");

    const auto sent = gateway_.requests().size();
    for (const auto& blank : {std::string(" \n"), std::string()}) {
        // A name that is blank after trimming is refused locally, in the form of a 400 from the
        // gateway.
        EXPECT_EQ(manager_.deleteAppBudget(blank, std::nullopt).error(),
                  VornCreditsFailure(VornCreditsError::serverError(400, "Missing app identifier.")));
        EXPECT_EQ(manager_.saveAppBudget(blank, 1.0, 1.0, 1.0, std::nullopt).error(),
                  VornCreditsFailure(VornCreditsError::serverError(400, "Missing app identifier.")));
    }
    EXPECT_EQ(gateway_.requests().size(), sent);
}

TEST_F(VornCreditsGatewayCallsTest, AnAddressThatIsNoURLFailsEveryCallButSignOutStillClears) {
    VornCreditsAccountManager broken({temp_ / "broken", std::nullopt, std::string("not a gateway")});
    // The bad address did not stop the manager from being built; it shows only when a call is
    // made.
    EXPECT_TRUE(broken.startDeviceSignIn("X").error().is(Kind::invalidGatewayURL));
    EXPECT_TRUE(broken.pollDeviceSignIn("d").error().is(Kind::invalidGatewayURL));
    EXPECT_TRUE(broken.fetchProfile(std::nullopt).error().is(Kind::notSignedIn));  // the token check comes first
    broken.saveToken("t");
    EXPECT_TRUE(broken.fetchProfile(std::nullopt).error().is(Kind::invalidGatewayURL));
    broken.signOut();
    EXPECT_EQ(broken.savedToken(), std::nullopt);
}

TEST_F(VornCreditsGatewayCallsTest, SignOutTellsTheGatewayButClearsTheTokenWhateverHappens) {
    manager_.saveToken(FakeCreditsGateway::validToken);
    manager_.signOut();
    EXPECT_EQ(manager_.savedToken(), std::nullopt);
    const auto logout = gateway_.requestsTo("POST /v1/logout");
    ASSERT_EQ(logout.size(), 1u);
    // Sign-out has to read the token before clearing it, or this header would have nothing to
    // carry.
    EXPECT_EQ(logout[0].headers.at("authorization"), std::string("Bearer ") + FakeCreditsGateway::validToken);

    // A gateway that is down, or one that never answers (until the call's time limit).
    VornCreditsAccountManager down(
        {temp_ / "down", std::nullopt, "http://127.0.0.1:" + std::to_string(test::RecordingHttpServer::unusedPort())});
    down.saveToken("t");
    down.signOut();
    EXPECT_EQ(down.savedToken(), std::nullopt);

    gateway_.queue("POST /v1/logout", {.neverAnswer = true});
    manager_.saveToken("t2");
    manager_.signOut();
    EXPECT_EQ(manager_.savedToken(), std::nullopt);
}

TEST_F(VornCreditsGatewayCallsTest, TransportFailuresAndCancellationPassThroughUnchanged) {
    VornCreditsAccountManager down(
        {temp_ / "down", std::nullopt, "http://127.0.0.1:" + std::to_string(test::RecordingHttpServer::unusedPort())});
    auto refused = down.startDeviceSignIn("X");
    ASSERT_FALSE(refused);
    ASSERT_NE(refused.error().transportError(), nullptr);
    EXPECT_EQ(refused.error().transportError()->kind, VornTransportError::Kind::cannotConnect);

    manager_.saveToken(FakeCreditsGateway::validToken);
    gateway_.queue("GET /v1/me", {.neverAnswer = true});
    Cancellation cancellation;
    // fetchProfile blocks this thread, so the cancel has to come from another one. It waits until
    // the gateway has recorded the request, so that the call is cancelled while under way and not
    // before it starts.
    std::thread canceller([&] {
        while (gateway_.requestsTo("GET /v1/me").empty()) std::this_thread::yield();
        cancellation.cancel();
    });
    auto cancelled = manager_.fetchProfile(std::nullopt, &cancellation);
    // Joined before the ASSERT below: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the whole program.
    canceller.join();
    ASSERT_FALSE(cancelled);
    EXPECT_TRUE(cancelled.error().isCancelled());
}

TEST_F(VornCreditsGatewayCallsTest, RedeemingAConnectCodeChecksTheVerifierAndSavesTheToken) {
    gateway_.queue("POST /v1/connect/token", reply(200, R"({"access_token":"from-code"})"));
    auto token = manager_.redeemConnectCode("c1", "verifier");
    ASSERT_TRUE(token);
    EXPECT_EQ(*token, "from-code");
    EXPECT_EQ(manager_.savedToken(), "from-code");
    EXPECT_EQ(lastBody("POST /v1/connect/token"), json({{"code", "c1"}, {"code_verifier", "verifier"}}));

    // An empty token, a JSON array and plain text each arrive under a 200, yet count as server
    // errors that keep that status and the body, as an unusable poll answer does.
    for (const auto& body : {std::string(R"({"access_token":""})"), std::string("[]"), std::string("ok")}) {
        gateway_.queue("POST /v1/connect/token", reply(200, body));
        EXPECT_EQ(manager_.redeemConnectCode("c", "v").error(),
                  VornCreditsFailure(VornCreditsError::serverError(200, body)));
    }
    // The fake's own redemption refuses a code it never issued.
    auto unknown = manager_.redeemConnectCode("never-issued", "v");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().creditsError()->status, 400);
}
