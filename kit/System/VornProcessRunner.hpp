#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "kit/System/Cancellation.hpp"
#include "kit/System/VornProcessError.hpp"
#include "kit/System/VornProcessResult.hpp"

namespace vorn {

struct VornProcessRun {
    std::filesystem::path executable;
    std::vector<std::string> arguments;  // without the program name
    // Absent: the caller's.
    std::optional<std::filesystem::path> workingDirectory;
    // Laid over the caller's environment, in which the desktop's message language stands for the interface's.
    std::optional<std::map<std::string, std::string>> environment;
    // False keeps only the last 32768 bytes of standard output (standard error is always cut so).
    bool captureFullStdout = false;
    // Cancelling asks the child and the processes it started to terminate. Absent: the current
    // background worker's, if any.
    std::shared_ptr<Cancellation> cancellation;
    // Chunks of both streams as they arrive, on the running thread; a chunk that is not valid
    // UTF-8 on its own is captured but not reported.
    std::function<void(std::string_view)> onOutput;
    // After SIGTERM, how long a child may take before it is killed. None when the run's background
    // worker is stopped with all work (BackgroundWork::stopAll, at the application's teardown): the
    // child is killed at once, so quitting never waits for it.
    std::chrono::milliseconds terminationGrace = std::chrono::seconds(5);
};

// Runs another program to its end with an argument vector (never through a shell), standard input
// on /dev/null, and both output pipes read as they fill, so a child that writes much to one of
// them never blocks. Blocks the calling thread; may run on any thread.
class VornProcessRunner {
public:
    static constexpr std::size_t tailLimit = 32768;

    // A non-zero exit is a result, not an error. Errors: `cancelled` (the run was cancelled
    // before or during the run; the output is dropped) and `launchFailed` (missing program, not
    // executable, bad working directory).
    static tl::expected<VornProcessResult, VornProcessError> run(const VornProcessRun& run);
};

}  // namespace vorn
