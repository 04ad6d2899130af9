/*
 * Drives a running control API server over loopback HTTP and checks token handling, routing,
 * argument reading and the status given to each answer. The fixture starts the server on fakes,
 * reads the token the server wrote into the store folder, and sends requests through one helper
 * that returns the status and the parsed JSON. The recording actions turn each call into one line
 * of text and hand back a preset answer, so a test can check both what the server passed on and
 * how it reports the result. The order in the fixture matters: workspace first, then server, then
 * token.
 */
#include "app/ControlAPI/KavoControlAPIServer.hpp"
#include "app_core/FakeControlAPIWorkspace.hpp"
#include "app_core/LoopbackExchange.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/ManualClock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The quotes keep an empty string apart from a missing one: '' against none.
std::string describe(const std::optional<std::string>& s) { return s ? "'" + *s + "'" : "none"; }

// Records each call with its arguments and answers with `answer`.
class RecordingAgentActions final : public vorn::KavoAgentActions {
public:
    // Shared by every action below, so a test sets it before the request whose result it wants to
    // shape.
    json answer = {{"ok", true}};
    // Grows over the whole test, oldest first; it stays empty as long as no request gets through
    // to an action.
    std::vector<std::string> calls;

    Answer servicesPayload() const override { return record("services"); }
    Answer feedPayload(const std::optional<std::string>& q, bool unread, int limit) const override {
        return record("feed " + describe(q) + " " + (unread ? "unread" : "all") + " " + std::to_string(limit));
    }
    Answer selectService(const std::string& q) override { return record("select '" + q + "'"); }
    // As in the other actions with a Completion, `done` runs before the method returns, so the
    // answer is ready at once and no request is left waiting. The diff flag adds a word only when
    // it is set.
    void snapshot(const std::optional<std::string>& q, const std::string& mode, int nodes, int chars, bool diff,
                  Completion done) override {
        done(record("snapshot " + describe(q) + " " + mode + " " + std::to_string(nodes) + " " + std::to_string(chars) +
                    (diff ? " diff" : "")));
    }
    void extractText(const std::optional<std::string>& q, int maxChars, Completion done) override {
        done(record("extract " + describe(q) + " " + std::to_string(maxChars)));
    }
    void screenshot(const std::optional<std::string>& q, int width, Completion done) override {
        done(record("screenshot " + describe(q) + " " + std::to_string(width)));
    }
    void click(const std::optional<std::string>& q, const std::string& target, const std::optional<std::string>& label,
               Completion done) override {
        done(record("click " + describe(q) + " '" + target + "' " + describe(label)));
    }
    void fill(const std::optional<std::string>& q, const std::string& target, const std::string& value,
              Completion done) override {
        done(record("fill " + describe(q) + " '" + target + "' '" + value + "'"));
    }
    void pressKey(const std::optional<std::string>& q, const std::string& key, Completion done) override {
        done(record("press " + describe(q) + " '" + key + "'"));
    }
    void scroll(const std::optional<std::string>& q, const std::string& direction, Completion done) override {
        done(record("scroll " + describe(q) + " " + direction));
    }
    // Logs the number of steps, not their content, so "batch none 2 stop" says only that two steps
    // arrived.
    void batch(const std::optional<std::string>& q, const std::vector<json>& steps, bool stop,
               Completion done) override {
        done(record("batch " + describe(q) + " " + std::to_string(steps.size()) + (stop ? " stop" : " go-on")));
    }
    Answer requestHuman(const std::optional<std::string>& q, const std::string& reason,
                        const std::string& agent) override {
        return record("human " + describe(q) + " '" + reason + "' '" + agent + "'");
    }

private:
    // The two payload methods are const in the interface but have to be logged as well, hence the
    // const_cast. It is well defined because the fixture's object is not itself const.
    json record(std::string call) const {
        const_cast<RecordingAgentActions*>(this)->calls.push_back(std::move(call));
        return answer;
    }
};

// Reports a connected browser at once and counts how often it was asked, which lets a test see
// whether the server reused an earlier result.
class CountingBrowserHealth final : public vorn::KavoAgentBrowserHealth {
public:
    int checks = 0;
    void checkHealth(std::function<void(Answer)> completion) override {
        ++checks;
        completion(true);
    }
};

class KavoControlAPIServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, so test processes
        // running side by side do not share a token file.
        store = fs::temp_directory_path() / ("vorn-api-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an aborted run is removed before
        // use.
        fs::remove_all(store);
        vm.store = store;
        vorn::KavoServiceInstance slack;
        // This single service and the permission mode set below are what the health test expects
        // back as serviceCount 1 and "interactiveApproved".
        slack.name = "Slack";
        vm.setServices({slack});
        vm.changeSettings([](auto& s) { s.aiPermissionMode = vorn::KavoAIPermissionMode::interactiveApproved; });
        logger = std::make_unique<vorn::VornAppLogger>("VornKavo", store / "logs");
        server = std::make_unique<vorn::KavoControlAPIServer>(vm.parts(), actions, browser, clock, *logger);
        // Port 0 lets the system pick a free port; call() asks the server for the real one.
        server->start(0);
        // A fatal failure here ends the set-up and skips the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server->isRunning());
        // Read only after start(), because the server itself puts the token file into the store.
        token = *vorn::readWholeFile(store / "token");
        token.pop_back();  // the line feed
    }
    void TearDown() override {
        // The server goes first, while the logger, the fakes and the folder it was given still
        // exist.
        server.reset();
        fs::remove_all(store);
    }

    // Sends one request and returns the status with the body as JSON. Without an authorization
    // argument the valid token is sent; a given string replaces the whole header value, and an
    // empty string sends an empty value, not the default.
    std::pair<int, json> call(const std::string& method, const std::string& target, const std::string& body = "",
                              std::optional<std::string> authorization = std::nullopt) {
        std::string head = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        head += "Authorization: " + authorization.value_or("Bearer " + token) + "\r\n";
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        auto future = vorn::test::startExchange({.port = server->boundPort(), .pieces = {head + body}});
        const auto answer = vorn::test::awaitExchange(future);
        // With exceptions off, a body that is not JSON becomes a discarded value, so the
        // comparison in the test fails instead of the parser throwing.
        const auto parsed = json::parse(vorn::test::bodyOf(answer), nullptr, false);
        return {vorn::test::statusOf(answer), parsed};
    }
    // Empty when nothing was called, so a request that never reached an action fails the
    // comparison instead of reading past an empty vector.
    std::string lastCall() const { return actions.calls.empty() ? "" : actions.calls.back(); }

    fs::path store;
    vorn::test::ManualClock clock;
    vorn::test::FakeControlAPIWorkspace vm;
    RecordingAgentActions actions;
    CountingBrowserHealth browser;
    std::unique_ptr<vorn::VornAppLogger> logger;
    // Declared after the clock, workspace, actions, browser and logger it is built from, so it is
    // also destroyed before them.
    std::unique_ptr<vorn::KavoControlAPIServer> server;
    std::string token;
};

