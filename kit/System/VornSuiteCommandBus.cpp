/*
 * Carries commands between the suite's programs, choosing between a sibling's command-line tool
 * and a per-app command file announced by a bus signal. Headless commands go to the tool first and
 * otherwise to an app that is already running; the others go to the app's window, which may be
 * launched for them. The file holds the command and the signal only wakes the listener, so the
 * file must be written before the signal is sent. A receiver claims the file, checks target and
 * age, and hands the envelope to its handler. send reports just a yes or no, while execute
 * delivers a full result.
 */
#include "kit/System/VornSuiteCommandBus.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "kit/Localization/VornText.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/System/VornSuiteAppPresence.hpp"
#include "kit/System/VornSuiteCLIBridge.hpp"
#include "kit/System/VornSuiteJSON.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {
namespace {

// Shared by peeking and consuming, so both accept the same commands: the bytes must parse, name
// this app as the target and be close enough in time.
std::optional<VornSuiteCommandEnvelope> validFor(const std::string& bytes, VornSuiteApp app,
                                                 std::chrono::system_clock::time_point now, double maxAgeSeconds) {
    auto envelope = vornReadSuiteRecord<VornSuiteCommandEnvelope>(bytes, VornSuiteCommandEnvelope::fromJSON);
    if (!envelope || envelope->targetApp != app) return std::nullopt;
    // The distance counts in both directions. With a limit of 60 seconds, a command 45 seconds old
    // passes, while one stamped 75 seconds in the future is refused like an old one.
    const double distance = std::abs(std::chrono::duration<double>(envelope->timestamp - now).count());
    // Written as a negated comparison so that a limit that is not a number also refuses the
    // command.
    if (!(distance <= maxAgeSeconds)) return std::nullopt;
    return envelope;
}

// The output text stays empty, because results built here come from the bus and no tool has run.
VornSuiteCommandResult busResult(bool succeeded, std::int32_t exitCode, std::string stderrText,
                                 VornSuiteCommandTransport transport, std::string summary) {
    return {succeeded, exitCode, {}, std::move(stderrText), std::move(transport), std::move(summary)};
}

VornSuiteCommandResult invalidTargetPID(VornLanguage language) {
    return busResult(false, 2, "Invalid target PID.", VornSuiteCommandTransport::unavailable(),
                     vornText("Invalid target process ID.", "Geçersiz hedef süreç kimliği.", language));
}

// Success means that the command was handed over, not that the app has carried it out. The
// transport tells whether the app had to be launched for it.
VornSuiteCommandResult windowResult(VornSuiteCommandKind kind, VornSuiteApp to, bool launched, VornLanguage language) {
    const std::string app(rawValue(to));
    return busResult(
        true, 0, {},
        launched ? VornSuiteCommandTransport::guiLaunch() : VornSuiteCommandTransport::liveDaemonSilentIPC(),
        vornText("Dispatched " + std::string(rawValue(kind)) + " to " + app + ".", app + " uygulamasına iletildi.",
                 language));
}

VornSuiteCommandResult windowFailure(VornSuiteApp to, VornLanguage language) {
    const std::string app(rawValue(to));
    return busResult(false, 1, app + " is not installed or unavailable.", VornSuiteCommandTransport::unavailable(),
                     vornText(app + " is not installed.", app + " kurulu değil.", language));
}

}  // namespace

VornSuiteCommandBus::VornSuiteCommandBus(std::optional<std::filesystem::path> baseDirectory)
    : baseDirectory_(std::move(baseDirectory)) {}

const VornSuiteCommandBus& VornSuiteCommandBus::shared() {
    static const VornSuiteCommandBus bus;
    return bus;
}

// A given base directory replaces the whole default root: "/tmp/x" leads to "/tmp/x/Commands".
// Sender and receiver must use the same base to meet.
std::filesystem::path VornSuiteCommandBus::commandsDirectory() const {
    if (baseDirectory_) return *baseDirectory_ / "Commands";
    return VornSupportFolders::makerSupportDirectory() / "SuiteTelemetry" / "Commands";
}

// There is one file per target app, so a new command takes the place of one that has not been
// picked up yet.
std::filesystem::path VornSuiteCommandBus::pendingCommandFile(VornSuiteApp app) const {
    return commandsDirectory() / (busStem(app) + "-cmd.json");
}

// Carries only the app's stem; the listener learns the command itself from the file.
std::string VornSuiteCommandBus::notificationName(VornSuiteApp app) {
    return "com.quillmere.suite.command." + busStem(app);
}

bool VornSuiteCommandBus::enqueue(const VornSuiteCommandEnvelope& envelope) const {
    const auto folder = commandsDirectory();
    // The parent comes first because the command folder lies inside it, and a failure in either
    // stops before anything is written.
    if (!ensurePrivateDirectory(folder.parent_path()) || !ensurePrivateDirectory(folder)) return false;
    return writeFileAtomically(pendingCommandFile(envelope.targetApp), envelope.toJSON().dump()).has_value();
}

