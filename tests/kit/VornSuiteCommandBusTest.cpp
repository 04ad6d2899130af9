/*
 * Checks how commands reach a sibling app: as a tool run, as a pending file announced by a bus
 * signal, or as a file left for an app that is being started. A pending command is one JSON file
 * per target, which a listener takes and removes, at start-up or when the signal comes. The tests
 * play both sides, in this process and in peer processes that share the bus folder and the private
 * session bus. Ages are measured against a time passed in, so stale commands are tested without
 * waiting.
 */
#include "kit/System/VornSuiteCommandBus.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "kit/System/MainThread.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/FileMode.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/SuiteWorld.hpp"
#include "support/unit/TestPaths.hpp"

using namespace vorn;
using vorn::test::LineProcess;
using vorn::test::SuiteWorld;
using K = VornSuiteCommandKind;
using A = VornSuiteApp;
using namespace std::chrono_literals;

namespace {

// Builds a command from vornKavo with the payload "p"; the time can be moved to make it look old
// or ahead.
VornSuiteCommandEnvelope commandFor(A to, K kind = K::brevikOpenDiskLab,
                                    std::chrono::system_clock::time_point at = std::chrono::system_clock::now()) {
    auto envelope = VornSuiteCommandEnvelope::make(kind, A::vornKavo, to, std::nullopt, std::nullopt, "p");
    // Fractions of a second are dropped, so an envelope read back from its file is compared with
    // the original in whole seconds. This also makes a command look up to one second older than
    // the time asked for.
    envelope.timestamp = std::chrono::time_point_cast<std::chrono::seconds>(at);
    return envelope;
}

class SuiteCommandBusTest : public ::testing::Test {
protected:
    // Runs a command through the bus and blocks until its completion has come, iterating the main
    // context meanwhile. The tests see just the choices that matter to them; the remaining
    // arguments are fixed here, with no payload and a limit of 45 seconds. A missing answer fails
    // the test and gives an empty result.
    VornSuiteCommandResult execute(K kind, A to, std::optional<std::int32_t> pid = std::nullopt,
                                   bool launchIfNeeded = false, std::vector<std::string> extra = {}) {
        std::optional<VornSuiteCommandResult> result;
        bus_.execute(kind, A::vornKavo, to, pid, std::nullopt, std::nullopt, launchIfNeeded, true, std::move(extra), 45,
                     VornLanguage::en, [&](VornSuiteCommandResult r) { result = std::move(r); });
        EXPECT_TRUE(test::iterateMainContextUntil([&] { return result.has_value(); }));
        return result.value_or(VornSuiteCommandResult{});
    }
    // A sibling of the suite, running as its own process on the test's bus.
    std::unique_ptr<LineProcess> startPeer(A app, bool ownName) {
        // The peer gets the same bus folder as this process, since the command itself travels in a
        // file there and the signal merely announces it.
        std::vector<std::string> argv{test::builtProgram("vorn_suite_peer"), "listen", world_.path("bus").string(),
                                      std::string(rawValue(app))};
        // Owning the bus name is what makes an app count as running; a peer without it listens all
        // the same.
        if (ownName) argv.push_back("own-name");
        auto peer = std::make_unique<LineProcess>(argv);
        // Waits until the peer has reported that it is ready; a command sent sooner could be
        // picked up by its start-up check instead of the signal.
        EXPECT_EQ(peer->nextLine(), "ready");
        return peer;
    }
    bool pending(A app) const { return std::filesystem::exists(bus_.pendingCommandFile(app)); }

