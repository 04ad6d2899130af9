/*
 * Runs the bridge against a local HTTP server that answers from a table of paths and records each
 * request. Tests change the table or the token file, make a call, and then compare the result with
 * the recorded requests and their order. A web lookup releases its agent in background work after
 * it returns, so those tests run the main loop until the release has arrived. Opening a link sends
 * its release before it returns and needs no such wait.
 */
#include "kit/Cloud/SprandelBridge.hpp"

#include "kit/System/BackgroundWork.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RawReplyServer.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedWorkerBound.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

using nlohmann::json;
using Kind = SprandelBridgeError::Kind;
using Response = RecordingHttpServer::Response;
using namespace std::chrono_literals;

// A stand-in agent browser: answers per path, healthy with a valid token unless a test says otherwise.
class SprandelBridgeTest : public ::testing::Test {
protected:
    // The token is written with blanks and line breaks around it, so calls succeed only if the
    // bridge trims it. Members are constructed before this body runs, so the directory and the
    // token already exist.
    SprandelBridgeTest() { writeToken("\n  " + token + "  \n\n"); }

    void writeToken(const std::string& content) { ASSERT_TRUE(writeFileAtomically(dir / "token", content)); }
    // Replaces the reply for one path from the next request on. The lock is the one the server's
    // handler takes while it reads the table.
    void answer(const std::string& path, Response response) {
        std::lock_guard lock(mutex);
        answers[path] = std::move(response);
    }
    // Each call makes a new bridge on the server's port and the test's token directory, so no
    // state of one bridge reaches the next call.
    SprandelBridge bridge() const { return SprandelBridge(server.port(), dir.path()); }
    // Gives the requests in recorded order as method and path, so one comparison covers what was
    // sent, what was not, and the sequence.
    std::vector<std::string> sent() const {
        std::vector<std::string> lines;
        for (const auto& request : server.requests()) lines.push_back(request.method + " " + request.target);
        return lines;
    }
    bool openLink() const { return bridge().openExternalLink("https://docs.example/a?b=1", "vornkavo-links", true); }

    // Twenty characters, above the minimum of sixteen that the failure test checks.
    const std::string token = "0123456789abcdef0123";
    TemporaryDirectory dir{"vorn-sprandel"};
    std::mutex mutex;
    std::map<std::string, Response> answers{
        {"/api/health", {200, R"({"ok":true,"version":"2.1"})"}},
        {"/api/agent/open", {200, R"({"ok":true})"}},
        {"/api/agent/release", {200, "{}"}},
        {"/api/agent/snapshot", {200, R"({"compactText":"@e1 Search"})"}},
    };
    // Declared last, so it is destroyed first: its handler uses the mutex and the table, which
    // must outlive it. A path without an entry gets a 404 instead of a silent success.
    RecordingHttpServer server{[this](const RecordingHttpServer::Request& request) {
        std::lock_guard lock(mutex);
        const auto found = answers.find(request.target);
        return found != answers.end() ? found->second : Response{404, R"({"error":"no such route"})"};
    }};
};

TEST_F(SprandelBridgeTest, HealthNeedsStatus200AndABooleanOkAndReadsTheVersion) {
    struct Case {
        int status;
        std::string body;
        SprandelBridge::Health health;
    };
    // Only the boolean true under status 200 counts: the string "true", an array and a 503 with a
    // good body all fail. A version that is no string is dropped without making the service
    // unhealthy, and an unhealthy answer gives no version even when it names one.
    const std::vector<Case> cases{
        {200, R"({"ok":true,"version":"2.1"})", {true, "2.1"}},
        {200, R"({"ok":true})", {true, std::nullopt}},
        {200, R"({"ok":true,"version":3})", {true, std::nullopt}},
        {204, "", {}},
        {200, R"({"ok":false,"version":"2.1"})", {}},
        {200, R"({"ok":"true"})", {}},
        {200, R"({"version":"2"})", {}},
        {200, "not json", {}},
        {200, R"([true])", {}},
        {503, R"({"ok":true})", {}},
    };
    for (const auto& c : cases) {
        answer("/api/health", {c.status, c.body});
        EXPECT_EQ(bridge().checkHealth(), c.health) << c.status << " " << c.body;
    }
    // The health check goes out without the token. With nothing listening on the port it reports
    // not running instead of an error.
    EXPECT_FALSE(server.requests().front().hasHeader("authorization"));
    EXPECT_FALSE(SprandelBridge(RecordingHttpServer::unusedPort(), dir.path()).checkHealth().running);
}

