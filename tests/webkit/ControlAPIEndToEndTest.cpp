// The command-line program against the real Control API server, agent driver and page agent
// programs, acting on a real web view that shows a fixture chat.
#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app/Agent/KavoPageAgentScriptSource.hpp"
#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"
#include "app/App/KavoDockBadgeRenderer.hpp"
#include "app/ControlAPI/KavoControlAPIServer.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "support/unit/TestPaths.hpp"
#include "webkit/PoolFixture.hpp"

#include <gio/gio.h>

#include <regex>

namespace vorn::test {
namespace {

using nlohmann::json;

// What one run of the program left behind. The status stays -1 when the program did not start or
// did not exit normally.
struct CLIRun {
    bool finished = false;
    int status = -1;
    std::string out;
};

class ControlAPIEndToEnd : public PoolFixture {
protected:
    // The order matters: the page is up before the workspace is built on its pool, and the server
    // must be running before its port can be written where the program looks for it.
    void SetUp() override {
        chat = service("/control-api-chat.html");
        chat.name = "Chat";
        delegate.services[chat.id] = chat;
        wake(chat);
        // A fatal assertion inside a helper only leaves that helper, so SetUp has to check for it
        // and stop by itself.
        if (HasFatalFailure()) return;
        makeWorkspace();
        if (HasFatalFailure()) return;
        // Port 0 lets the system pick a free port, so test runs do not collide. The number
        // actually chosen comes from boundPort.
        server->start(0);
        ASSERT_TRUE(server->isRunning());
        // The command-line program takes the port from the settings and the token from its file.
        KavoSettings settings = workspace->settingsEditing().state.settings.get();
        // The settings are a copy of the workspace's own with only the port changed. A second
        // store object on the same directory writes them, because the program reads its settings
        // from there.
        settings.aiAgentControlAPIPort = server->boundPort();
        KavoPersistenceStore written(store());
        written.saveSettings(settings);
        ASSERT_TRUE(written.flush());
    }

    // The workspace on the chat service, shown and selected, with the driver and the server on its parts. It
    // takes the pool's reports from the page already up.
    void makeWorkspace() {
        // The service and the settings are flushed to disk before the workspace is built on this
        // store.
        auto saved = std::make_shared<KavoPersistenceStore>(store(), clock, logger);
        saved->saveServices({chat});
        KavoSettings settings;
        settings.aiPermissionMode = KavoAIPermissionMode::interactiveApproved;
        saved->saveSettings(settings);
        ASSERT_TRUE(saved->flush());
        KavoWorkspaceDependencies dependencies;
        dependencies.store = saved;
        dependencies.webPool = pool.get();
        dependencies.dockBadgeRenderer = std::make_unique<KavoDockBadgeRenderer>(nullptr);
        dependencies.clock = &clock;
        dependencies.scheduler = &scheduler;
        dependencies.logger = &logger;
        // The dependencies are moved away here, but the local pointer still shares the store, so
        // it can be flushed again below.
        workspace = std::make_unique<KavoWorkspaceViewModel>(std::move(dependencies));
        workspace->serviceListing().choosing.selectService(chat.id, false);
        // Written now, so that nothing the workspace keeps overwrites the port written after it.
        ASSERT_TRUE(saved->flush());
        // The driver works on the workspace's agent part, and the server is given that driver, so
        // they are made in this order.
        driver = std::make_unique<KavoAgentActionDriver>(workspace->agentWorkspace(), scripts, scheduler);
        server =
            std::make_unique<KavoControlAPIServer>(workspace->controlAPIWorkspace(), *driver, browser, clock, logger);
    }

    std::filesystem::path store() const { return root / "store"; }