    // The world comes first because the bus folder lies inside it. The session bus is there before
    // any test body starts a peer or sends a signal.
    SuiteWorld world_;
    test::PrivateSessionBus session_;
    VornSuiteCommandBus bus_{world_.path("bus")};
};

TEST_F(SuiteCommandBusTest, PendingCommandsArePrivateFilesOnePerTarget) {
    EXPECT_EQ(VornSuiteCommandBus::notificationName(A::vornKavo), "com.quillmere.suite.command.vornkavo");
    EXPECT_EQ(bus_.pendingCommandFile(A::vornKavo), world_.path("bus/Commands/vornkavo-cmd.json"));
    // Building the bus touches nothing on disk; the folder appears with the first command.
    EXPECT_FALSE(std::filesystem::exists(world_.path("bus")));

    const auto first = commandFor(A::brevik, K::brevikOpenDiskLab), second = commandFor(A::brevik, K::brevikThawAll);
    ASSERT_TRUE(bus_.enqueue(first));
    // There is one file per target, so the second command replaces the first, and the first is
    // never delivered.
    ASSERT_TRUE(bus_.enqueue(second));
    // Folder and file are open to their owner alone, so other users can neither read a command nor
    // plant one.
    EXPECT_EQ(test::fileModeOf(world_.path("bus/Commands")), 0700u);
    EXPECT_EQ(test::fileModeOf(bus_.pendingCommandFile(A::brevik)), 0600u);

    const auto now = std::chrono::system_clock::now();
    // Peeking leaves the file where it is; consuming returns the same command once and removes it.
    EXPECT_EQ(bus_.peekPendingCommand(A::brevik, now, 25), second);
    EXPECT_FALSE(bus_.peekPendingCommand(A::skarn, now, 25));
    EXPECT_EQ(bus_.consumePendingCommand(A::brevik, now, 25), second);
    EXPECT_FALSE(bus_.consumePendingCommand(A::brevik, now, 25));
    // The folder is empty afterwards, so writing left no temporary file behind either.
    EXPECT_TRUE(std::filesystem::is_empty(world_.path("bus/Commands")));

    // A folder that cannot be made is a failed write, not a success.
    ASSERT_TRUE(writeFileAtomically(world_.path("blocked"), "a file, not a folder"));
    EXPECT_FALSE(VornSuiteCommandBus(world_.path("blocked")).enqueue(first));
}

TEST_F(SuiteCommandBusTest, StaleForeignAndDamagedCommandsAreDroppedByTheConsumer) {
    const auto now = std::chrono::system_clock::now();
    // With the fraction cut off, this command is between 30 and 31 seconds old: too old for a
    // limit of 25, but still within 31.
    ASSERT_TRUE(bus_.enqueue(commandFor(A::brevik, K::brevikOpenDiskLab, now - 30s)));
    EXPECT_FALSE(bus_.peekPendingCommand(A::brevik, now, 25));
    // Peeking refuses a stale command without deleting it; only the consumer clears it away.
    EXPECT_TRUE(pending(A::brevik));
    EXPECT_TRUE(bus_.peekPendingCommand(A::brevik, now, 31));
    EXPECT_FALSE(bus_.consumePendingCommand(A::brevik, now, 25));
    EXPECT_FALSE(pending(A::brevik));

    // Clocks may differ a little, so a time ahead of now is measured by its distance: at most 20
    // seconds here, within the limit of 25.
    ASSERT_TRUE(bus_.enqueue(commandFor(A::brevik, K::brevikOpenDiskLab, now + 20s)));  // ahead counts too
    EXPECT_TRUE(bus_.peekPendingCommand(A::brevik, now, 25));

    auto foreign = commandFor(A::skarn);
    ASSERT_TRUE(bus_.enqueue(foreign));
    // Puts a command for skarn into the file of tandro. The target inside the envelope has to
    // match the file's owner, so it is dropped, not run.
    std::filesystem::rename(bus_.pendingCommandFile(A::skarn), bus_.pendingCommandFile(A::tandro));
    EXPECT_FALSE(bus_.consumePendingCommand(A::tandro, now, 25));
    EXPECT_FALSE(pending(A::tandro));

    // The JSON breaks off in the middle. A file that cannot be read is removed too, or it would be
    // tried again at each signal.
    ASSERT_TRUE(writeFileAtomically(bus_.pendingCommandFile(A::gisk), R"({"id": "half)"));
    EXPECT_FALSE(bus_.consumePendingCommand(A::gisk, now, 25));
    EXPECT_FALSE(pending(A::gisk));
}

TEST_F(SuiteCommandBusTest, AListenerPicksUpACommandThatWasWaitingWhenItStarted) {
    // The signal for this command is sent before anyone listens, so just the start-up check can
    // find the file.
    ASSERT_TRUE(bus_.enqueue(commandFor(A::vornKavo, K::zubrikOpenToday)));
    std::vector<VornSuiteCommandEnvelope> received;
    // The returned handle has to be kept, as it stands for the listening; the callback writes into
    // a local that is declared before it and so outlives it.
    auto listening = bus_.startListening(A::vornKavo, [&](VornSuiteCommandEnvelope e) { received.push_back(e); });
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].kind, K::zubrikOpenToday);
    EXPECT_FALSE(pending(A::vornKavo));
}

TEST_F(SuiteCommandBusTest, CommandsTravelBetweenProcessesAndOnlyOneListenerRunsEach) {
    // Both peers listen for brevik and hear the same signal, but a command may run just once, so
    // they compete for a single file.
    auto first = startPeer(A::brevik, true);
    auto second = startPeer(A::brevik, false);

    // From this process to the peers: the running sibling gets its window command.
    EXPECT_EQ(execute(K::brevikOpenDiskLab, A::brevik).transport, VornSuiteCommandTransport::liveDaemonSilentIPC());
    // The file disappears as soon as one peer has taken it.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return !pending(A::brevik); }));
    std::vector<std::string> heard;
    // The output of both peers is put together, so it does not matter which one won; a command run
    // twice would show as two lines.
    for (auto* peer : {first.get(), second.get()})
        for (auto& line : peer->finish()) heard.push_back(line);
    EXPECT_EQ(heard, std::vector<std::string>{"brevikOpenDiskLab -"});

    // From a peer to this process.
    std::vector<VornSuiteCommandEnvelope> received;
    auto listening = bus_.startListening(A::vornKavo, [&](VornSuiteCommandEnvelope e) { received.push_back(e); });
    // Past the start-up check, so the signal is what delivers: a timer of the same span set after the listener's
    // fires after it, as timers of one priority do.
    const auto checked = std::make_shared<bool>(false);
    // The flag is shared with the timer, so it stays valid even if the test ends before the timer
    // fires.
    MainThread::postAfter(VornSuiteCommandBus::listenerStartupCheck, [checked] { *checked = true; });
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return *checked; }));
    LineProcess sender({test::builtProgram("vorn_suite_peer"), "enqueue", world_.path("bus").string(), "VornKavo",
                        "kestrinOpenMiniHUD"});
    // Lets the sending process run to its end before the wait for its command begins.
    sender.finish();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].payload, "from the peer");
}

