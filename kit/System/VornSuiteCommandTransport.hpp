#pragma once

#include <string>

namespace vorn {

// How a command reached its target.
struct VornSuiteCommandTransport {
    enum class Kind {
        // The sibling's command-line tool ran; `binaryName` is its file name.
        cli,
        // Left in the running app's pending-command file and announced on the bus.
        liveDaemonSilentIPC,
        // Left in the pending-command file and the installed app started.
        guiLaunch,
        // Nothing could carry it.
        unavailable,
    };
    Kind kind = Kind::unavailable;
    std::string binaryName;

    static VornSuiteCommandTransport cli(std::string binaryName) { return {Kind::cli, std::move(binaryName)}; }
    static VornSuiteCommandTransport liveDaemonSilentIPC() { return {Kind::liveDaemonSilentIPC, {}}; }
    static VornSuiteCommandTransport guiLaunch() { return {Kind::guiLaunch, {}}; }
    static VornSuiteCommandTransport unavailable() { return {Kind::unavailable, {}}; }

    bool operator==(const VornSuiteCommandTransport&) const = default;
};

}  // namespace vorn
