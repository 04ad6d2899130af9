/*
 * Drives the chat tool executor the way a model's tool call would and compares each result with
 * the text, success flag and stop-for-a-person flag the model gets back. The fixture answers page
 * scripts from a table and web lookups from a recording HTTP server, so a test can check what was
 * sent as well as what came back. Results arrive by callback, and the run helper waits for them by
 * turning the scheduler and the main loop. The last test needs no executor and pins the tool
 * definitions offered to the model.
 */
#include "app/Agent/KavoAgentChatToolExecutor.hpp"

#include "app/Agent/KavoAgentChatTools.hpp"
#include "app_core/agent/AgentDriverFixture.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <mutex>

namespace vorn::test {
namespace {

using nlohmann::json;
using Value = AnySendableValue;
using PageResult = workspace::FakeWebViewPool::PageResult;

VornAgentToolCall call(std::string name, Value::Object arguments = {}) {
    return {"call-1", std::move(name), arguments};
}

// The executor on a driver whose resident Slack page answers each script from a table.
class KavoAgentChatToolExecutorTest : public AgentDriverFixture {
protected:
    void SetUp() override {
        slack = add("Slack", "slack").id;
        pool->resident.insert(slack);
        // The table is read when a script runs, not here, so a test can fill in answers after
        // set-up. A script with no entry gets a plain success, which is why only pages with
        // something to say are listed.
        pool->page = [this](const std::string& script) -> PageResult {
            const auto it = answers.find(script);
            return it == answers.end() ? PageResult(R"({"ok":true})") : it->second;
        };
    }
    // Turns the callback into a plain return value. If no result comes before the wait gives up,
    // the expectation fails and a "no answer" result is returned, so that the caller never reads
    // an empty optional.
    VornAgentToolResult run(const VornAgentToolCall& c) {
        std::optional<VornAgentToolResult> result;
        executor.execute(c, language, [&](VornAgentToolResult r) { result = std::move(r); });
        EXPECT_TRUE(iterateMainContextUntil([&] {
            // Work queued on the test scheduler runs only when told to, so it is run on each check
            // of the condition; otherwise an operation that queues a step there would never
            // finish.
            scheduler.runPending();
            return result.has_value();
        }));
        return result.value_or(VornAgentToolResult{false, "no answer", false});
    }

