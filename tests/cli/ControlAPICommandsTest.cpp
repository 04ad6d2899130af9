/*
 * Tests the commands that reach a running application over HTTP. Each test runs the real program
 * on a store whose settings hold a port, then checks the printed output and the exit code, and
 * mostly the request that the fake application recorded. SetUp writes the fake's port and the
 * token before each test; single tests then remove the token, shorten it or change the port to get
 * the special cases.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "cli/CliRunner.hpp"
#include "cli/FakeApplication.hpp"
#include "cli/StoreFixture.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/RecordingHttpServer.hpp"

using namespace vorn;
using nlohmann::json;
using vorn::test::CliRunner;
using vorn::test::FakeApplication;
using vorn::test::RecordingHttpServer;
using vorn::test::StoreFixture;

namespace {

// 48 characters, long enough for the program to send it, unlike the nine-character one used
// further down.
const std::string token(48, 'c');

class ControlAPICommands : public ::testing::Test {
protected:
    void SetUp() override { app_.serve(cli_.storeDir(), token); }
    // An empty request is returned when none came, so the test fails on its checks instead of
    // calling back() on an empty list.
    RecordingHttpServer::Request onlyRequest() const {
        auto all = app_.requests();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? RecordingHttpServer::Request{} : all.back();
    }

    FakeApplication app_{{404, R"({"ok":false,"error":"Route not found"})"}};
    CliRunner cli_;
    // Built on the runner's store folder, so it has to be declared after cli_.
    StoreFixture store_{cli_.storeDir()};
};

TEST_F(ControlAPICommands, HealthIsAGetWithoutBodyPrintedAsJson) {
    // The health check must succeed with no token file, and without an authorization header.
    std::filesystem::remove(cli_.storeDir() / "token");
    app_.answer("/api/health", {200, R"({"app":"VornKavo","ok":true,"port":47892})"});
    auto r = cli_.runOnStore({"api-health"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The answer is printed in the program's own layout, with two-space indents and a space before
    // each colon, not as the raw body.
    EXPECT_EQ(r.out, "{\n  \"app\" : \"VornKavo\",\n  \"ok\" : true,\n  \"port\" : 47892\n}\n");
    auto request = onlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/health");
    EXPECT_EQ(request.headers["content-type"], "application/json");
    EXPECT_FALSE(request.hasHeader("authorization"));
    EXPECT_EQ(request.body, "");
}

TEST_F(ControlAPICommands, SnapshotSendsServiceAndDiffAndPrintsTheCompactText) {
    // The escaped quotes and newline of compactText come out as plain text; the other fields are
    // left out and a final newline is added.
    app_.answer("/api/agent/snapshot", {200, R"({"ok":true,"compactText":"@e1 button \"Send\"\nHello","diff":true})"});
    auto r = cli_.runOnStore({"snapshot", "--diff", "--service", "Slack"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "@e1 button \"Send\"\nHello\n");
    auto request = onlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers["authorization"], "Bearer " + token);
    EXPECT_EQ(json::parse(request.body), (json{{"service", "Slack"}, {"diff", true}}));
}

TEST_F(ControlAPICommands, BodiesOfTheAgentCommands) {
    app_.answer("/api/agent/snapshot", {200, R"({"ok":true,"compactText":""})"});
    app_.answer("/api/agent/extract", {200, R"({"ok":true,"service":"Mail","text":"hi"})"});
    app_.answer("/api/agent/screenshot", {200, R"({"ok":true,"path":"/tmp/x.png"})"});
    // The rows cover the odd inputs: --service without a value sends an empty object, extract
    // drops --diff, --json is accepted and not sent, and the command word ignores case. An empty
    // compactText makes snapshot print the whole JSON, and slashes are printed escaped.
    struct Case {
        std::vector<std::string> args;
        std::string target;
        json body;
        std::string out;
    } cases[] = {
        {{"snapshot", "--service"},
         "/api/agent/snapshot",
         json::object(),
         "{\n  \"compactText\" : \"\",\n  \"ok\" : true\n}\n"},
        {{"extract", "--service", "Mail", "--diff"},
         "/api/agent/extract",
         {{"service", "Mail"}},
         "{\n  \"ok\" : true,\n  \"service\" : \"Mail\",\n  \"text\" : \"hi\"\n}\n"},
        {{"extract", "--json"},
         "/api/agent/extract",
         json::object(),
         "{\n  \"ok\" : true,\n  \"service\" : \"Mail\",\n  \"text\" : \"hi\"\n}\n"},
        {{"SCREENSHOT", "--service", "WhatsApp"},
         "/api/agent/screenshot",
         {{"service", "WhatsApp"}},
         "{\n  \"ok\" : true,\n  \"path\" : \"\\/tmp\\/x.png\"\n}\n"},
    };
    for (const auto& c : cases) {
        auto r = cli_.runOnStore(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args[0] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
        // The requests add up over the loop, so the last one belongs to this case.
        auto request = app_.requests().back();
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(json::parse(request.body), c.body) << c.args[0];
    }
}

TEST_F(ControlAPICommands, ShortTokenIsNotSentAndTheRefusalIsReported) {
    ASSERT_TRUE(writeFileAtomically(cli_.storeDir() / "token", "too-short\n"));
    app_.answer("/api/agent/extract",
                {401, R"({"ok":false,"error":"Unauthorized: invalid VornKavo Control API token"})"});
    auto r = cli_.runOnStore({"extract"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Control API error: Unauthorized: invalid VornKavo Control API token\n");
    EXPECT_FALSE(onlyRequest().hasHeader("authorization"));
}

TEST_F(ControlAPICommands, ErrorStatusWithoutTextNamesTheStatus) {
    // With an empty body there is no error text to show, so the message falls back to the status
    // number.
    app_.answer("/api/agent/screenshot", {500, ""});
    auto r = cli_.runOnStore({"screenshot"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Control API error: HTTP 500\n");
}

TEST_F(ControlAPICommands, ClosedApplicationFailsEachCommandWithOneLine) {
    FakeApplication::close(cli_.storeDir());
    for (const char* command : {"api-health", "snapshot", "extract", "screenshot"}) {
        auto r = cli_.runOnStore({command});
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("Control API error: ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_TRUE(app_.requests().empty());
}

// An application that holds its store but gives no answer (stopped, or stuck) is open but not answering, said
// after a health check's short wait; only without that hold is it not reachable.
TEST_F(ControlAPICommands, AnApplicationThatHoldsItsStoreButDoesNotAnswerIsNotAnswering) {
    // A loopback listener that takes connections into its queue and never answers one.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // The zeroed port lets the kernel choose a free one, which getsockname reads back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // The kernel completes connections for a listening socket without accept, so the program
    // connects and then waits for an answer.
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    auto settings = store_.loadSettings();
    settings.aiAgentControlAPIPort = ntohs(address.sin_port);
    store_.settings(settings);

    const auto health = [this] {
        const auto start = std::chrono::steady_clock::now();
        auto r = cli_.runOnStore({"api-health"});
        // Ten seconds leaves room above the 5 s wait named in the message, yet fails a run that
        // waits much longer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        return r.err;
    };
    EXPECT_EQ(health(), "Control API error: VornKavo Control API is not reachable. Open VornKavo first.\n");
    // Held until the end of the test; the listener stays the same, so only this lock changes the
    // message from not reachable to not answering.
    const KavoApplicationStoreLock application(cli_.storeDir());
    ASSERT_TRUE(application.held());
    EXPECT_EQ(health(),
              "Control API error: VornKavo is open but not answering: its Control API gave no answer within 5 s.\n");
    ::close(listener);
}

}  // namespace
