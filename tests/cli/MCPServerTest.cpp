/*
 * Feeds newline-separated JSON-RPC messages to the `mcp` command and checks three things: its
 * answers, the HTTP requests a fake application recorded, and what the store holds afterwards. A
 * test builds its input lines with `request` or `call` and passes them to `session`, which runs
 * the command once and has `strictAnswers` parse the output; `toolOutcome` then reduces a tool
 * answer to a success flag and a text. The application and the command line share one store
 * directory. The application is already serving when a test body starts, so canned answers must be
 * set before `session`, and a test of the closed state must call `closeApplication` first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "cli/CliRunner.hpp"
#include "cli/FakeApplication.hpp"
#include "cli/StoreFixture.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/RecordingHttpServer.hpp"

using namespace vorn;
using nlohmann::json;
using vorn::test::CliRunner;
using vorn::test::FakeApplication;
using vorn::test::RecordingHttpServer;
using vorn::test::StoreFixture;

namespace {

// Handed to the application in `SetUp`; the forwarding test expects the same value back in the
// Authorization header.
const std::string token(48, 'd');
// Told only when no application answered.
const std::string hint = " Make sure VornKavo is running and its Control API is turned on in Settings.";

// What a strict JSON-RPC 2.0 client accepts: compact objects, one per line, each with the
// request's id and exactly one of `result` and `error`.
std::vector<json> strictAnswers(const std::string& out) {
    // Malformed lines are reported and skipped, so the result can be shorter than the output.
    // Callers that index into it check the size first or use `at`.
    std::vector<json> answers;
    std::size_t start = 0;
    while (start < out.size()) {
        const auto end = out.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "unterminated answer line";
        // Leaving the loop matters here: `npos + 1` wraps to 0, and the scan would start again
        // from the first line without end.
        if (end == std::string::npos) break;
        const auto line = out.substr(start, end - start);
        start = end + 1;
        // With exceptions turned off, a parse error gives a discarded value, so the bad line is
        // printed and the following lines are still checked.
        auto message = json::parse(line, nullptr, false);
        EXPECT_FALSE(message.is_discarded()) << line;
        if (message.is_discarded()) continue;
        // `dump` writes no spaces and sorts the keys, so this fixes the key order too:
        // `{"id":1,"jsonrpc":"2.0","result":{}}` passes, while the same object starting with
        // `jsonrpc` fails.
        EXPECT_EQ(message.dump(), line) << "not compact";
        EXPECT_EQ(message.value("jsonrpc", ""), "2.0");
        EXPECT_TRUE(message.contains("id"));
        // Comparing the two flags for inequality rejects both wrong shapes at once: with both
        // members present or both absent, the flags are equal.
        EXPECT_NE(message.contains("result"), message.contains("error")) << line;
        if (message.contains("error")) {
            EXPECT_TRUE(message["error"]["code"].is_number_integer());
            EXPECT_TRUE(message["error"]["message"].is_string());
        }
        answers.push_back(std::move(message));
    }
    return answers;
}

// A null `params` leaves the member out, but a null `id` is still written. `request(nullptr,
// "ping")` is therefore a request that expects an answer, not a notification.
std::string request(const json& id, const std::string& method, const json& params = nullptr) {
    json message = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
    if (!params.is_null()) message["params"] = params;
    return message.dump() + "\n";
}

// `arguments` is sent even when the caller gives none, as an empty object.
std::string call(int id, const std::string& tool, const json& arguments = json::object()) {
    return request(id, "tools/call", {{"name", tool}, {"arguments", arguments}});
}

// The content block of a tools/call answer, checked against the MCP result shape.
std::pair<bool, std::string> toolOutcome(const json& answer) {
    // `at` throws when the key is absent, so a JSON-RPC error passed in here fails the test
    // instead of being read as a tool failure.
    const auto& result = answer.at("result");
    EXPECT_TRUE(result.at("isError").is_boolean());
    EXPECT_EQ(result.at("content").size(), 1u);
    const auto& block = result.at("content").at(0);
    EXPECT_EQ(block.at("type"), "text");
    // The flag is inverted: `isError: false` with the text "x" becomes `{true, "x"}`.
    return {!result.at("isError").get<bool>(), block.at("text").get<std::string>()};
}

// The tool definition as an MCP client library validates it.
void expectValidTool(const json& tool) {
    // A failed ASSERT leaves only this helper; the caller's loop still goes on to the next tool.
    ASSERT_TRUE(tool.at("name").is_string());
    ASSERT_TRUE(tool.at("description").is_string());
    const auto& schema = tool.at("inputSchema");
    EXPECT_EQ(schema.at("type"), "object");
    ASSERT_TRUE(schema.at("properties").is_object());
    static const std::set<std::string> types = {"string", "boolean", "integer", "number", "array", "object"};
    for (const auto& [name, property] : schema.at("properties").items()) {
        // `get<std::string>` throws on a list of types, so a property has to declare one single
        // type.
        EXPECT_TRUE(types.count(property.at("type").get<std::string>())) << name;
        if (property.contains("enum")) {
            for (const auto& v : property["enum"]) EXPECT_TRUE(v.is_string());
        }
        if (property["type"] == "array") {
            // The elements must be described as plain objects; an array of strings would fail
            // here.
            EXPECT_EQ(property.at("items"), (json{{"type", "object"}}));
        }
    }
    if (schema.contains("required")) {
        ASSERT_TRUE(schema["required"].is_array());
        // A required name that is missing from `properties` would demand an argument the schema
        // does not describe.
        for (const auto& r : schema["required"]) EXPECT_TRUE(schema["properties"].contains(r.get<std::string>()));
    }
}

// Members are built in the order they are declared, and `store_` takes its directory from `cli_`,
// so `cli_` has to stay above it.
class MCPServer : public ::testing::Test {
protected:
    void SetUp() override { app_.serve(cli_.storeDir(), token); }
    // Exit code 0 and an empty error output are demanded for broken input and failing tools as
    // well: such failures have to show in the answers. Each call is a new run of the command.
    std::vector<json> session(const std::string& input) {
        auto r = cli_.runOnStore({"mcp"}, input);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        return strictAnswers(r.out);
    }
    // Takes the directory, not `app_`, so the object stays usable and its recorded requests can
    // still be read after closing.
    void closeApplication() { FakeApplication::close(cli_.storeDir()); }

    // This response serves the paths for which a test sets no answer; the forwarding test relies
    // on it for its successes.
    FakeApplication app_{{200, R"({"ok":true})"}};
    CliRunner cli_;
    StoreFixture store_{cli_.storeDir()};
};

TEST_F(MCPServer, HandshakeMethodsAndUnknownMethods) {
    // Seven messages and one line holding just a carriage return go in, and six answers come out.
    // The notification has no `id` and gets none, and the blank line is skipped.
    const auto answers = session(
        request(
            1, "initialize",
            {{"protocolVersion", "2024-11-05"}, {"capabilities", json::object()}, {"clientInfo", {{"name", "t"}}}}) +
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
        "\n" +
        request("a", "ping") + request(nullptr, "ping") + request(4, "Ping") +
        R"({"jsonrpc":"2.0","id":5})"
        "\n" +
        request(6, "tools/call") + "\r\n");
    ASSERT_EQ(answers.size(), 6u);

    EXPECT_EQ(answers[0]["id"], 1);
    const auto& init = answers[0]["result"];
    EXPECT_EQ(init["protocolVersion"], "2024-11-05");
    EXPECT_EQ(init["capabilities"], (json{{"tools", json::object()}}));
    EXPECT_EQ(init["serverInfo"]["name"], "vornkavo");
    EXPECT_TRUE(init["serverInfo"]["version"].is_string());

    EXPECT_EQ(answers[1], (json{{"jsonrpc", "2.0"}, {"id", "a"}, {"result", json::object()}}));
    // An `id` that is present but null still gets an answer, with null echoed back.
    EXPECT_EQ(answers[2], (json{{"jsonrpc", "2.0"}, {"id", nullptr}, {"result", json::object()}}));
    // Method names are matched with their case, so "Ping" is unknown. The message with no method
    // at all gets the same code, with nothing after the colon.
    EXPECT_EQ(answers[3]["error"], (json{{"code", -32601}, {"message", "Method not found: Ping"}}));
    EXPECT_EQ(answers[4]["error"], (json{{"code", -32601}, {"message", "Method not found: "}}));
    // A `tools/call` without `params` is a failed tool result with an empty tool name, not a
    // JSON-RPC error.
    EXPECT_EQ(toolOutcome(answers[5]), std::make_pair(false, std::string("Unknown VornKavo MCP tool: ")));
}

TEST_F(MCPServer, ToolListHasFourteenValidToolsInOrder) {
    const auto answers = session(request(1, "tools/list"));
    ASSERT_EQ(answers.size(), 1u);
    const auto& tools = answers[0]["result"]["tools"];
    const std::vector<std::string> names = {"vornkavo_services",       "vornkavo_feed",    "vornkavo_select_service",
                                            "vornkavo_snapshot",       "vornkavo_extract", "vornkavo_click",
                                            "vornkavo_fill",           "vornkavo_press",   "vornkavo_scroll",
                                            "vornkavo_screenshot",     "vornkavo_batch",   "vornkavo_request_human",
                                            "vornkavo_sleep_inactive", "vornkavo_dnd"};
    // Must stop the test on a mismatch, because the loop below indexes `tools` by the positions in
    // `names`.
    ASSERT_EQ(tools.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(tools[i]["name"], names[i]);
        expectValidTool(tools[i]);
    }
    // Compared as a whole object, so a tool without arguments must leave out `required` instead of
    // sending an empty list. Index 12 is `vornkavo_sleep_inactive`.
    EXPECT_EQ(tools[0]["inputSchema"], (json{{"type", "object"}, {"properties", json::object()}}));
    EXPECT_EQ(tools[12]["inputSchema"], (json{{"type", "object"}, {"properties", json::object()}}));
    EXPECT_EQ(tools[8]["inputSchema"]["properties"]["direction"],
              (json{{"type", "string"}, {"enum", {"up", "down", "top", "bottom"}}}));
    EXPECT_EQ(tools[10]["inputSchema"]["required"], json({"steps"}));
    EXPECT_EQ(tools[13]["inputSchema"]["properties"]["minutes"]["description"],
              "Optional Focus Snooze duration in minutes (5\u2013720); auto-restores alerts when finished");
    // The indexes follow the order of `names`: 6 is `vornkavo_fill`, for example, which requires
    // its value and does not list a target as required.
    for (const auto& [index, required] : std::vector<std::pair<int, std::string>>{
             {2, "service"}, {5, "target"}, {6, "value"}, {7, "key"}, {8, "direction"}, {11, "reason"}})
        EXPECT_EQ(tools[index]["inputSchema"]["required"], json({required}));
}

TEST_F(MCPServer, ForwardingToolsPostTheirArgumentsUnchanged) {
    const std::vector<std::pair<std::string, std::string>> routes = {
        {"vornkavo_select_service", "/api/service/select"},
        {"vornkavo_snapshot", "/api/agent/snapshot"},
        {"vornkavo_extract", "/api/agent/extract"},
        {"vornkavo_click", "/api/agent/click"},
        {"vornkavo_fill", "/api/agent/fill"},
        {"vornkavo_press", "/api/agent/press"},
        {"vornkavo_scroll", "/api/agent/scroll"},
        {"vornkavo_screenshot", "/api/agent/screenshot"},
        {"vornkavo_batch", "/api/agent/batch"},
        {"vornkavo_request_human", "/api/agent/request-human"},
        {"vornkavo_sleep_inactive", "/api/service/sleep-inactive"}};
    std::string input;
    // The route's index is used both as the request id and as the argument `n`, so answer i and
    // recorded request i can each be tied to route i, and a swapped pair would show.
    for (std::size_t i = 0; i < routes.size(); ++i)
        input += call(static_cast<int>(i), routes[i].first,
                      {{"service", "Slack"}, {"n", i}, {"steps", {{{"action", "wait"}, {"ms", 5}}}}, {"odd", nullptr}});
    const auto answers = session(input);
    ASSERT_EQ(answers.size(), routes.size());

    const auto requests = app_.requests();
    ASSERT_EQ(requests.size(), routes.size());
    for (std::size_t i = 0; i < routes.size(); ++i) {
        EXPECT_EQ(answers[i]["id"], i);
        EXPECT_TRUE(toolOutcome(answers[i]).first);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].target, routes[i].second);
        EXPECT_EQ(requests[i].headers.at("authorization"), "Bearer " + token);
        // Compared as parsed JSON, so key order does not matter. The unknown key `odd` must arrive
        // too, with its null kept.
        EXPECT_EQ(
            json::parse(requests[i].body),
            (json{{"service", "Slack"}, {"n", i}, {"steps", {{{"action", "wait"}, {"ms", 5}}}}, {"odd", nullptr}}));
    }
}

TEST_F(MCPServer, AnswerTextsOfForwardedCalls) {
    // Which field becomes the text depends on the tool: snapshot gives `compactText` and extract
    // gives `text`, while scroll prints its whole answer although that has a `text` as well.
    app_.answer("/api/agent/snapshot", {200, R"({"ok":true,"compactText":"@e1 Send","diff":false})"});
    app_.answer("/api/agent/extract", {200, R"({"ok":true,"text":"Hello there"})"});
    app_.answer("/api/agent/scroll", {200, R"({"ok":true,"text":"moved","elements":[]})"});
    app_.answer("/api/service/select", {200, R"({"ok":true,"service":"Slack"})"});
    app_.answer("/api/agent/click", {403, R"({"ok":false,"error":"Send actions need a person","requiresHuman":true})"});
    // The body cannot be parsed, so there is no `error` to quote and the message falls back to the
    // HTTP status.
    app_.answer("/api/agent/press", {502, "not json"});
    app_.answer("/api/agent/batch",
                {400, R"({"ok":false,"error":"Step 1 (select): VornKavo is locked.","results":[{"ok":false}]})"});
    // Calls 4 and 6 leave out arguments that the tool list marks as required and still get the
    // application's answer, so the command itself does not enforce `required`.
    const auto answers =
        session(call(1, "vornkavo_snapshot") + call(2, "vornkavo_extract") +
                call(3, "vornkavo_scroll", {{"direction", "up"}}) + call(4, "vornkavo_select_service") +
                call(5, "vornkavo_click", {{"target", "@e1"}}) + call(6, "vornkavo_press") + call(7, "Vornkavo_click") +
                call(8, "vornkavo_batch", {{"steps", {{{"action", "select"}}}}}));
    ASSERT_EQ(answers.size(), 8u);
    EXPECT_EQ(toolOutcome(answers[0]), std::make_pair(true, std::string("@e1 Send")));
    EXPECT_EQ(toolOutcome(answers[1]), std::make_pair(true, std::string("Hello there")));
    // Printed with two-space indents, a space on both sides of the colon and sorted keys:
    // `elements` comes first although the application sent `ok` first.
    EXPECT_EQ(toolOutcome(answers[2]).second, "{\n  \"elements\" : [],\n  \"ok\" : true,\n  \"text\" : \"moved\"\n}");
    EXPECT_EQ(toolOutcome(answers[3]).second, "{\n  \"ok\" : true,\n  \"service\" : \"Slack\"\n}");
    // What the application answered is the whole message: it is open, and the advice to open it would mislead.
    EXPECT_EQ(toolOutcome(answers[4]),
              std::make_pair(false, std::string("VornKavo Control API error: Send actions need a person")));
    EXPECT_EQ(toolOutcome(answers[5]), std::make_pair(false, std::string("VornKavo Control API error: HTTP 502")));
    // Tool names are matched with their case, and the unknown name is quoted as it was sent.
    EXPECT_EQ(toolOutcome(answers[6]), std::make_pair(false, std::string("Unknown VornKavo MCP tool: Vornkavo_click")));
    // Just the `error` string is passed on; the `results` list next to it does not appear in the
    // text.
    EXPECT_EQ(toolOutcome(answers[7]),
              std::make_pair(false, std::string("VornKavo Control API error: Step 1 (select): VornKavo is locked.")));
}

TEST_F(MCPServer, ServicesComeLiveOrFromTheStoreWhenTheApplicationIsClosed) {
    app_.answer("/api/services", {200, R"({"appRunning":true,"services":[]})"});
    auto live = session(call(1, "vornkavo_services"));
    EXPECT_EQ(toolOutcome(live[0]),
              std::make_pair(true, std::string("{\n  \"appRunning\" : true,\n  \"services\" : []\n}")));
    EXPECT_EQ(app_.requests().back().method, "GET");

    // Saved with order 4 before order 1, so that the expected list, First and then Later, shows
    // sorting by order and not by position in the file.
    auto later = StoreFixture::service("Later", "slack", 4, false);
    auto first = StoreFixture::service("First", "whatsapp", 1, true);
    store_.services({later, first});
    closeApplication();
    auto closed = session(call(2, "vornkavo_services"));
    const auto [ok, text] = toolOutcome(closed[0]);
    EXPECT_TRUE(ok);
    // The fallback counts as a success; a client can tell it from a live answer by `appRunning`
    // being false and each `lifecycle` being `app_closed`.
    EXPECT_EQ(json::parse(text), (json{{"ok", true},
                                       {"appRunning", false},
                                       {"services",
                                        {{{"id", first.id.toString()},
                                          {"name", "First"},
                                          {"templateID", "whatsapp"},
                                          {"url", "https://whatsapp.example.com/"},
                                          {"keepAwake", true},
                                          {"lifecycle", "app_closed"}},
                                         {{"id", later.id.toString()},
                                          {"name", "Later"},
                                          {"templateID", "slack"},
                                          {"url", "https://slack.example.com/"},
                                          {"keepAwake", false},
                                          {"lifecycle", "app_closed"}}}}}));
}

TEST_F(MCPServer, FeedToolReadsTheStoreWithFiltersAndLimits) {
    std::vector<KavoNotificationItem> items = {StoreFixture::item("WhatsApp", "Ayşe", "Selam", false),
                                               StoreFixture::item("Slack", "CI", "green", true),
                                               StoreFixture::item("WHATSAPP Business", "Order", "shipped", true)};
    // Brings the feed to 123 items, 121 of them unread, which is more than the highest limit the
    // tool grants.
    for (int i = 0; i < 120; ++i) items.push_back(StoreFixture::item("Teams", "t", "b", false));
    store_.feed(items);

    const auto answers =
        session(call(1, "vornkavo_feed", {{"service", " whats "}, {"limit", 5}}) +
                call(2, "vornkavo_feed", {{"unreadOnly", true}, {"limit", 2}}) +
                call(3, "vornkavo_feed", {{"limit", 0}}) + call(4, "vornkavo_feed", {{"limit", 1000}}) +
                call(5, "vornkavo_feed", {{"limit", "5"}}) + call(6, "vornkavo_feed"));
    ASSERT_EQ(answers.size(), 6u);
    // Takes the position in `answers`, which is one less than the request id: `feed(0)` is call 1.
    auto feed = [&](std::size_t i) { return json::parse(toolOutcome(answers[i]).second); };

    // The filter " whats " is trimmed and matched inside the name without regard to case, so it
    // finds both "WhatsApp" and "WHATSAPP Business".
    EXPECT_EQ(feed(0), (json{{"ok", true},
                             {"count", 2},
                             {"items",
                              {{{"service", "WhatsApp"},
                                {"title", "Ayşe"},
                                {"body", "Selam"},
                                {"isRead", false},
                                {"timestamp", "2026-03-01T09:30:00Z"}},
                               {{"service", "WHATSAPP Business"},
                                {"title", "Order"},
                                {"body", "shipped"},
                                {"isRead", true},
                                {"timestamp", "2026-03-01T09:30:00Z"}}}}}));
    // The second and third stored items are read, so the second unread one is the first Teams
    // item.
    EXPECT_EQ(feed(1)["items"][1]["service"], "Teams");
    // Limits are clamped to 1 through 100: 0 becomes 1 and 1000 becomes 100. A limit given as a
    // string counts as absent, and both cases use 25.
    EXPECT_EQ(feed(2)["count"], 1);
    EXPECT_EQ(feed(3)["count"], 100);
    EXPECT_EQ(feed(4)["count"], 25);
    EXPECT_EQ(feed(5)["count"], 25);
    // The feed comes from the store even while the application is running.
    EXPECT_TRUE(app_.requests().empty());
}

TEST_F(MCPServer, DndToolWritesTheStoreThenForwards) {
    app_.answer("/api/dnd", {200, R"({"ok":true,"doNotDisturb":true})"});
    struct Case {
        json arguments;
        bool before;
        bool after;
    } cases[] = {
        {{{"minutes", 30}, {"enabled", false}}, false, true},
        {{{"minutes", 0}, {"enabled", false}}, true, false},
        {{{"enabled", true}}, false, true},
        {json::object(), true, true},
        {json::object(), false, false},
    };
    for (const auto& c : cases) {
        // Loads and changes the stored settings, so each case starts from its own `before` value.
        auto settings = store_.loadSettings();
        settings.doNotDisturb = c.before;
        store_.settings(settings);
        const auto answers = session(call(1, "vornkavo_dnd", c.arguments));
        EXPECT_TRUE(toolOutcome(answers.at(0)).first);
        EXPECT_EQ(store_.loadSettings().doNotDisturb, c.after) << c.arguments.dump();
        // The arguments are forwarded as given, even an empty object that changed nothing in the
        // store.
        EXPECT_EQ(json::parse(app_.requests().back().body), c.arguments);
    }

    closeApplication();
    // The store is written before forwarding, so the call reports a failure and the setting has
    // changed all the same. The last case above left it off, so the final check proves this write.
    const auto answers = session(call(2, "vornkavo_dnd", {{"enabled", true}}));
    const auto [ok, text] = toolOutcome(answers.at(0));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.starts_with("VornKavo Control API error: ")) << text;
    EXPECT_TRUE(text.ends_with(hint)) << text;
    // The reason and the hint are joined into one text; this catches a doubled full stop where
    // they meet.
    EXPECT_EQ(text.find(".."), std::string::npos) << text;
    EXPECT_TRUE(store_.loadSettings().doNotDisturb);
}

// The tools that read the store fail on a file they cannot read, name it, and leave it as it is; the wish for
// do-not-disturb is not forwarded either.
TEST_F(MCPServer, StoreToolsFailOnAFileTheyCannotReadAndLeaveIt) {
    app_.answer("/api/dnd", {200, R"({"ok":true,"doNotDisturb":true})"});
    const struct {
        const char* file;
        std::string call;
    } cases[] = {
        {"services.json", call(1, "vornkavo_services")},
        {"notification-feed.json", call(2, "vornkavo_feed")},
        {"settings.json", call(3, "vornkavo_dnd", {{"enabled", true}})},
    };
    closeApplication();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = cli_.storeDir() / c.file;
        // Valid JSON cut off in the middle of a string. Files broken by earlier cases stay broken,
        // so the error has to name the file of the current case.
        ASSERT_TRUE(writeFileAtomically(file, "[{\"cut"));
        // Taken after the broken file is written, so the comparison also covers that file's own
        // content.
        const auto before = store_.snapshot();
        const auto [ok, text] = toolOutcome(session(c.call).at(0));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(text.starts_with("Cannot read " + file.string() + " (")) << text;
        EXPECT_EQ(store_.snapshot(), before);
    }
    EXPECT_TRUE(app_.requests().empty());
}

TEST_F(MCPServer, BadInputNeverCrashesNorTouchesTheStore) {
    store_.services({StoreFixture::service("Keep", "slack", 0)});
    store_.feed({StoreFixture::item("Slack", "t", "b", false)});
    closeApplication();
    const auto before = store_.snapshot();

    std::string input;
    // None of these lines gets an answer, not even the array that wraps a valid ping: batches are
    // not served.
    input += "\n   \n[1,2]\n[{\"id\":1,\"method\":\"ping\"}]\n{broken\n42\n\"text\"\nnull\n";
    input += "{\"id\":2,\"method\":\"ping\",\"x\":\"\xff\xfe\"}\n";                                     // invalid UTF-8
    // With 9 MiB of padding the line is dropped, although it is well-formed JSON with an id.
    input += "{\"id\":3,\"method\":\"ping\",\"pad\":\"" + std::string(9 * 1024 * 1024, 'a') + "\"}\n";  // huge
    input += std::string(200000, '[') + std::string(200000, ']') + "\n";                                // deep
    // The message is valid JSON, but its id is nested 300 levels deep, so it goes unanswered. The
    // shallow object used as an id further down is echoed.
    input += "{\"id\":" + std::string(300, '[') + std::string(300, ']') + ",\"method\":\"ping\"}\n";
    input += request(10, "resources/list");
    input += request(11, "tools/call", {{"name", 5}, {"arguments", "x"}});
    input += request(12, "tools/call", json::array({1, 2}));
    input += call(13, "vornkavo_nope");
    input += call(14, "vornkavo_feed", {{"limit", "5"}, {"unreadOnly", "yes"}, {"service", 7}});
    // Values of the wrong type must not change the setting: neither the string "30" nor 2.5
    // minutes may reach the store. Both calls fail because the application is closed.
    input += call(15, "vornkavo_dnd", {{"minutes", "30"}, {"enabled", "no"}});
    input += call(16, "vornkavo_dnd", {{"minutes", 2.5}});
    input += call(17, "vornkavo_services", {{"unexpected", {1, 2, 3}}});
    input += request(json{{"weird", "id"}}, "ping");
    input += request(18, "ping");
    input += "{\"id\":19,\"method\":\"ping\"}";  // last line without a line feed

    const auto answers = session(input);
    std::vector<json> ids;
    for (const auto& a : answers) ids.push_back(a["id"]);
    // The ids show that answers keep the order of the input and that reading goes on after each
    // rejected line; id 19 shows that a last line without a line feed is still served.
    EXPECT_EQ(ids, (std::vector<json>{10, 11, 12, 13, 14, 15, 16, 17, {{"weird", "id"}}, 18, 19}));
    ASSERT_EQ(answers.size(), 11u);
    EXPECT_EQ(answers[0]["error"]["code"], -32601);
    // A tool name that is not a string, or `params` that is an array, reads as an empty name.
    EXPECT_EQ(toolOutcome(answers[1]).second, "Unknown VornKavo MCP tool: ");
    EXPECT_EQ(toolOutcome(answers[2]).second, "Unknown VornKavo MCP tool: ");
    // The wrongly typed filters are ignored: a service of 7 does not hide the one stored item.
    EXPECT_EQ(json::parse(toolOutcome(answers[4]).second)["count"], 1);
    EXPECT_FALSE(toolOutcome(answers[5]).first);
    EXPECT_FALSE(toolOutcome(answers[6]).first);
    EXPECT_TRUE(toolOutcome(answers[7]).first);

    EXPECT_EQ(store_.snapshot(), before);
}

}  // namespace