// Leaves the file in place, so a later consume can still return the same command.
std::optional<VornSuiteCommandEnvelope> VornSuiteCommandBus::peekPendingCommand(VornSuiteApp app, Clock::time_point now,
                                                                                double maxAgeSeconds) const {
    const auto bytes = readWholeFile(pendingCommandFile(app));
    if (!bytes) return std::nullopt;
    return validFor(*bytes, app, now, maxAgeSeconds);
}

std::optional<VornSuiteCommandEnvelope> VornSuiteCommandBus::consumePendingCommand(VornSuiteApp app,
                                                                                   Clock::time_point now,
                                                                                   double maxAgeSeconds) const {
    const auto file = pendingCommandFile(app);
    // The new name stays in the same folder because a rename cannot cross file systems. Process ID
    // and random UUID keep claims by different processes or threads from colliding.
    const auto taken = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "." +
                                             VornUUID::random().toString() + ".taken");
    // The rename is the claim: whoever renames the file owns that command.
    if (std::rename(file.c_str(), taken.c_str()) != 0) return std::nullopt;
    // Reads the renamed file, so a new command written to the original path meanwhile is left
    // untouched.
    const auto bytes = readWholeFile(taken);
    std::error_code ec;
    // The claimed file is removed before the command is checked, so a stale or misaddressed
    // command is discarded rather than met again at the next signal. An error in removing it is
    // ignored and does not throw.
    std::filesystem::remove(taken, ec);
    if (!bytes) return std::nullopt;
    return validFor(*bytes, app, now, maxAgeSeconds);
}

VornSuiteBusSignal::Observation VornSuiteCommandBus::startListening(
    VornSuiteApp app, std::function<void(VornSuiteCommandEnvelope)> handler) const {
    // Holds a copy of the bus, so the callbacks do not depend on this object staying alive. When
    // there is no valid command the handler is not called, which makes extra wake-ups harmless.
    auto consumeAndHandle = [bus = *this, app, handler = std::move(handler)] {
        if (auto envelope = bus.consumePendingCommand(app, Clock::now(), listenerMaxAgeSeconds))
            handler(std::move(*envelope));
    };
    // Picks up a command that was written before this app was listening, as happens when
    // deliverToWindow starts it; no signal is sent in that case. The returned observation governs
    // the signal, not this one check.
    MainThread::postAfter(listenerStartupCheck, consumeAndHandle);
    // Two signals in quick succession may find a single file: the first run claims it and the
    // second finds nothing to do.
    return VornSuiteBusSignal::observe(notificationName(app),
                                       [consumeAndHandle] { MainThread::post(consumeAndHandle); });
}

VornSuiteBusSignal::Observation VornSuiteCommandBus::observeDataChanged(VornSuiteApp app,
                                                                        std::function<void()> handler) {
    return VornSuiteBusSignal::observe(VornSuiteCLIBridge::dataChangedNotificationName(app), std::move(handler));
}

bool VornSuiteCommandBus::enqueueAndAnnounce(const VornSuiteCommandEnvelope& envelope) const {
    // The file goes first, since a listener woken by the signal looks for it at once. If writing
    // fails, nobody is woken.
    if (!enqueue(envelope)) return false;
    VornSuiteBusSignal::post(notificationName(envelope.targetApp));
    return true;
}

VornSuiteCommandBus::WindowDelivery VornSuiteCommandBus::deliverToWindow(const VornSuiteCommandEnvelope& envelope,
                                                                         bool launchIfNeeded, bool bringToFront) const {
    const auto to = envelope.targetApp;
    // The caller's wish is not enough: only commands whose style is to open the interface may
    // bring the app forward.
    const bool activate = bringToFront && executionStyle(envelope.kind) == VornSuiteCommandExecutionStyle::openUI;
    if (VornSuiteAppPresence::isRunning(to)) {
        if (!enqueueAndAnnounce(envelope)) return WindowDelivery::failed;
        // Comes after the command is queued, and its outcome does not change the reported
        // delivery.
        if (activate) VornSuiteAppPresence::launch(to);
        return WindowDelivery::toRunningApp;
    }
    // The order of the tests matters: the file is written only once launching is allowed and the
    // app is known to be installed, so a refusal on either ground leaves no command behind.
    if (!launchIfNeeded || !VornSuiteAppPresence::isInstalled(to) || !enqueue(envelope)) return WindowDelivery::failed;
    // The command waits in its file for the app to start listening.
    return VornSuiteAppPresence::start(to) ? WindowDelivery::withLaunch : WindowDelivery::failed;
}