TEST_F(SuiteCommandBusTest, ExecuteReportsHowTheCommandTravelled) {
    const auto tools = world_.path("tools");
    SuiteWorld::writeTool(tools / "brevik-cli", "echo 'pool busy' >&2; exit 5");

    // Process 1 is never a valid target, so this is turned down with code 2 before any tool or app
    // is tried. The summary is copied from the result itself, which leaves the other fields to be
    // compared.
    const auto invalid = execute(K::brevikFreezePID, A::brevik, 1);
    EXPECT_EQ(invalid, (VornSuiteCommandResult{false, 2, "", "Invalid target PID.",
                                               VornSuiteCommandTransport::unavailable(), invalid.summary}));
    // A tool that fails is the answer: the bus does not fall back to the app.
    const auto tool = execute(K::brevikThawAll, A::brevik, std::nullopt, false, {tools.string()});
    EXPECT_EQ(tool.exitCode, 5);
    EXPECT_EQ(tool.summary, "pool busy");

    // This kind has no tool form and the app is not running, so no way is left: the code is 127,
    // as for a missing tool.
    const auto noTool = execute(K::ostrikNextTrack, A::ostrik);
    EXPECT_EQ(noTool.exitCode, 127);
    EXPECT_EQ(noTool.stderrText, "Ostrik CLI is unavailable and Ostrik is not running.");

    const auto notRunning = execute(K::zubrikOpenToday, A::zubrik);
    EXPECT_EQ(notRunning.exitCode, 1);
    EXPECT_EQ(notRunning.stderrText, "Zubrik is not installed or unavailable.");
    // A failed command leaves no file, or it would run unexpectedly when the app is next started.
    EXPECT_FALSE(pending(A::zubrik));

    // Installed but not running: the command waits in its file and the app is started.
    const auto marker = world_.path("started");
    world_.install(A::zubrik, "touch " + marker.string());
    // Here launching is allowed. The file is written and kept, because the app can fetch it only
    // once it is up and listening.
    const auto launched = execute(K::zubrikOpenToday, A::zubrik, std::nullopt, true);
    EXPECT_EQ(launched.transport, VornSuiteCommandTransport::guiLaunch());
    EXPECT_TRUE(pending(A::zubrik));
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return std::filesystem::exists(marker); }));

    // The same command that failed above succeeds now that a peer owns the app's name, and no tool
    // is needed.
    auto peer = startPeer(A::ostrik, true);
    const auto silent = execute(K::ostrikNextTrack, A::ostrik);
    EXPECT_TRUE(silent.succeeded);
    EXPECT_EQ(silent.transport, VornSuiteCommandTransport::liveDaemonSilentIPC());
    // The dash is what the peer prints for a command without a payload.
    EXPECT_EQ(peer->nextLine(), "ostrikNextTrack -");
}

TEST_F(SuiteCommandBusTest, SendIsFireAndForget) {
    // The return value tells whether the command could be sent off. The first is refused for its
    // process number, the second because brevik is neither running nor installed, and no file is
    // left.
    EXPECT_FALSE(bus_.send(K::brevikFreezePID, A::vornKavo, A::brevik, 1, {}, {}, true, true));
    EXPECT_FALSE(bus_.send(K::brevikOpenDiskLab, A::vornKavo, A::brevik, {}, {}, {}, true, true));
    EXPECT_FALSE(pending(A::brevik));

    const auto marker = world_.path("thawed");
    // No extra folders are passed to send, so the tool goes into the local bin folder of the
    // test's home, where the search ends.
    SuiteWorld::writeTool(world_.home() / ".local/bin/brevik-cli", "touch " + marker.string());
    EXPECT_TRUE(bus_.send(K::brevikThawAll, A::vornKavo, A::brevik, {}, {}, {}, false, false));
    // The call returns true without waiting for the tool, so its effect has to be waited for.
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return std::filesystem::exists(marker); }));

    auto peer = startPeer(A::skarn, true);
    EXPECT_TRUE(bus_.send(K::skarnToggleQuickHUD, A::vornKavo, A::skarn, {}, {}, "x", false, false));
    // The peer's line carries the payload, which shows that it travels inside the file with the
    // command.
    EXPECT_EQ(peer->nextLine(), "skarnToggleQuickHUD x");
}

}  // namespace