TEST_F(SprandelBridgeTest, CallsCarryTheTrimmedTokenAndReadTheAnswersObject) {
    answer("/api/agent/open", {200, R"({"tab":7})"});
    // The path is given without its leading slash, and the request below shows that the bridge
    // adds it.
    const auto opened = bridge().call("api/agent/open", "POST", json{{"agentId", "a"}}, 2s);
    EXPECT_EQ(opened, (json{{"tab", 7}}));
    auto request = server.requests().back();
    EXPECT_EQ(request.target, "/api/agent/open");
    EXPECT_EQ(request.headers.at("authorization"), "Bearer " + token);
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    EXPECT_EQ(json::parse(request.body), (json{{"agentId", "a"}}));

    // A body is not sent with GET; the headers are.
    answer("/api/agent/list", {200, "[1,2]"});
    // An answer that is valid JSON but no object is read as an empty object, as is an empty body
    // below; neither is an error.
    EXPECT_EQ(bridge().call("/api/agent/list", "GET", json{{"ignored", true}}, 2s), json::object());
    request = server.requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_TRUE(request.body.empty());
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    answer("/api/agent/empty", {200, ""});
    EXPECT_EQ(bridge().call("/api/agent/empty", "POST", std::nullopt, 2s), json::object());
}

TEST_F(SprandelBridgeTest, FailuresCarryTheirCodes) {
    answer("/api/agent/gone", {404, R"({"error":"agent not found"})"});
    answer("/api/agent/crash", {500, "<html>oops</html>"});
    answer("/api/agent/odd", {409, R"({"error":{"code":1}})"});
    struct Case {
        std::string path;
        long code;
        std::string description;
    };
    // The description is the "error" member when that is a string. An HTML page or an object in
    // its place falls back to the status. The path with a blank gets its 400 from the bridge
    // itself.
    const std::vector<Case> cases{
        {"/api/agent/gone", 404, "agent not found"},
        {"/api/agent/crash", 500, "HTTP 500"},
        {"/api/agent/odd", 409, "HTTP 409"},
        {"/api/agent/with blank", 400, "Invalid Sprandel endpoint path."},
    };
    for (const auto& c : cases) {
        const auto failed = bridge().call(c.path, "POST", json::object(), 2s);
        ASSERT_FALSE(failed) << c.path;
        EXPECT_EQ(failed.error().code, c.code);
        EXPECT_EQ(failed.error().localizedDescription(VornLanguage::en), c.description);
    }
    EXPECT_EQ(server.requests().size(), 3u);  // the bad path never left
    // The byte 0xff cannot occur in UTF-8, so the body cannot be written as JSON and the call
    // fails before any connection is made.
    const auto broken = bridge().call("/api/agent/open", "POST", json{{"url", "https://x.example/\xff"}}, 2s);
    EXPECT_EQ(broken.error().kind, Kind::unwritableBody);
    EXPECT_EQ(server.requests().size(), 3u);  // nor did a body that is not UTF-8

    writeToken(" 0123456789abcde \n");  // 15 characters after trimming
    // This 401 comes from the bridge, not from the server: a token that is too short is treated as
    // missing and nothing is sent.
    auto missing = bridge().call("/api/agent/open", "POST", json::object(), 2s);
    EXPECT_EQ(missing.error().code, 401);
    EXPECT_EQ(missing.error().localizedDescription(VornLanguage::tr),
              "Sprandel API anahtarı bulunamadı (~/.sprandel/token).");
    EXPECT_EQ(server.requests().size(), 3u);
    writeToken("0123456789abcdef");  // 16 are enough
    EXPECT_EQ(bridge().readToken(), "0123456789abcdef");

    // The sixteen-character token written above is still in place, so these calls get past the
    // token check and fail at the connection.
    const auto down = SprandelBridge(RecordingHttpServer::unusedPort(), dir.path()).call("/x", "POST", json{}, 2s);
    EXPECT_EQ(down.error().kind, Kind::transport);
    EXPECT_EQ(down.error().transportError->kind, VornTransportError::Kind::cannotConnect);
    // A server that accepts the connection but sends no HTTP reply is reported as a 502 with its
    // own text, apart from the failure to connect above.
    RawReplyServer notHTTP("");
    const auto silent = SprandelBridge(notHTTP.port(), dir.path()).call("/api/agent/open", "POST", json{}, 2s);
    EXPECT_EQ(silent.error().code, 502);
    EXPECT_EQ(silent.error().localizedDescription(VornLanguage::en), "No HTTP response from Sprandel.");
    // The reply does not come within the 300 ms limit, so the call ends as a timeout, distinct
    // from a refused connection.
    answer("/api/agent/slow", {200, "", true});
    EXPECT_EQ(bridge().call("/api/agent/slow", "POST", json{}, 300ms).error().transportError->kind,
              VornTransportError::Kind::timedOut);
}

