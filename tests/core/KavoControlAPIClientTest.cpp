/*
 * Drives requestSync against a recording HTTP server and checks both ends of the exchange: the
 * request the server received, and the result or error handed back to the caller. The fixture's
 * server reads its status and body from fields when a request arrives, so a test sets them with
 * answer() before it calls. The client is built from the server's port and a temporary folder
 * whose "token" file supplies the bearer token. The tests that need a silent server, or a port
 * where nothing answers, stand outside the fixture and build their own client.
 */
#include "core/Services/KavoControlAPIClient.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using nlohmann::json;
using vorn::KavoControlAPIClient;
using vorn::test::RecordingHttpServer;

namespace {

class KavoControlAPIClientTest : public ::testing::Test {
protected:
    // Call this before the request, as the handler copies these fields while answering. The values
    // stay in force for later requests until the next call.
    void answer(int status, std::string body) {
        status_ = status;
        body_ = std::move(body);
    }
    // Builds a new client on each call, so a token file written earlier in the test is in place
    // whenever the client reads it.
    KavoControlAPIClient client() const { return KavoControlAPIClient(server_.port(), dir_.path()); }
    // A gtest ASSERT cannot be used in a function that returns a value, so this expects exactly
    // one request and falls back to an empty one. That keeps front() off an empty list and lets
    // the caller's own checks report the failure.
    RecordingHttpServer::Request onlyRequest() const {
        auto all = server_.requests();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? RecordingHttpServer::Request{} : all.front();
    }

    vorn::test::TemporaryDirectory dir_;
    int status_ = 200;
    std::string body_ = R"({"ok":true})";
    // Declared last because the handler reads status_ and body_ through this: members are
    // destroyed in reverse order, so the server goes before the fields it reads.
    RecordingHttpServer server_{[this](const RecordingHttpServer::Request&) {
        return RecordingHttpServer::Response{status_, body_};
    }};
};

TEST_F(KavoControlAPIClientTest, PostSendsTokenTypeAndCompactBody) {
    const std::string token(48, 'a');
    // The file ends in a newline, which must not reach the header: the value expected below is the
    // bare 48 characters.
    ASSERT_TRUE(vorn::writeFileAtomically(dir_ / "token", token + "\n"));
    answer(200, R"({"ok":true,"compactText":"@e1 Send"})");

    auto result = client().requestSync("api/agent/snapshot", "POST", json{{"service", "Slack"}, {"diff", true}}, 5);
    // gtest evaluates the streamed message only on failure, so error() is not called on a
    // successful result.
    ASSERT_TRUE(result) << result.error().description;
    EXPECT_EQ((*result)["compactText"], "@e1 Send");

    auto request = onlyRequest();
    EXPECT_EQ(request.method, "POST");
    // The path was given without its leading slash; the client adds it.
    EXPECT_EQ(request.target, "/api/agent/snapshot");
    EXPECT_EQ(request.headers["content-type"], "application/json");
    EXPECT_EQ(request.headers["authorization"], "Bearer " + token);
    EXPECT_FALSE(request.hasHeader("expect"));
    // nlohmann::json keeps object keys sorted, so "diff" comes before "service" although the call
    // names them the other way round.
    EXPECT_EQ(request.body, R"({"diff":true,"service":"Slack"})");
}

TEST_F(KavoControlAPIClientTest, GetCarriesNoBodyAndNoTokenWithoutAValidFile) {
    // With 23 characters the token is one short of the accepted minimum of 24, so the request must
    // go out without authorization.
    ASSERT_TRUE(vorn::writeFileAtomically(dir_ / "token", std::string(23, 'b')));
    auto result = client().requestSync("/api/health", "GET", json{{"ignored", 1}}, 5);
    ASSERT_TRUE(result);
    auto request = onlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_FALSE(request.hasHeader("authorization"));
    EXPECT_TRUE(request.body.empty());
}

TEST_F(KavoControlAPIClientTest, MethodIsSentAsWrittenAndOnlyExactGetDropsTheBody) {
    // The comparison with "GET" is case-sensitive: "get" counts as another method and keeps its
    // body.
    ASSERT_TRUE(client().requestSync("/x", "get", json{{"a", 1}}, 5));
    ASSERT_TRUE(client().requestSync("/y", "POST", std::nullopt, 5));
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "get");
    EXPECT_EQ(requests[0].body, R"({"a":1})");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_TRUE(requests[1].body.empty());
}

