#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornSuiteApp.hpp"
#include "kit/System/VornSuiteCLIInvocation.hpp"
#include "kit/System/VornSuiteCommandEnvelope.hpp"
#include "kit/System/VornSuiteCommandResult.hpp"

namespace vorn {

// The suite's command-line tools: finding a sibling's tool, running it under a time-out, turning
// what it did into one result, and what a command-line program tells its application.
class VornSuiteCLIBridge {
public:
    using Completion = std::function<void(VornSuiteCommandResult)>;

    // "com.quillmere.suite.datachanged." + the app's lower-cased raw value.
    static std::string dataChangedNotificationName(VornSuiteApp app);
    // Tells every listener that the app's stored data changed on disk; silent without a bus.
    static void postDataChanged(VornSuiteApp app);

    // The file names the app's tool may have, most preferred first ("brevik-cli", "brevik").
    static std::vector<std::string> cliBinaryNames(VornSuiteApp app);
    // The first executable among: each extra folder (taken literally), the folder of the installed
    // app's program, ~/.local/bin, then the binary locator's places; every name in order in each.
    static std::optional<std::filesystem::path> cliExecutableURL(
        VornSuiteApp app, const std::vector<std::string>& extraSearchDirectories);
    static bool isCLIAvailable(VornSuiteApp app) { return cliExecutableURL(app, {}).has_value(); }

    // Locates the app's tool and runs it; exit code 127 and transport `unavailable` without one.
    // `done` is called once, on the main loop; the result's own summaries are in `language`.
    static void runRawCLI(VornSuiteApp app, std::vector<std::string> arguments,
                          std::vector<std::string> extraSearchDirectories, double timeoutSeconds, VornLanguage language,
                          Completion done);
    // Runs the tool with its input closed and all its output kept; a watchdog cancels it after
    // the larger of `timeoutSeconds` and one second (exit code -1, the cancelled description).
    static void runExecutable(std::filesystem::path executable, std::vector<std::string> arguments,
                              double timeoutSeconds, VornLanguage language, Completion done);

    // The one line for the user: a JSON object's "summary", "message" or "error"; for a JSON array
    // the number of items; else the first non-blank line of the error output (after a failure) or
    // of the output; else a sentence about the exit.
    static std::string extractSummary(const std::string& stdoutText, const std::string& stderrText,
                                      const std::string& binaryName, std::int32_t exitCode);

    // Which tool runs a command, with which arguments; none when the kind has no command-line
    // form or the command lacks what the kind needs.
    static std::optional<VornSuiteCLIInvocation> invocation(const VornSuiteCommandEnvelope& envelope);
    // Runs the command through its tool; `done` gets no value when there is no invocation or no
    // tool, else the tool's result whatever its exit code.
    static void runCLI(const VornSuiteCommandEnvelope& envelope, std::vector<std::string> extraSearchDirectories,
                       double timeoutSeconds, VornLanguage language,
                       std::function<void(std::optional<VornSuiteCommandResult>)> done);
};

}  // namespace vorn