TEST_F(SprandelBridgeTest, ALookupReadsThePageOnceAndReleasesItsProfileAfterwards) {
    struct Case {
        Response open;
        Response snapshot;
        std::string text;
        bool snapshotAsked;
    };
    // The sources are tried in order: the text in the open answer, the snapshot's compactText, its
    // plain text, and at last a fixed sentence with the address. In the first row the snapshot
    // would answer 500, which must not matter because it is not asked for. An empty text counts as
    // missing.
    const std::vector<Case> cases{
        {{200, R"({"snapshot":{"compactText":"@e1 Docs home"}})"}, {500, "{}"}, "@e1 Docs home", false},
        {{200, R"({"snapshot":{"compactText":""}})"}, {200, R"({"compactText":"@e2 Next"})"}, "@e2 Next", true},
        {{200, "{}"}, {200, R"({"compactText":"","text":"Plain page text"})"}, "Plain page text", true},
        {{200, "{}"}, {200, "{}"}, "Loaded  https://docs.example/a  via Sprandel.", true},
    };
    for (const auto& c : cases) {
        answer("/api/agent/open", c.open);
        answer("/api/agent/snapshot", c.snapshot);
        const auto before = server.requests().size();
        EXPECT_EQ(bridge().ephemeralWebLookup(" https://docs.example/a ", "vornkavo-research"), c.text);
        // The release is sent after the lookup has returned, so counting at once would race with
        // it. The release of an earlier round cannot end the wait, because this round's open
        // request has been recorded since.
        ASSERT_TRUE(iterateMainContextUntil([&] { return sent().back() == "POST /api/agent/release"; }));
        const auto requests = server.requests();
        // Three requests are open, snapshot and release; two are open and release.
        EXPECT_EQ(requests.size() - before, c.snapshotAsked ? 3u : 2u);
        // The index taken before the lookup points at its open request. The address is sent with
        // its blanks, exactly as the caller gave it.
        const json open = json::parse(requests.at(before).body);
        EXPECT_EQ(open, (json{{"agentId", "vornkavo-research"},
                              {"url", " https://docs.example/a "},
                              {"ephemeral", true},
                              {"snapshot", true},
                              {"tokenMode", "max"},
                              {"focus", false},
                              {"aiClient", "vornkavo"}}));
        // A lookup asks for its profile to be deleted, which the release after an opened link does
        // not.
        EXPECT_EQ(json::parse(requests.back().body), (json{{"agentId", "vornkavo-research"}, {"deleteProfile", true}}));
    }
}

TEST_F(SprandelBridgeTest, AFailedOpenSendsNoReleaseAndAFailedSnapshotStillReleases) {
    // When the open fails there is no agent to release, and the server's own error text reaches
    // the caller.
    answer("/api/agent/open", {503, R"({"error":"no free profile"})"});
    const auto refused = bridge().ephemeralWebLookup("https://x.example/", "vornkavo-research");
    EXPECT_EQ(refused.error().localizedDescription(VornLanguage::en), "no free profile");

    answer("/api/agent/open", {200, "{}"});
    answer("/api/agent/snapshot", {500, "{}"});
    // The snapshot's failure is what the caller sees, yet the agent was opened and so still has to
    // be released.
    EXPECT_EQ(bridge().ephemeralWebLookup("https://x.example/", "vornkavo-research").error().code, 500);
    ASSERT_TRUE(iterateMainContextUntil([&] { return sent().back() == "POST /api/agent/release"; }));
    // A release queued after the failed open would have gone before the one queued after the second lookup.
    EXPECT_EQ(sent(), (std::vector<std::string>{"POST /api/agent/open", "POST /api/agent/open",
                                                "POST /api/agent/snapshot", "POST /api/agent/release"}));
}