// A 2xx answer succeeds whatever its body holds, and anything but a JSON object, such as "[1,2]"
// or an empty body, becomes an empty object. Otherwise the status becomes the code, and the
// description is the body's "error" when that is a string. With 403 and {"error":7} it is not, so
// the text falls back to "HTTP 403".
TEST_F(KavoControlAPIClientTest, AnswersMapToResultsAndErrors) {
    struct Case {
        int status;
        std::string body;
        bool ok;
        long code;
        std::string description;
        json object;
    } cases[] = {
        {200, R"({"ok":true,"n":2})", true, 0, "", json{{"ok", true}, {"n", 2}}},
        {200, "[1,2]", true, 0, "", json::object()},
        {200, "", true, 0, "", json::object()},
        {204, "not json", true, 0, "", json::object()},
        {404,
         R"({"ok":false,"error":"Route not found: GET /api/dnd"})",
         false,
         404,
         "Route not found: GET /api/dnd",
         {}},
        {401,
         R"({"ok":false,"error":"Unauthorized: invalid VornKavo Control API token"})",
         false,
         401,
         "Unauthorized: invalid VornKavo Control API token",
         {}},
        {500, "", false, 500, "HTTP 500", {}},
        {403, R"({"error":7})", false, 403, "HTTP 403", {}},
    };
    for (const auto& c : cases) {
        answer(c.status, c.body);
        auto result = client().requestSync("/api/x", "POST", json::object(), 5);
        // Must stop the test on a mismatch, since the branches below read the value or the error
        // without asking again.
        ASSERT_EQ(result.has_value(), c.ok) << c.status << " " << c.body;
        if (c.ok) {
            EXPECT_EQ(*result, c.object);
        } else {
            EXPECT_EQ(result.error().domain, "KavoControlAPIClient");
            EXPECT_EQ(result.error().code, c.code);
            EXPECT_EQ(result.error().description, c.description);
        }
    }
}

// If the client honoured these variables, the request would go to port 9 and the server's count
// would stay at 0. They remain set for the rest of the process, so tests that run later in it see
// them too.
TEST_F(KavoControlAPIClientTest, ProxySettingsNeverSeeTheRequest) {
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);
    ::setenv("HTTP_PROXY", "http://127.0.0.1:9", 1);
    ::setenv("ALL_PROXY", "http://127.0.0.1:9", 1);
    auto result = client().requestSync("/api/health", "GET", std::nullopt, 5);
    EXPECT_TRUE(result) << result.error().description;
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST(KavoControlAPIClient, RefusedConnectionIsTheTransportErrorNot502) {
    vorn::test::TemporaryDirectory dir;
    KavoControlAPIClient client(RecordingHttpServer::unusedPort(), dir.path());
    auto result = client.requestSync("/api/health", "GET", std::nullopt, 20);
    ASSERT_FALSE(result);
    // A refusal keeps the domain and code of the transport; 502 is left to the case where the
    // deadline passes.
    EXPECT_NE(result.error().domain, "KavoControlAPIClient");
    EXPECT_NE(result.error().code, 502);
    EXPECT_FALSE(result.error().description.empty());
}

TEST(KavoControlAPIClient, ServerThatNeverAnswersEndsWith502AfterTheDeadline) {
    vorn::test::TemporaryDirectory dir;
    RecordingHttpServer silent([](const RecordingHttpServer::Request&) {
        RecordingHttpServer::Response r;
        r.neverAnswer = true;
        return r;
    });
    KavoControlAPIClient client(silent.port(), dir.path());
    auto result = client.requestSync("/api/health", "GET", std::nullopt, 0.5);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, 502);
    EXPECT_EQ(result.error().description, "VornKavo Control API is not reachable. Open VornKavo first.");
}

TEST(KavoControlAPIClient, PathThatMakesNoAddressFailsAt400) {
    vorn::test::TemporaryDirectory dir;
    // Nothing needs to listen here: the path is rejected before a connection matters, and a path
    // let through would end in a transport error instead of 400.
    KavoControlAPIClient client(RecordingHttpServer::unusedPort(), dir.path());
    for (const char* path : {"/api/with space", "/api/\x01"}) {
        auto result = client.requestSync(path, "GET", std::nullopt, 5);
        ASSERT_FALSE(result) << path;
        EXPECT_EQ(result.error().code, 400);
        EXPECT_EQ(result.error().description, "Invalid Control API path.");
    }
}

}  // namespace