    // Runs the vornkavo program with the store directory, serving its requests meanwhile.
    CLIRun runCLI(std::vector<std::string> args, const std::string& input = "") {
        // These strings own the text that cargv points into, so argv must not change once the
        // pointers are taken. The null pointer at the end of cargv marks the end of the arguments.
        std::vector<std::string> argv = {builtProgram("vornkavo"), "--store-dir", store().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<const char*> cargv;
        for (const auto& a : argv) cargv.push_back(a.c_str());
        cargv.push_back(nullptr);
        GError* error = nullptr;
        // Only standard input and output are piped. Standard error is inherited, so the program's
        // complaints show up in the test's own output.
        GSubprocess* process = g_subprocess_newv(
            cargv.data(), GSubprocessFlags(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE), &error);
        CLIRun run;
        if (!process) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
            return run;
        }
        // The exchange has to be asynchronous: the server answers from the main context of this
        // same thread, so a blocking wait would leave the program waiting for a reply that could
        // not come.
        g_subprocess_communicate_utf8_async(
            process, input.c_str(), nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* r = static_cast<CLIRun*>(data);
                char* out = nullptr;
                if (g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, &out, nullptr, nullptr)) {
                    r->out = out ? out : "";
                    g_free(out);
                }
                // An exit status exists only for a normal exit, so a program ended by a signal is
                // reported as -1.
                r->status = g_subprocess_get_if_exited(G_SUBPROCESS(source))
                                ? g_subprocess_get_exit_status(G_SUBPROCESS(source))
                                : -1;
                // Set even when reading the output failed, so that the wait below ends in either
                // case.
                r->finished = true;
            },
            &run);
        EXPECT_TRUE(iterateMainContextUntil([&] { return run.finished; }, std::chrono::seconds(90)));
        g_object_unref(process);
        return run;
    }

    // Calls MCP tools in one session; gives each call's result object, in order.
    std::vector<json> callTools(const std::vector<std::pair<std::string, json>>& calls) {
        // One JSON message per line. The handshake takes id 0 and the calls count from 1, so the
        // answers cannot be confused.
        std::string input =
            R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})"
            "\n";
        for (size_t i = 0; i < calls.size(); ++i)
            input += json{{"jsonrpc", "2.0"},
                          {"id", i + 1},
                          {"method", "tools/call"},
                          {"params", {{"name", calls[i].first}, {"arguments", calls[i].second}}}}
                         .dump() +
                     "\n";
        const auto run = runCLI({"mcp"}, input);
        // Each slot starts as null and stays null if its call gets no result.
        std::vector<json> results(calls.size());
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            // Parsing without exceptions turns a malformed line into a value that is not an
            // object, so it is skipped like a message without a result.
            const auto message = json::parse(line, nullptr, false);
            if (!message.is_object() || !message.contains("result") || !message["id"].is_number_integer()) continue;
            const auto id = message["id"].get<size_t>();
            // The id puts the answers in call order whatever order they arrive in: id 3 fills
            // results[2], and the handshake's id 0 is dropped.
            if (id >= 1 && id <= calls.size()) results[id - 1] = message["result"];
        }
        return results;
    }

    // Gives the text of the first content block, or an empty string when the result has no
    // content.
    static std::string textOf(const json& result) {
        return result.contains("content") ? result["content"][0].value("text", "") : "";
    }
    // Reads the page itself, so a test can compare what a tool claims with what really happened.
    std::string pageValue(const std::string& expression) { return evaluate(chat.id, expression); }

    KavoServiceInstance chat;
    KavoPageAgentScriptSource scripts;
    KavoSprandelHealthProbe browser;
    // Members are destroyed in reverse order, so the server goes before the driver it was given,
    // and the driver before the workspace both were built on.
    std::unique_ptr<KavoWorkspaceViewModel> workspace;
    std::unique_ptr<KavoAgentActionDriver> driver;
    std::unique_ptr<KavoControlAPIServer> server;
};