TEST_F(KavoControlAPIServerTest, MakesAPrivateTokenAndChecksItBeforeLookingUpTheRoute) {
    struct stat st {};
    ASSERT_EQ(::stat((store / "token").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries; what remains must be read and
    // write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // regex_match has to cover the whole string, so this also shows that the file held 48
    // lower-case hex digits and one line feed, nothing more.
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{48}")));

    const json unauthorized = {{"ok", false}, {"error", "Unauthorized: invalid VornKavo Control API token"}};
    // Near misses of the valid value: nothing at all, a lower-case scheme, two spaces, one extra
    // character and another scheme. The comparison is exact in each of these respects.
    for (const auto& header :
         {std::string(""), "bearer " + token, "Bearer  " + token, "Bearer " + token + "x", "Token " + token}) {
        SCOPED_TRACE(header);
        EXPECT_EQ(call("GET", "/api/services", "", header), std::make_pair(401, unauthorized));
        // An unknown route gives 401 too, so a caller without the token cannot find out which
        // routes exist.
        EXPECT_EQ(call("GET", "/api/nowhere", "", header).first, 401);
    }
    EXPECT_TRUE(actions.calls.empty());
    // Blanks around the whole value are dropped before the comparison, unlike the doubled space
    // inside the value above.
    EXPECT_EQ(call("GET", "/api/services", "", " \tBearer " + token + " ").first, 200);

    // A route is a method and a path together: health exists for GET, yet POST to it is not found.
    EXPECT_EQ(call("POST", "/api/health"),
              std::make_pair(404, json{{"ok", false}, {"error", "Route not found: POST /api/health"}}));
    EXPECT_EQ(call("GET", "/api/service/select").second["error"], "Route not found: GET /api/service/select");
    // Paths match exactly, so neither a trailing slash nor another letter case finds the route.
    EXPECT_EQ(call("GET", "/api/services/").first, 404);
    EXPECT_EQ(call("GET", "/API/services").first, 404);
    // The message shows the request as parsed: the method in upper case and %20 decoded to a
    // space.
    EXPECT_EQ(call("post", "/api/no%20such").second["error"], "Route not found: POST /api/no such");
}

TEST_F(KavoControlAPIServerTest, AnswersHealthWithoutATokenAndAsksTheBrowserOncePerFiveSeconds) {
    // "nothing" is no valid authorization value, so the 200 shows that this route skips the token
    // check.
    const auto [status, health] = call("GET", "/api/health", "", "nothing");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(health, (json{{"ok", true},
                            {"app", "VornKavo"},
                            {"version", vorn::VornAppVersion::current().shortVersion},
                            {"port", server->boundPort()},
                            {"permissionMode", "interactiveApproved"},
                            {"serviceCount", 1},
                            {"sprandelConnected", true}}));
    // At exactly five seconds the earlier browser result still counts; the millisecond added below
    // makes it too old and brings the second check.
    clock.advance(5s);
    call("GET", "/api/health");
    EXPECT_EQ(browser.checks, 1);
    clock.advance(1ms);
    call("GET", "/api/health");
    EXPECT_EQ(browser.checks, 2);
}

// A select refused under the privacy lock answers 423 Locked; only the select route knows that refusal.
TEST_F(KavoControlAPIServerTest, MapsEachRoutesAnswerToItsStatus) {
    // One route with the status expected for each of four answers: success, plain failure, failure
    // with requiresHuman, and failure with locked.
    struct Row {
        const char* path;
        int ok, failed, needsPerson, locked;
    };
    // Click, fill and press turn requiresHuman into 403, and select turns locked into 423.
    // Elsewhere these flags count as a plain failure, and request-human stays at 200 whatever the
    // answer says.
    const Row rows[] = {
        {"/api/service/select", 200, 404, 404, 423}, {"/api/agent/snapshot", 200, 400, 400, 400},
        {"/api/agent/extract", 200, 400, 400, 400},  {"/api/agent/click", 200, 400, 403, 400},
        {"/api/agent/fill", 200, 400, 403, 400},     {"/api/agent/press", 200, 400, 403, 400},
        {"/api/agent/scroll", 200, 400, 400, 400},   {"/api/agent/screenshot", 200, 400, 400, 400},
        {"/api/agent/batch", 200, 400, 400, 400},    {"/api/agent/request-human", 200, 200, 200, 200},
    };
    const json failed = {{"ok", false}, {"error", "x"}};
    const json needsPerson = {{"ok", false}, {"error", "y"}, {"requiresHuman", true}};
    const json locked = {{"ok", false}, {"error", "z"}, {"locked", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // The extra key shows that the answer is passed on whole, not rebuilt from known fields.
        actions.answer = {{"ok", true}, {"extra", 1}};
        EXPECT_EQ(call("POST", row.path, "{}"), std::make_pair(row.ok, actions.answer));
        actions.answer = failed;
        EXPECT_EQ(call("POST", row.path, "{}"), std::make_pair(row.failed, failed));
        actions.answer = needsPerson;
        EXPECT_EQ(call("POST", row.path, "{}"), std::make_pair(row.needsPerson, needsPerson));
        actions.answer = locked;
        EXPECT_EQ(call("POST", row.path, "{}"), std::make_pair(row.locked, locked));
        // An answer without "ok" is treated as a failure, not as a success.
        actions.answer = {{"text", "no ok at all"}};
        EXPECT_EQ(call("POST", row.path, "{}").first, row.failed);
    }
    // The two GET routes report 200 even for a failed answer; the caller has to read "ok" in the
    // body.
    actions.answer = failed;
    EXPECT_EQ(call("GET", "/api/services").first, 200);
    EXPECT_EQ(call("GET", "/api/feed").first, 200);
}

TEST_F(KavoControlAPIServerTest, ReadsArgumentsByTypeWithTheirDefaults) {
    // An empty body works like an empty object: no service, an empty reason and the default agent
    // name.
    const std::pair<std::string, std::string> posts[] = {
        {"", "human none '' 'External AI Agent'"},
        {R"({"service":"slack","reason":"Pay","agent":"Claude"})", "human 'slack' 'Pay' 'Claude'"},
    };
    for (const auto& [body, expected] : posts) {
        call("POST", "/api/agent/request-human", body);
        EXPECT_EQ(lastCall(), expected);
    }
    // A value of the wrong type falls back to its default and is not an error: maxTextChars "9"
    // gives 3600 and maxChars 1.5 gives 6000, while 5.0 is whole and counts as 5. A body that is
    // an array or not JSON counts as having no arguments. Select gets '' where the agent routes
    // get none. One step that is not an object empties the whole list, so [{"action":"wait"},3]
    // arrives as 0 steps, whereas {} is kept as a step.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/api/service/select", "[1,2]", "select ''"},
        {"/api/service/select", R"({"service":7})", "select ''"},
        {"/api/agent/snapshot", "not json", "snapshot none all 80 3600"},
        {"/api/agent/snapshot", R"({"service":"m","mode":"links","maxNodes":5.0,"maxTextChars":"9","diff":true})",
         "snapshot 'm' links 5 3600 diff"},
        {"/api/agent/extract", R"({"maxChars":1.5})", "extract none 6000"},
        {"/api/agent/click", R"({"target":"@e1","label":"Open"})", "click none '@e1' 'Open'"},
        {"/api/agent/click", R"({"label":false})", "click none '' none"},
        {"/api/agent/fill", R"({"target":"@e2","value":"hi"})", "fill none '@e2' 'hi'"},
        {"/api/agent/press", R"({"key":"Tab"})", "press none 'Tab'"},
        {"/api/agent/scroll", "{}", "scroll none down"},
        {"/api/agent/screenshot", R"({"maxWidth":5000})", "screenshot none 5000"},
        {"/api/agent/batch", R"({"steps":[{"action":"wait"},{}]})", "batch none 2 stop"},
        {"/api/agent/batch", R"({"steps":[{"action":"wait"},3],"stopOnError":false})", "batch none 0 go-on"},
    };
    for (const auto& [path, body, expected] : cases) {
        SCOPED_TRACE(path + " " + body);
        call("POST", path, body);
        EXPECT_EQ(lastCall(), expected);
    }
    // The two flags differ: unread takes 1 but not true, and unreadOnly takes true but not TRUE. A
    // limit that is not a number gives 25, a large one such as 500 is passed on as it is, and of
    // two limits the last wins.
    const std::pair<std::string, std::string> feeds[] = {
        {"/api/feed", "feed none all 25"},
        {"/api/feed?unreadOnly=TRUE&limit=abc", "feed none all 25"},
        {"/api/feed?unread=true", "feed none all 25"},
        {"/api/feed?unread=1&limit=500&service=Slack%20Work", "feed 'Slack Work' unread 500"},
        {"/api/feed?unreadOnly=true&limit=5&limit=9", "feed none unread 9"},
    };
    for (const auto& [target, expected] : feeds) {
        call("GET", target);
        EXPECT_EQ(lastCall(), expected) << target;
    }
}

TEST_F(KavoControlAPIServerTest, SwitchesDoNotDisturbAndSleepsInactiveServices) {
    // Zero minutes is no snooze, so "enabled" decides and switches the mode on.
    EXPECT_EQ(call("POST", "/api/dnd", R"({"minutes":0,"enabled":true})").second,
              (json{{"ok", true}, {"doNotDisturb", true}}));
    // "5" is a string and does not count as minutes; with no "enabled" either, the mode flips,
    // here from on to off.
    EXPECT_EQ(call("POST", "/api/dnd", R"({"minutes":"5"})").second, (json{{"ok", true}, {"doNotDisturb", false}}));
    // A positive number of minutes outranks "enabled": the snooze starts although the body says
    // false.
    EXPECT_EQ(call("POST", "/api/dnd", R"({"minutes":30,"enabled":false})").second,
              (json{{"ok", true}, {"doNotDisturb", true}, {"snoozeUntil", "12:34"}}));
    // "yes" is not a boolean, so pinned services are left out, as they are by default.
    EXPECT_EQ(call("POST", "/api/service/sleep-inactive", R"({"includePinned":"yes"})").second,
              (json{{"ok", true}, {"residentCount", 0}, {"sleepingCount", 1}}));
    call("POST", "/api/service/sleep-inactive", R"({"includePinned":true})");
    // The full list in order shows that each request caused exactly one workspace call.
    EXPECT_EQ(vm.calls, (std::vector<std::string>{"dnd on", "dnd flip", "snooze 30", "sleepInactive unpinned",
                                                  "sleepInactive pinned"}));
}

}  // namespace