TEST_F(SprandelBridgeTest, TheReleaseIsQueuedBehindTheLookupAndNeverRunOnItsThread) {
    {
        // On the only worker there is, the release waits until the lookup is done.
        const ScopedWorkerBound one(1);
        using Lookup = tl::expected<std::string, SprandelBridgeError>;
        std::optional<Lookup> looked;
        // The lookup itself occupies the single worker, and its outcome is delivered while the
        // main loop runs. The bridge is moved into the task, so the worker does not use the
        // fixture to reach it.
        ASSERT_TRUE(BackgroundWork::run<Lookup>(
            [bridge = bridge()] { return bridge.ephemeralWebLookup("https://x.example/", "vornkavo-research"); },
            [&](Lookup outcome) { looked = std::move(outcome); }));
        // Waits for both the outcome and the release, so the callback that writes to the local
        // variable has run before the scope ends.
        ASSERT_TRUE(iterateMainContextUntil([&] { return looked && sent().back() == "POST /api/agent/release"; }));
        EXPECT_EQ(*looked, "@e1 Search");
    }
    // Marks where the requests of the second part begin, so the three sent above stay out of the
    // comparison.
    const auto before = server.requests().size();
    {
        const NoThreadToGive none;
        // The lookup still returns its text: failing to queue the release is no failure of the
        // lookup.
        EXPECT_EQ(bridge().ephemeralWebLookup("https://x.example/", "vornkavo-research"), "@e1 Search");
    }
    // Without a thread to give, the release is dropped: the next lookup's release is the first sent after it.
    EXPECT_EQ(bridge().ephemeralWebLookup("https://x.example/", "vornkavo-research"), "@e1 Search");
    ASSERT_TRUE(iterateMainContextUntil([&] { return sent().back() == "POST /api/agent/release"; }));
    const auto lines = sent();
    // Two requests belong to the lookup without a thread and three to the one after it. A release
    // between the two pairs would mean that it had been run on the calling thread.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
              (std::vector<std::string>{"POST /api/agent/open", "POST /api/agent/snapshot", "POST /api/agent/open",
                                        "POST /api/agent/snapshot", "POST /api/agent/release"}));
}

TEST_F(SprandelBridgeTest, ATakenLinkIsOpenedThenReleased) {
    // Health is asked first, and the link is opened only after a good answer. The requests are
    // complete as soon as the call returns, so they are compared without waiting.
    EXPECT_TRUE(openLink());
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET /api/health", "POST /api/agent/open", "POST /api/agent/release"}));
    const auto requests = server.requests();
    EXPECT_EQ(json::parse(requests[1].body), (json{{"agentId", "vornkavo-links"},
                                                   {"url", "https://docs.example/a?b=1"},
                                                   {"focus", true},
                                                   {"aiClient", "vornkavo"}}));
    EXPECT_EQ(json::parse(requests[2].body), (json{{"agentId", "vornkavo-links"}}));

    answer("/api/agent/release", {500, "{}"});
    EXPECT_TRUE(openLink());  // a failed release still took the link
    // A refused open means the link was not taken, so the result is false.
    answer("/api/agent/open", {500, R"({"error":"busy"})"});
    const auto before = server.requests().size();
    EXPECT_FALSE(openLink());
    EXPECT_EQ(server.requests().size() - before, 2u);  // health and open, no release
    // An unhealthy service ends the attempt after the health request, before anything is opened.
    answer("/api/health", {200, R"({"ok":false})"});
    EXPECT_FALSE(openLink());
    EXPECT_EQ(sent().back(), "GET /api/health");
}

}  // namespace
}  // namespace vorn::test