TEST_F(ControlAPIEndToEnd, ObservesThePageThroughTheCommandLine) {
    const auto snapshot = runCLI({"snapshot"});
    EXPECT_EQ(snapshot.status, 0);
    EXPECT_NE(snapshot.out.find("Open chat"), std::string::npos) << snapshot.out;
    EXPECT_TRUE(std::regex_search(snapshot.out, std::regex("@e[0-9]+"))) << snapshot.out;

    const auto extract = runCLI({"--json", "extract", "--service", "chat"});
    EXPECT_EQ(extract.status, 0);
    EXPECT_NE(extract.out.find("Alice: message number 30"), std::string::npos) << extract.out;

    const auto shot = runCLI({"--json", "screenshot"});
    EXPECT_EQ(shot.status, 0) << shot.out;
    // Parsed without exceptions, so output that is not JSON fails the assertion below and gets
    // printed.
    const auto answer = json::parse(shot.out, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << shot.out;
    EXPECT_TRUE(std::filesystem::exists(answer.value("path", ""))) << shot.out;
    EXPECT_EQ(std::filesystem::path(answer.value("path", "")).parent_path(), store() / "captures");
}

TEST_F(ControlAPIEndToEnd, ActsOnThePageThroughMCPToolsAndRefusesToSend) {
    // Each callTools runs a new process, so the reference found here must still be valid in a
    // later session. It cannot depend on the memory of the program that printed it.
    const auto snapshot = callTools({{"vornkavo_snapshot", json::object()}});
    std::smatch match;
    const auto compact = textOf(snapshot[0]);
    // The pattern does not cross a line break, so the captured reference belongs to the same line
    // as the label.
    ASSERT_TRUE(std::regex_search(compact, match, std::regex("(@e[0-9]+)[^\\n]*Open chat"))) << compact;
    const std::string openRef = match[1];

    // The calls act on one page in this order, so later ones meet the state that earlier ones
    // left, such as the filled composer.
    const auto results = callTools({
        {"vornkavo_click", {{"target", openRef}}},
        {"vornkavo_fill", {{"target", "#composer"}, {"value", "On my way"}}},
        {"vornkavo_press", {{"key", "Tab"}}},
        {"vornkavo_press", {{"key", "Enter"}}},
        {"vornkavo_click", {{"target", "text=Send"}}},
        {"vornkavo_scroll", {{"direction", "bottom"}}},
        {"vornkavo_batch",
         {{"steps",
           json::array({{{"action", "click"}, {"target", "text=Open chat"}}, {{"action", "wait"}, {"ms", 50}}})}}},
        {"vornkavo_request_human", {{"reason", "Please confirm the reply"}}},
    });
    ASSERT_EQ(results.size(), 8u);
    // The fallback is the opposite of what is expected, so a result that lacks the isError field
    // fails the check instead of passing unnoticed.
    EXPECT_EQ(results[0].value("isError", true), false) << results[0];
    EXPECT_EQ(results[1].value("isError", true), false) << results[1];
    EXPECT_EQ(results[2].value("isError", true), false) << results[2];
    // Enter in the focused composer would send: refused like a click on Send.
    EXPECT_EQ(results[3].value("isError", false), true) << results[3];
    EXPECT_NE(textOf(results[3]).find("Safety Gate"), std::string::npos) << results[3];
    EXPECT_EQ(results[4].value("isError", false), true) << results[4];
    // The button says "Send" as its name and as its text: the gate names it once.
    EXPECT_NE(textOf(results[4]).find("payments ('Send') require your direct click in Chat."), std::string::npos)
        << results[4];
    EXPECT_EQ(results[5].value("isError", true), false) << results[5];
    EXPECT_NE(textOf(results[5]).find("progressPercent"), std::string::npos) << results[5];
    EXPECT_EQ(results[6].value("isError", true), false) << results[6];
    EXPECT_EQ(results[7].value("isError", true), false) << results[7];

    // The page's own state confirms the answers: the chat was opened and the text filled in, yet
    // neither Enter nor the click on Send got through.
    EXPECT_EQ(pageValue("document.body.dataset.opened || ''"), "yes");
    EXPECT_EQ(pageValue("document.getElementById('composer').value"), "On my way");
    EXPECT_EQ(pageValue("document.body.dataset.sent || 'not sent'"), "not sent");
    const auto& banner = workspace->servicePaneActions().banners.humanAttentionBanner.get();
    ASSERT_TRUE(banner);
    // The request carried only a reason, so the service name and the agent name were filled in on
    // the way to the banner.
    EXPECT_EQ(banner->serviceName + "|" + banner->reason + "|" + banner->sourceAgent,
              "Chat|Please confirm the reply|External AI Agent");
}

// Nothing is filled or focused in the composer first, so the same Enter key that is refused in the
// test above is allowed here.
TEST_F(ControlAPIEndToEnd, ClicksByVisibleTextAndPressesEnterOutsideAComposer) {
    const auto results = callTools({
        {"vornkavo_click", {{"target", "text=Open chat"}}},
        {"vornkavo_press", {{"key", "Enter"}}},
    });
    EXPECT_EQ(results[0].value("isError", true), false) << results[0];
    EXPECT_EQ(results[1].value("isError", true), false) << results[1];
    EXPECT_EQ(pageValue("document.body.dataset.opened || ''"), "yes");
}

}  // namespace
}  // namespace vorn::test
