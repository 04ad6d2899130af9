// The real program asked to end by the signals of a session's end and of a terminal: it quits as
// its own Quit does, losing nothing.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoWindowSizeMemory.hpp"
#include "app/Layout/KavoWindowSizing.hpp"
#include "core/Services/KavoControlAPIContract.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/RawLoopbackClient.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"
#include "support/webkit/AttachmentServer.hpp"
#include "support/webkit/FixtureServer.hpp"

namespace vorn::test {
namespace {

std::uint16_t freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The processes whose parent is `parent` (the engine's web and network processes).
std::vector<int> childrenOf(int parent) {
    std::vector<int> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto afterName = line.rfind(')');
        if (afterName == std::string::npos) continue;
        int ppid = 0;
        char state = 0;
        std::istringstream(line.substr(afterName + 2)) >> state >> ppid;
        if (ppid == parent) children.push_back(std::stoi(name));
    }
    return children;
}

bool holdsFiles(const std::filesystem::path& folder) {
    return std::filesystem::exists(folder) && !std::filesystem::is_empty(folder);
}

// The signals a process ignores ("SigIgn") or catches ("SigCgt"), as /proc gives them.
sigset_t signalsOf(int pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    sigset_t signals;
    sigemptyset(&signals);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        const auto mask = std::stoull(line.substr(field.size() + 1), nullptr, 16);
        for (int signal = 1; signal <= 64; ++signal)
            if (mask & (1ULL << (signal - 1))) sigaddset(&signals, signal);
    }
    return signals;
}

// In the child, before the program starts: as nohup does for SIGHUP.
void ignoreHangUp(gpointer) { ::signal(SIGHUP, SIG_IGN); }

// The real program on a private home, bus and store, with one service whose page raises a
// notification and starts a download that never ends; started with SIGHUP ignored where asked.
class RunningProgram {
public:
    explicit RunningProgram(bool hangUpIgnored = false) {
        page.addPage("/inbox",
                     "<html><head><title>Inbox</title></head><body>inbox<script>"
                     "new Notification('Quarterly report', {body: 'The figures are in'});"
                     "setTimeout(() => { location.href = '" +
                         files.url("/held") + "'; }, 0);</script></body></html>");
        KavoPersistenceStore store(storeDirectory);
        store.saveServices({KavoServiceInstance::fromTemplate(*KavoServiceCatalog::templateFor("custom"),
                                                              "Fixture Mail", page.url("/inbox"), true, 0)});
        KavoSettings settings;
        settings.aiAgentControlAPIPort = controlPort;
        settings.globalHotkeyEnabled = false;
        store.saveSettings(settings);
        EXPECT_TRUE(store.flush());
        token = KavoControlAPIContract::loadOrCreateToken(storeDirectory).value_or("");

        GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
        for (const auto& [name, folder] : {std::pair{"HOME", home.path()},
                                           {"XDG_DATA_HOME", home.path() / "data"},
                                           {"XDG_CONFIG_HOME", home.path() / "config"},
                                           {"XDG_CACHE_HOME", home.path() / "cache"}})
            g_subprocess_launcher_setenv(launcher, name, folder.c_str(), TRUE);
        if (hangUpIgnored) g_subprocess_launcher_set_child_setup(launcher, ignoreHangUp, nullptr, nullptr);
        GError* error = nullptr;
        program = g_subprocess_launcher_spawn(launcher, &error, builtProgram("vornkavo-app").c_str(), nullptr);
        g_object_unref(launcher);
        if (!program) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
            return;
        }
        pid = std::stoi(g_subprocess_get_identifier(program));
        g_subprocess_wait_async(
            program, nullptr, [](GObject*, GAsyncResult*, gpointer ended) { *static_cast<bool*>(ended) = true; },
            &ended);
    }

    ~RunningProgram() {
        if (!program) return;
        if (!ended) g_subprocess_force_exit(program);
        iterateMainContextUntil([this] { return ended; });
        g_object_unref(program);
    }

