// The workspace's Control API on real loopback sockets, behind the workspace's own agent driver: it
// listens from the start as the settings say and follows every writer of them, another program's
// change read back from disk included.
#include "WorkspaceFixture.hpp"

#include "app/ControlAPI/KavoControlAPIServer.hpp"
#include "app_core/LoopbackExchange.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/RecordingHttpServer.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::test::workspace {
namespace {

// The real server, with each start and stop the workspace asks of it written down.
class RecordedServer final : public KavoControlAPIServerControl {
public:
    RecordedServer(std::unique_ptr<KavoControlAPIServer> server, std::vector<std::string>& events)
        : server_(std::move(server)), events_(events) {}
    void start(int port) override {
        events_.push_back("start " + std::to_string(port));
        server_->start(port);
    }
    void stop() override {
        events_.push_back("stop");
        server_->stop();
    }
    bool isRunning() const override { return server_->isRunning(); }
    int boundPort() const override { return server_->boundPort(); }

private:
    std::unique_ptr<KavoControlAPIServer> server_;
    std::vector<std::string>& events_;
};

class AbsentAgentBrowser final : public KavoAgentBrowserHealth {
public:
    void checkHealth(std::function<void(Answer)> completion) override { completion(false); }
};

class KavoWorkspaceControlAPITest : public WorkspaceFixture {
protected:
    // The workspace on A, B and C and `settings`, its server a real one.
    void makeListening(const KavoSettings& settings) {
        saveServices({a, b, c});
        saveSettings(settings);
        lentPool = std::make_unique<FakeWebViewPool>();
        auto d = dependencies();
        d.makeControlAPIServer = [this](KavoControlAPIWorkspace workspace, KavoAgentActions& driver) {
            ++serversMade;
            return std::make_unique<RecordedServer>(
                std::make_unique<KavoControlAPIServer>(std::move(workspace), driver, agentBrowser, clock, logger),
                serverEvents);
        };
        vm = std::make_unique<KavoWorkspaceViewModel>(std::move(d));
    }
    // Another program changes the settings on disk and says so; the workspace reads them one turn later.
    void changedOnDisk(const std::function<void(KavoSettings&)>& edit) {
        KavoSettings theirs = vm->settingsEditing().state.settings.get();
        edit(theirs);
        saveSettings(theirs);
        dataChanged->fire();
        scheduler.runPending();
    }
    // The names GET /api/services lists on `port`, or nothing when no answer came.
    std::optional<std::vector<std::string>> servicesOn(int port) {
        const auto token = readWholeFile(store->baseDirectory() / "token");
        if (!token) return std::nullopt;
        const std::string head = "GET /api/services HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                                 token->substr(0, token->size() - 1) + "\r\nContent-Length: 0\r\n\r\n";
        auto exchange = startExchange({.port = port, .pieces = {head}});
        const auto answer = awaitExchange(exchange);
        if (statusOf(answer) != 200) return std::nullopt;
        const auto listed = nlohmann::json::parse(bodyOf(answer));
        std::vector<std::string> names;
        for (const auto& service : listed.at("services")) names.push_back(service.at("name"));
        return names;
    }

    AbsentAgentBrowser agentBrowser;
    const int firstPort = RecordingHttpServer::unusedPort();
    const int secondPort = [this] {
        int port = RecordingHttpServer::unusedPort();
        while (port == firstPort) port = RecordingHttpServer::unusedPort();
        return port;
    }();
    const std::vector<std::string> abc{"A", "B", "C"};
};

TEST_F(KavoWorkspaceControlAPITest, ListensOnceFromTheStartAndFollowsEveryWriterOfItsSwitchAndPort) {
    KavoSettings settings;
    settings.aiAgentControlAPIPort = firstPort;
    makeListening(settings);
    EXPECT_EQ(serversMade, 0);  // nothing listens before the start
    vm->startRuntimeIfNeeded();
    vm->startRuntimeIfNeeded();
    EXPECT_EQ(serverEvents, std::vector<std::string>{"start " + std::to_string(firstPort)});
    EXPECT_EQ(servicesOn(firstPort), abc);

    // A new port while it listens moves it there.
    changedOnDisk([this](KavoSettings& s) { s.aiAgentControlAPIPort = secondPort; });
    EXPECT_EQ(servicesOn(secondPort), abc);
    EXPECT_FALSE(servicesOn(firstPort));

    // The writes of the other rules and an import leave it listening where it is.
    const auto events = serverEvents;
    const auto backup = directory / "backup.json";
    vm->serviceListBackup().presentExportPanel();
    filePanels->answer(backup);
    vm->serviceListBackup().presentImportPanel();
    filePanels->answer(backup);
    vm->serviceListing().choosing.selectService(b.id, false);
    vm->windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().lastSelectedServiceID, b.id);
    EXPECT_EQ(serverEvents, events);
    EXPECT_EQ(servicesOn(secondPort), (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));

    // Switched off and on again on disk.
    changedOnDisk([](KavoSettings& s) { s.aiAgentControlAPIEnabled = false; });
    EXPECT_FALSE(servicesOn(secondPort));
    changedOnDisk([](KavoSettings& s) { s.aiAgentControlAPIEnabled = true; });
    EXPECT_TRUE(servicesOn(secondPort));

    // From shut-down on, nothing listens, whatever the settings say.
    vm->prepareForTermination();
    EXPECT_FALSE(servicesOn(secondPort));
    vm->settingsCommands().updateSettings([this](KavoSettings& s) { s.aiAgentControlAPIPort = firstPort; });
    EXPECT_FALSE(servicesOn(firstPort));
    const auto port = [](int p) { return "start " + std::to_string(p); };
    EXPECT_EQ(serverEvents,
              (std::vector<std::string>{port(firstPort), port(secondPort), "stop", port(secondPort), "stop"}));
    EXPECT_EQ(serversMade, 1);
}

TEST_F(KavoWorkspaceControlAPITest, APortAnotherProgramHoldsLeavesItOffUntilThePortChanges) {
    RecordingHttpServer other([](const RecordingHttpServer::Request&) { return RecordingHttpServer::Response{}; });
    KavoSettings settings;
    settings.aiAgentControlAPIPort = other.port();
    makeListening(settings);
    vm->startRuntimeIfNeeded();
    const auto& server = vm->settingsEditing().actions.controlAPIServer();
    EXPECT_FALSE(server.isRunning());
    ASSERT_FALSE(logger.recentEntries(1).empty());
    EXPECT_EQ(logger.recentEntries(1)[0].message.rfind("Control API failed to bind 127.0.0.1:", 0), 0u);

    changedOnDisk([this](KavoSettings& s) { s.aiAgentControlAPIPort = firstPort; });
    EXPECT_TRUE(server.isRunning());
    EXPECT_EQ(servicesOn(firstPort), abc);
}

}  // namespace
}  // namespace vorn::test::workspace