bool VornSuiteCommandBus::send(VornSuiteCommandKind kind, VornSuiteApp from, VornSuiteApp to,
                               std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
                               std::optional<std::string> payload, bool launchIfNeeded, bool bringToFront) const {
    // Refused before an envelope exists, so a PID of 1, 0 or below never reaches a tool or an app.
    // A missing PID is fine.
    if (targetPID && *targetPID <= 1) return false;
    auto envelope =
        VornSuiteCommandEnvelope::make(kind, from, to, targetPID, std::move(targetName), std::move(payload));
    if (!isHeadlessFeature(kind))
        return deliverToWindow(envelope, launchIfNeeded, bringToFront) != WindowDelivery::failed;
    // The tool that `to` ships decides, though the command may run another sibling's tool.
    if (VornSuiteCLIBridge::invocation(envelope) && VornSuiteCLIBridge::isCLIAvailable(to)) {
        // Nobody reads the result, so the language of its summary does not matter.
        VornSuiteCLIBridge::runCLI(envelope, {}, sendToolTimeoutSeconds, VornLanguage::en, [](auto) {});
        // Says that the command was passed on to the tool route; how the tool ended is not known
        // here.
        return true;
    }
    // A headless command does not launch an app for its own sake, so without a tool it needs one
    // that is already running.
    return VornSuiteAppPresence::isRunning(to) && enqueueAndAnnounce(envelope);
}

// The fallback of execute for headless commands. It calls `done` directly, because it is itself
// called from runCLI's callback and so already runs after execute has returned.
void VornSuiteCommandBus::deliverSilently(VornSuiteCommandEnvelope envelope, VornLanguage language,
                                          Completion done) const {
    const std::string app(rawValue(envelope.targetApp));
    if (!VornSuiteAppPresence::isRunning(envelope.targetApp)) {
        done(busResult(false, 127, app + " CLI is unavailable and " + app + " is not running.",
                       VornSuiteCommandTransport::unavailable(),
                       vornText(app + " CLI not found and app is not running in background.",
                                app + " CLI bulunamadı ve arka planda çalışmıyor.", language)));
        return;
    }
    if (!enqueueAndAnnounce(envelope)) {
        done(busResult(
            false, 1, "Failed to enqueue silent IPC command.", VornSuiteCommandTransport::liveDaemonSilentIPC(),
            vornText("Failed to send command to " + app + ".", app + " uygulamasına komut gönderilemedi.", language)));
        return;
    }
    // Exit code 0 stands for a queued and announced command; the app sends no answer back.
    done(busResult(true, 0, {}, VornSuiteCommandTransport::liveDaemonSilentIPC(),
                   vornText("Sent " + std::string(rawValue(envelope.kind)) + " silently to running " + app + ".",
                            app + " arka plan işlemine sessizce iletildi.", language)));
}

void VornSuiteCommandBus::execute(VornSuiteCommandKind kind, VornSuiteApp from, VornSuiteApp to,
                                  std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
                                  std::optional<std::string> payload, bool launchIfNeeded, bool bringToFront,
                                  std::vector<std::string> extraCLISearchDirectories, double timeoutSeconds,
                                  VornLanguage language, Completion done) const {
    if (targetPID && *targetPID <= 1) {
        // Posted so that even an immediate refusal arrives after execute has returned, as on the
        // other paths.
        MainThread::post([done = std::move(done), language] { done(invalidTargetPID(language)); });
        return;
    }
    auto envelope =
        VornSuiteCommandEnvelope::make(kind, from, to, targetPID, std::move(targetName), std::move(payload));
    if (isHeadlessFeature(kind)) {
        // Only an empty result, meaning that no tool ran, leads to silent delivery. A tool that
        // ran and failed is reported as it is, since sending the command again through the app
        // could carry it out twice.
        VornSuiteCLIBridge::runCLI(envelope, std::move(extraCLISearchDirectories), timeoutSeconds, language,
                                   [bus = *this, envelope, language, done = std::move(done)](auto result) {
                                       if (result)
                                           done(std::move(*result));
                                       else
                                           bus.deliverSilently(envelope, language, done);
                                   });
        return;
    }
    // The delivery itself is posted, not just its result, so the presence checks, the file and any
    // launch are handled on the main thread. The copies of bus and envelope let the caller's
    // objects go away before then.
    MainThread::post([bus = *this, envelope, launchIfNeeded, bringToFront, language, done = std::move(done)] {
        switch (bus.deliverToWindow(envelope, launchIfNeeded, bringToFront)) {
            case WindowDelivery::toRunningApp:
                return done(windowResult(envelope.kind, envelope.targetApp, false, language));
            case WindowDelivery::withLaunch:
                return done(windowResult(envelope.kind, envelope.targetApp, true, language));
            case WindowDelivery::failed:
                return done(windowFailure(envelope.targetApp, language));
        }
    });
}

}  // namespace vorn
