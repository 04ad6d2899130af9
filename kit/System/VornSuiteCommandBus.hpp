#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornSuiteApp.hpp"
#include "kit/System/VornSuiteBusSignal.hpp"
#include "kit/System/VornSuiteCommandEnvelope.hpp"
#include "kit/System/VornSuiteCommandResult.hpp"

namespace vorn {

// Carries a command from one suite app to another by the best way there is: the target's
// command-line tool, its pending-command file announced with a bus signal while it runs, or the
// file and a start of the installed app. The receiving side picks its commands up.
//
// Pending-command files live in <commands folder>/<target's lower-cased raw value>-cmd.json, one
// per target (a newer command replaces one not yet taken); the folder is private (0700), each
// file too (0600), and every write replaces the file whole.
class VornSuiteCommandBus {
public:
    using Clock = std::chrono::system_clock;
    using Completion = std::function<void(VornSuiteCommandResult)>;

    static constexpr double listenerMaxAgeSeconds = 25;
    static constexpr std::chrono::milliseconds listenerStartupCheck{350};
    static constexpr double sendToolTimeoutSeconds = 45;

    // Without a base folder, $XDG_DATA_HOME/Quillmere/SuiteTelemetry/Commands (read at each use);
    // with one, <base>/Commands.
    explicit VornSuiteCommandBus(std::optional<std::filesystem::path> baseDirectory = std::nullopt);
    static const VornSuiteCommandBus& shared();

    std::filesystem::path commandsDirectory() const;
    std::filesystem::path pendingCommandFile(VornSuiteApp app) const;
    // "com.quillmere.suite.command." + the app's lower-cased raw value.
    static std::string notificationName(VornSuiteApp app);

    // Writes the target's pending command; false when the folder or the file could not be written.
    bool enqueue(const VornSuiteCommandEnvelope& envelope) const;
    // The pending command when it is for `app` and dated within `maxAgeSeconds` of `now` either
    // way; the file stays.
    std::optional<VornSuiteCommandEnvelope> peekPendingCommand(VornSuiteApp app, Clock::time_point now,
                                                               double maxAgeSeconds) const;
    // Takes the file first (a rename to a private name), so that of two listeners only one gets
    // a command, then reads and deletes it; a stale, foreign or unreadable command is dropped.
    std::optional<VornSuiteCommandEnvelope> consumePendingCommand(VornSuiteApp app, Clock::time_point now,
                                                                  double maxAgeSeconds) const;

    // Hands every command for `app` to `handler` on the main loop: after each command signal, and
    // once 0.35 s after the start for a command that was waiting already. Keep the observation as
    // long as commands should arrive (the start-up check runs regardless).
    [[nodiscard]] VornSuiteBusSignal::Observation startListening(
        VornSuiteApp app, std::function<void(VornSuiteCommandEnvelope)> handler) const;

    // Calls `handler` on the main context after every data-changed post for `app`, from any
    // process; keep the observation as long as the handler should run.
    [[nodiscard]] static VornSuiteBusSignal::Observation observeDataChanged(VornSuiteApp app,
                                                                            std::function<void()> handler);

    // Fire and forget, on the main thread: true when a way took the command (for a headless kind,
    // a tool that was found and started, whatever it then does).
    bool send(VornSuiteCommandKind kind, VornSuiteApp from, VornSuiteApp to, std::optional<std::int32_t> targetPID,
              std::optional<std::string> targetName, std::optional<std::string> payload, bool launchIfNeeded,
              bool bringToFront) const;

    // Delivers the command and reports how, its own summaries in `language`; `done` is called once, on the
    // main loop.
    void execute(VornSuiteCommandKind kind, VornSuiteApp from, VornSuiteApp to, std::optional<std::int32_t> targetPID,
                 std::optional<std::string> targetName, std::optional<std::string> payload, bool launchIfNeeded,
                 bool bringToFront, std::vector<std::string> extraCLISearchDirectories, double timeoutSeconds,
                 VornLanguage language, Completion done) const;

private:
    enum class WindowDelivery { toRunningApp, withLaunch, failed };
    WindowDelivery deliverToWindow(const VornSuiteCommandEnvelope& envelope, bool launchIfNeeded,
                                   bool bringToFront) const;
    bool enqueueAndAnnounce(const VornSuiteCommandEnvelope& envelope) const;
    void deliverSilently(VornSuiteCommandEnvelope envelope, VornLanguage language, Completion done) const;

    std::optional<std::filesystem::path> baseDirectory_;
};

}  // namespace vorn
