/*
 * Drives KavoSprandelClient against a local server whose answers each test can replace, then reads
 * back the requests it received. Opening a link goes through a health check, the reading of the
 * token file, an open request and a release request, and the tests break this chain at different
 * points to see where it stops. The last test goes through the asynchronous adapters instead and
 * has to run the main loop to get their answers.
 */
#include "app/AgentBrowser/KavoSprandelClient.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"
#include "app/AgentBrowser/KavoSprandelLinkHandoff.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace vorn::test {
namespace {

using nlohmann::json;

// A stand-in agent browser: answers per path, healthy with a valid token unless a test says otherwise.
class KavoSprandelClientTest : public ::testing::Test {
protected:
    // The token is padded with blanks and newlines, so a test that opens a link with it also
    // depends on the client trimming the file's content.
    KavoSprandelClientTest() { writeToken("\n  " + token + "  \n\n"); }

    // A failed ASSERT leaves this helper but does not end the test that called it.
    void writeToken(const std::string& content) { ASSERT_TRUE(writeFileAtomically(dir / "token", content)); }
    // Builds a new client on each call, so nothing a client might remember carries over between
    // two steps of a test.
    KavoSprandelClient client() const { return KavoSprandelClient(server.port(), dir.path()); }
    // The list covers the whole test so far, not just the last call, so later expectations count
    // earlier requests too.
    std::vector<std::string> paths() const {
        std::vector<std::string> sent;
        for (const auto& request : server.requests()) sent.push_back(request.method + " " + request.target);
        return sent;
    }
    bool openLink() const { return client().openExternalLink("https://docs.example/a?b=1", "vornkavo-links", true); }

    const std::string token = "0123456789abcdef0123";
    TemporaryDirectory dir{"vorn-sprandel"};
    // Looked up when a request comes in, so an entry changed by a test counts from the next
    // request on.
    std::map<std::string, RecordingHttpServer::Response> answers{
        {"/api/health", {200, R"({"ok":true,"version":"2.1"})"}},
        {"/api/agent/open", {200, R"({"ok":true})"}},
        {"/api/agent/release", {200, "{}"}},
    };
    // Declared after the answers because its handler reads them: members are destroyed in reverse
    // order, so the server goes first.
    RecordingHttpServer server{[this](const RecordingHttpServer::Request& request) {
        const auto found = answers.find(request.target);
        return found != answers.end() ? found->second : RecordingHttpServer::Response{404, "{}"};
    }};
};

TEST_F(KavoSprandelClientTest, ATakenLinkIsOpenedWithTheTrimmedTokenThenReleased) {
    EXPECT_TRUE(openLink());
    EXPECT_EQ(paths(),
              (std::vector<std::string>{"GET /api/health", "POST /api/agent/open", "POST /api/agent/release"}));
    const auto requests = server.requests();
    // The health check goes out without the token; the requests from index 1 on must carry it.
    EXPECT_FALSE(requests[0].hasHeader("authorization"));
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].headers.at("authorization"), "Bearer " + token);
        EXPECT_EQ(requests[i].headers.at("content-type"), "application/json");
    }
    // Whole JSON values are compared, so key order is free but an extra or missing field fails.
    EXPECT_EQ(json::parse(requests[1].body), (json{{"agentId", "vornkavo-links"},
                                                   {"url", "https://docs.example/a?b=1"},
                                                   {"focus", true},
                                                   {"aiClient", "vornkavo"}}));
    EXPECT_EQ(json::parse(requests[2].body), (json{{"agentId", "vornkavo-links"}}));
}

// Both conditions have to hold: 503 with a true ok fails, and so does 200 with the string "true".
// Status 204 is refused although it is a success code, and a body that is no JSON object counts as
// not running instead of raising an error.
TEST_F(KavoSprandelClientTest, HealthNeedsStatus200AndABooleanOk) {
    struct Case {
        int status;
        std::string body;
        bool running;
    };
    const std::vector<Case> cases{
        {200, R"({"ok":true})", true},
        {200, R"({"ok":true,"version":3})", true},
        {204, "", false},
        {200, R"({"ok":false})", false},
        {200, R"({"ok":"true"})", false},
        {200, R"({"version":"2"})", false},
        {200, "not json", false},
        {200, R"([true])", false},
        {503, R"({"ok":true})", false},
    };
    for (const auto& c : cases) {
        answers["/api/health"] = {c.status, c.body};
        EXPECT_EQ(client().isRunning(), c.running) << c.status << " " << c.body;
    }
    EXPECT_FALSE(KavoSprandelClient(RecordingHttpServer::unusedPort(), dir.path()).isRunning());
}

TEST_F(KavoSprandelClientTest, NothingIsOpenedWhenTheAgentBrowserIsDownOrTheTokenTooShort) {
    answers["/api/health"] = {200, R"({"ok":false})"};
    EXPECT_FALSE(openLink());
    // The chain ends at the health check, so neither an open nor a release is sent.
    EXPECT_EQ(paths(), std::vector<std::string>{"GET /api/health"});

    answers["/api/health"] = {200, R"({"ok":true})"};
    writeToken(" 0123456789abcde \n");  // 15 characters after trimming
    EXPECT_FALSE(openLink());
    // One check from the first attempt and one from this one: a token that is too short does not
    // spare the health request.
    EXPECT_EQ(paths().size(), 2u);  // a second health check, no open

    writeToken("0123456789abcdef");  // 16 are enough
    EXPECT_EQ(client().readToken(), std::optional<std::string>("0123456789abcdef"));
    std::filesystem::remove(dir / "token");
    // A missing file gives an empty optional, not an empty string.
    EXPECT_FALSE(client().readToken());
}

// The result depends on the open request. If that fails there is nothing to release; once it has
// succeeded, the link counts as taken whatever the release answers.
TEST_F(KavoSprandelClientTest, AFailedOpenIsNotTakenAndAFailedReleaseStillIs) {
    answers["/api/agent/open"] = {500, R"({"error":"busy"})"};
    EXPECT_FALSE(openLink());
    EXPECT_EQ(paths(), (std::vector<std::string>{"GET /api/health", "POST /api/agent/open"}));

    // Status 200 is enough here, as the body has no ok field, unlike the health check.
    answers["/api/agent/open"] = {200, "{}"};
    answers["/api/agent/release"] = {500, "{}"};
    EXPECT_TRUE(openLink());
    EXPECT_EQ(paths().back(), "POST /api/agent/release");
}

TEST_F(KavoSprandelClientTest, HandoffAndHealthProbeAnswerOnTheMainLoop) {
    std::optional<bool> taken;
    KavoSprandelLinkHandoff(client()).openExternalLink("https://x.example/", "vornkavo-links", true,
                                                       [&](bool answer) { taken = answer; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return taken.has_value(); }));
    EXPECT_TRUE(*taken);

    std::optional<bool> running;
    KavoSprandelHealthProbe(RecordingHttpServer::unusedPort()).checkHealth([&](bool answer) { running = answer; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return running.has_value(); }));
    EXPECT_FALSE(*running);
}

}  // namespace
}  // namespace vorn::test