    // The feed as the Control API gives it, empty while the API is not up yet.
    std::string feed() {
        RawLoopbackClient client(controlPort);
        if (!client.connected()) return {};
        client.send("GET /api/feed HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                    "\r\nConnection: close\r\n\r\n");
        return client.readAll();
    }

    // The window's size as the program keeps it for the next start.
    std::optional<std::pair<int, int>> savedWindowSize() const {
        std::ifstream file(home.path() / "config" / "Quillmere" / "VornKavo.json");
        const auto values = nlohmann::json::parse(file, nullptr, false);
        if (values.is_discarded() || !values.contains(KavoWindowSizeMemory::defaultsKey())) return std::nullopt;
        const auto& size = values[KavoWindowSizeMemory::defaultsKey()];
        return std::pair(size.value("width", 0), size.value("height", 0));
    }

    TemporaryDirectory home;
    PrivateSessionBus bus;
    FixtureServer page;
    AttachmentServer files;
    std::filesystem::path storeDirectory = home.path() / "data" / "Quillmere" / "VornKavo";
    std::filesystem::path downloads = home.path() / "Downloads";
    std::uint16_t controlPort = freeLoopbackPort();
    std::string token;
    GSubprocess* program = nullptr;
    int pid = 0;
    bool ended = false;
};

class VornKavoProcessQuit : public testing::TestWithParam<int> {};

// A notification the feed has taken but not yet written (the feed's file is written seconds
// after a change) and a download that never ends are there when the signal comes: the program
// ends by itself, the feed is on disk, no partial file is left in Downloads, and the engine's
// processes are gone.
TEST_P(VornKavoProcessQuit, TheSignalQuitsAsTheQuitCommandDoesAndLosesNothing) {
    RunningProgram run;
    ASSERT_TRUE(run.bus.ok());
    ASSERT_TRUE(run.program);
    ASSERT_TRUE(iterateMainContextUntil([&] { return run.files.heldCount() == 1 && holdsFiles(run.downloads); },
                                        std::chrono::seconds(90)))
        << "the download did not start";
    ASSERT_TRUE(iterateMainContextUntil([&] { return run.feed().find("Quarterly report") != std::string::npos; },
                                        std::chrono::seconds(60)))
        << "the notification did not reach the feed";
    const auto engineProcesses = childrenOf(run.pid);
    EXPECT_FALSE(engineProcesses.empty());
    // A first start: the window's size is the preferred one, not yet written.
    EXPECT_FALSE(run.savedWindowSize());

    ::kill(run.pid, GetParam());
    ASSERT_TRUE(iterateMainContextUntil([&] { return run.ended; }, std::chrono::seconds(60)));
    EXPECT_TRUE(g_subprocess_get_if_exited(run.program)) << "ended by the signal, not by quitting";
    EXPECT_EQ(g_subprocess_get_exit_status(run.program), 0);

    const auto feed = KavoPersistenceStore(run.storeDirectory).loadNotificationFeed();
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed.front().title, "Quarterly report");
    EXPECT_FALSE(holdsFiles(run.downloads)) << "the partial download is left behind";
    const auto size = run.savedWindowSize();
    ASSERT_TRUE(size) << "the window's size is not written";
    EXPECT_GE(size->first, KavoWindowSizing::minimumSize.width);
    EXPECT_GE(size->second, KavoWindowSizing::minimumSize.height);
    EXPECT_TRUE(iterateMainContextUntil([&] {
        return std::all_of(engineProcesses.begin(), engineProcesses.end(), [](int pid) { return processEnded(pid); });
    }));
}

// Under nohup SIGHUP stays ignored, and the other signals still take the quit path.
TEST(VornKavoProcessQuitUnderNohup, AHangUpIgnoredAtStartStaysIgnored) {
    RunningProgram run(true);
    ASSERT_TRUE(run.bus.ok());
    ASSERT_TRUE(run.program);
    // The Control API starts after the signals are taken.
    const auto answers = [&] { return run.feed().rfind("HTTP/1.1 ", 0) == 0; };
    ASSERT_TRUE(iterateMainContextUntil(answers, std::chrono::seconds(90))) << "the program did not start";
    const auto caught = signalsOf(run.pid, "SigCgt");
    EXPECT_TRUE(sigismember(&caught, SIGTERM));
    EXPECT_TRUE(sigismember(&caught, SIGINT));
    EXPECT_FALSE(sigismember(&caught, SIGHUP));
    const auto ignored = signalsOf(run.pid, "SigIgn");
    EXPECT_TRUE(sigismember(&ignored, SIGHUP));

    ::kill(run.pid, SIGHUP);
    EXPECT_TRUE(answers()) << "the hang-up ended the program";
    ::kill(run.pid, SIGINT);
    ASSERT_TRUE(iterateMainContextUntil([&] { return run.ended; }, std::chrono::seconds(60)));
    EXPECT_TRUE(g_subprocess_get_if_exited(run.program)) << "ended by the signal, not by quitting";
    EXPECT_EQ(g_subprocess_get_exit_status(run.program), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, VornKavoProcessQuit, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& signal) {
                             return signal.param == SIGTERM  ? "Terminate"
                                    : signal.param == SIGINT ? "Interrupt"
                                                             : "HangUp";
                         });

}  // namespace
}  // namespace vorn::test