    VornUUID slack;
    std::map<std::string, PageResult> answers;
    // Only the snapshot path answers with page text, so a lookup that returns the price must have
    // got as far as that request.
    RecordingHttpServer agentBrowser{[](const RecordingHttpServer::Request& request) {
        if (request.target == "/api/health") return RecordingHttpServer::Response{200, R"({"ok":true})"};
        if (request.target == "/api/agent/snapshot")
            return RecordingHttpServer::Response{200, R"({"compactText":"Price: 12 EUR"})"};
        return RecordingHttpServer::Response{200, "{}"};
    }};
    TemporaryDirectory agentBrowserHome{"vorn-chat-tools"};
    // Has to stay below the server and the directory: members are built in the order they are
    // declared, and this initializer already asks them for the port and the path.
    KavoAgentChatToolExecutor executor{driver, SprandelBridge(agentBrowser.port(), agentBrowserHome.path())};
    // Read at each run, so a test switches language by setting it before the call.
    VornLanguage language = VornLanguage::en;
};

TEST_F(KavoAgentChatToolExecutorTest, EachToolRunsItsDriverOperationAndReportsWhatTheModelNeeds) {
    // The keys are whole script strings, defaults included: a bare snapshot must become mode all,
    // 80, 3600 and full to find its answer here. A changed default misses the entry and also fails
    // the comparison of scripts run.
    answers["snapshot:all:80:3600:full"] = PageResult(R"({"nodes":2})");
    answers["extract:6000"] = PageResult(R"({"ok":true,"text":"Ada: are you coming?"})");
    answers["scroll:down:520"] = PageResult(R"({"ok":false,"error":"No scrollable area"})");
    struct Case {
        VornAgentToolCall call;
        std::string script;  // the page script it ran, if any
        VornAgentToolResult result;
    };
    // Arguments are read leniently: the text "TRUE" turns diff on, and calls that name no service
    // still reach the Slack page. Tool names are matched exactly, so "Snapshot" with a capital is
    // unknown.
    const std::vector<Case> cases{
        {call("snapshot"), "snapshot:all:80:3600:full", {true, R"(compact:{"nodes":2})", false}},
        {call("snapshot", {{"mode", Value::string("forms")}, {"diff", Value::string("TRUE")}}),
         "snapshot:forms:80:3600:diff",
         {true, R"(compact:{"ok":true})", false}},
        {call("extract", {{"service", Value::string("slack")}}), "extract:6000", {true, "Ada: are you coming?", false}},
        {call("fill", {{"value", Value::string("On my way")}}), "fill::On my way:Draft inserted", {true, "", false}},
        // Scrolling reports the page's answer as JSON, also when it failed.
        {call("scroll"), "scroll:down:520", {false, R"({"error":"No scrollable area","ok":false})", false}},
        {call("Snapshot"), "", {false, "Unknown tool: Snapshot", false}},
        {call("switch_service", {{"service", Value::string("Nowhere")}}),
         "",
         {false, R"({"error":"Service not found: Nowhere","ok":false})", false}},
    };
    for (const auto& c : cases) {
        // Emptied so that each case sees only its own script. The unknown tool and the unknown
        // service must leave the list empty, which shows that they fail before the page is
        // touched.
        pool->scriptsRun.clear();
        const auto result = run(c.call);
        EXPECT_EQ(pool->scriptsRun, c.script.empty() ? std::vector<std::string>{} : std::vector{c.script})
            << c.call.name;
        EXPECT_EQ(result.ok, c.result.ok) << c.call.name;
        EXPECT_EQ(result.requiresHumanAction, c.result.requiresHumanAction) << c.call.name;
        // An empty expected output means the text is not compared, as for fill, where only the
        // script and the flags matter.
        if (!c.result.output.empty()) {
            EXPECT_EQ(result.output, c.result.output) << c.call.name;
        }
    }
}

TEST_F(KavoAgentChatToolExecutorTest, RefusedActionsCarryTheDriversTextAndStopForAPerson) {
    setMode(KavoAIPermissionMode::draftOnly);
    const auto send = run(call("click", {{"target", Value::string("text=Send")}}));
    EXPECT_FALSE(send.ok);
    EXPECT_TRUE(send.requiresHumanAction);
    // A find from the end limited to position 0 matches only at the start, so the gate's text must
    // open the output.
    EXPECT_EQ(send.output.rfind("Safety Gate:", 0), 0u) << send.output;

    // No definition offers "press", but a model that names it gets the driver's key press and its guard.
    const auto enter = run(call("press", {{"key", Value::string("Enter")}}));
    EXPECT_FALSE(enter.ok);
    EXPECT_NE(enter.output.find("Enter"), std::string::npos) << enter.output;

    setMode(KavoAIPermissionMode::readOnly);
    const auto fill = run(call("fill", {{"value", Value::string("hi")}}));
    EXPECT_FALSE(fill.ok);
    EXPECT_TRUE(fill.requiresHumanAction);
    EXPECT_EQ(fill.output.find('{'), std::string::npos) << "a bare text, not JSON: " << fill.output;
    // The emptiness check comes first because back() needs at least one element. Other scripts may
    // have run; what must not be the last one is the fill itself.
    EXPECT_TRUE(pool->scriptsRun.empty() || pool->scriptsRun.back() != "fill::hi:");
}

TEST_F(KavoAgentChatToolExecutorTest, TheFeedAndServiceListReadTheirArgumentsLeniently) {
    // Thirty items with numbers 29 down to 0. Even numbers are read, so the 15 odd ones are
    // unread, which is the count the unread filter must give below.
    for (int i = 29; i >= 0; --i) {
        KavoNotificationItem item;
        item.id = VornUUID::random();
        item.serviceID = slack;
        item.serviceName = "Slack";
        item.title = "Ada " + std::to_string(i);
        item.isRead = i % 2 == 0;
        parts->feed.insert(item, settings().maxFeedItems);
    }
    const auto count = [&](Value::Object arguments) {
        const auto result = run(call("read_notification_feed", std::move(arguments)));
        EXPECT_TRUE(result.ok);
        return json::parse(result.output).at("items").size();
    };
    // With no limit 20 items come back. The text "3" is taken as a number, while a boolean is
    // ignored and leaves 20. For unreadOnly the text "YES" counts as true but the number 1 does
    // not, so that call returns all 30; a limit of 50 is there to cut nothing off.
    EXPECT_EQ(count({}), 20u);
    EXPECT_EQ(count({{"limit", Value::string("3")}}), 3u);
    EXPECT_EQ(count({{"limit", Value::boolean(true)}}), 20u);
    EXPECT_EQ(count({{"unreadOnly", Value::string("YES")}, {"limit", Value::number(50)}}), 15u);
    EXPECT_EQ(count({{"unreadOnly", Value::number(1)}, {"limit", Value::number(50)}}), 30u);

    parts->serviceListCommands.removeService(slack);
    const auto list = run(call("list_services"));
    EXPECT_TRUE(list.ok);
    // With no service left, the answer still succeeds and holds an empty array, not null or a
    // missing key.
    EXPECT_EQ(json::parse(list.output).at("services"), json::array());
}

TEST_F(KavoAgentChatToolExecutorTest, AskingAPersonRaisesTheBannerAndEndsTheTurn) {
    language = VornLanguage::tr;
    const auto asked = run(call("ask_human"));
    // No question was passed, so a default in the chosen language is used, and the banner below
    // shows the same text. Unlike a refused action, this is a success that also asks for a person.
    EXPECT_EQ(asked, (VornAgentToolResult{true, "Lütfen sohbet penceresinde bu adımı kontrol edip onaylayın.", true}));
    EXPECT_EQ(humanBanner(), "Slack|Lütfen sohbet penceresinde bu adımı kontrol edip onaylayın.|VornKavo AI");
}

TEST_F(KavoAgentChatToolExecutorTest, ExternalLookupsAreCheckedFirstThenGoToTheAgentBrowser) {
    for (const auto& url : {Value(), Value::string("ftp://files.example/x"), Value::string("   ")}) {
        Value::Object arguments;
        // The null value stands for a call without any url, so the key is left out instead of
        // being sent as null.
        if (!url.isNull()) arguments["url"] = url;
        EXPECT_EQ(run(call("sprandel_lookup", arguments)),
                  (VornAgentToolResult{false, "Invalid https:// URL for Sprandel lookup.", false}));
    }
    // No request at all went out, so the address is checked before the agent browser is contacted.
    EXPECT_TRUE(agentBrowser.requests().empty());

    ASSERT_TRUE(writeFileAtomically(agentBrowserHome / "token", "0123456789abcdef0123"));
    const auto found = run(call("sprandel_lookup", {{"url", Value::string("prices.example/item")}}));
    EXPECT_EQ(found, (VornAgentToolResult{true, "Price: 12 EUR", false}));
    const auto requests = agentBrowser.requests();
    // Stops the test here if there are fewer than two requests, because the second one is indexed
    // below.
    ASSERT_GE(requests.size(), 2u);
    // The bare host goes on exactly as the model wrote it.
    EXPECT_EQ(json::parse(requests[1].body).at("url"), "prices.example/item");
    EXPECT_EQ(json::parse(requests[1].body).at("agentId"), "vornkavo-research");

    // The same driver with a port nobody listens on. The address is a valid one, so the failure
    // comes from the connection and not from the check above.
    KavoAgentChatToolExecutor offline{driver,
                                      SprandelBridge(RecordingHttpServer::unusedPort(), agentBrowserHome.path())};
    std::optional<VornAgentToolResult> result;
    offline.execute(call("sprandel_lookup", {{"url", Value::string("https://x.example")}}), VornLanguage::tr,
                    [&](VornAgentToolResult r) { result = std::move(r); });
    // Only the main loop is turned here, without the scheduler, so the offline answer must arrive
    // without queued scheduler work.
    ASSERT_TRUE(iterateMainContextUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, (VornAgentToolResult{false,
                                            "Sprandel şu an açık değil (127.0.0.1:47891). Harici web araştırması için "
                                            "Sprandel uygulamasını açabilirsiniz.",
                                            false}));
}

TEST(KavoAgentChatTools, OffersTenToolsWithObjectSchemasAndRequiredOnlyWhereNamed) {
    const auto tools = KavoAgentChatTools::definitions();
    std::vector<std::string> names;
    for (const auto& tool : tools) names.push_back(tool.name);
    // Comparing the vectors pins the order too, and the checks below rely on it: index 3 is
    // snapshot and index 6 is click.
    EXPECT_EQ(names, (std::vector<std::string>{"list_services", "read_notification_feed", "switch_service", "snapshot",
                                               "extract", "fill", "click", "scroll", "sprandel_lookup", "ask_human"}));
    // The whole object is compared, so a "required" key, even an empty one, would fail here; a
    // tool without mandatory arguments must leave it out.
    EXPECT_EQ(tools[0].toOpenAIDictionary().at("function").at("parameters"),
              (json{{"type", "object"}, {"properties", json::object()}}));
    EXPECT_EQ(tools[3].toOpenAIDictionary().at("function").at("parameters"),
              (json{{"type", "object"},
                    {"properties",
                     {{"service", {{"type", "string"}, {"description", "Optional service name"}}},
                      {"mode", {{"type", "string"}, {"enum", {"all", "forms", "buttons", "links"}}}},
                      {"diff", {{"type", "boolean"}, {"description", "Return only changes since last snapshot"}}}}}}));
    EXPECT_EQ(tools[6].toOpenAIDictionary().at("function").at("parameters").at("required"), json::array({"target"}));
}

}  // namespace
}  // namespace vorn::test
