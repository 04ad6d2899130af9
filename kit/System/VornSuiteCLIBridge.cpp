/*
 * Finds a sibling program's command-line tool, runs it in the background under a time limit and
 * reduces its exit code and output to one result with a single line for the user. runRawCLI takes
 * ready arguments, while runCLI first has a command envelope translated into an app and arguments;
 * both look up the tool and then hand over to runExecutable. There a watchdog timer and the
 * process run share one cancellation token, and the result comes back through a posted callback,
 * never from inside the call. The data-changed signal at the top is separate from running tools.
 */
#include "kit/System/VornSuiteCLIBridge.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "kit/Localization/VornText.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/System/VornBinaryLocator.hpp"
#include "kit/System/VornProcessRunner.hpp"
#include "kit/System/VornSuiteAppPresence.hpp"
#include "kit/System/VornSuiteBusSignal.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

std::string_view trimmed(std::string_view text) { return UnicodeText::trimmed(text); }

// The line-break characters of Unicode: LF, VT, FF, CR, NEL, LS and PS (CR LF is one break).
std::vector<std::string_view> lines(std::string_view text) {
    // The pieces are views into `text`, so the caller must keep that text alive while using them.
    // Empty lines are dropped: "a\r\n\nb" cuts at 1 and moves `start` to 3, finds nothing to store
    // at 3, and ends with "a" and "b".
    std::vector<std::string_view> out;
    std::size_t start = 0, i = 0;
    auto cut = [&](std::size_t breakLength) {
        if (i > start) out.push_back(text.substr(start, i - start));
        i += breakLength;
        start = i;
    };
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The pair must be tested before the single CR, so that CR LF is consumed as one break.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            cut(2);
        else if (c == '\n' || c == '\v' || c == '\f' || c == '\r')
            cut(1);
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
            cut(2);
        else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            cut(3);
        else
            ++i;
    }
    // Text after the last break has no break of its own to trigger `cut`, so it is added here.
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// A missing key, a value that is not a string and an empty string all count as absent, which lets
// extractSummary go on to its next key.
std::optional<std::string> nonEmptyText(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
    return it->get<std::string>();
}

// The folder of the installed app's program: where a Linux install keeps its helper tools.
std::optional<std::filesystem::path> installedProgramFolder(VornSuiteApp app) {
    const auto program = VornSuiteAppPresence::installedProgram(app);
    // The parent of a relative path would depend on the current directory, so such a program gives
    // no folder to search.
    if (!program || !program->is_absolute()) return std::nullopt;
    return program->parent_path();
}

}  // namespace

// Both postDataChanged and the command bus's observeDataChanged take the name from here; a name
// built elsewhere could drift apart and the listeners would hear nothing.
std::string VornSuiteCLIBridge::dataChangedNotificationName(VornSuiteApp app) {
    return "com.quillmere.suite.datachanged." + busStem(app);
}

void VornSuiteCLIBridge::postDataChanged(VornSuiteApp app) {
    VornSuiteBusSignal::post(dataChangedNotificationName(app));
}

std::vector<std::string> VornSuiteCLIBridge::cliBinaryNames(VornSuiteApp app) {
    // These two apps depart from the general pattern below: stibb prefers the bare name, and
    // fennick's first choice is not derived from its own name at all.
    if (app == VornSuiteApp::stibb) return {"stibb", "stibb-cli"};
    if (app == VornSuiteApp::fennick) return {"dulvex", "fennick-cli", "fennick"};
    const auto stem = busStem(app);
    return {stem + "-cli", stem};
}

std::optional<std::filesystem::path> VornSuiteCLIBridge::cliExecutableURL(
    VornSuiteApp app, const std::vector<std::string>& extraSearchDirectories) {
    const auto names = cliBinaryNames(app);
    std::vector<std::filesystem::path> folders;
    for (const auto& directory : extraSearchDirectories) folders.emplace_back(directory);
    if (auto installed = installedProgramFolder(app)) folders.push_back(*installed);
    folders.push_back(VornSupportFolders::homeDirectory() / ".local/bin");
    // Folders are the outer loop, so an earlier folder wins over a better name: an extra folder
    // holding only "brevik" is chosen before "brevik-cli" in ~/.local/bin.
    for (const auto& folder : folders)
        for (const auto& name : names)
            if (VornBinaryLocator::isExecutableFile(folder / name)) return folder / name;
    // Here the order turns round: the locator is asked for the preferred name in all its places
    // before the next name is tried.
    for (const auto& name : names)
        if (auto found = VornBinaryLocator::locate(name, VornBinaryLocator::programResourcesDirectory(), {}))
            return found;
    return std::nullopt;
}

void VornSuiteCLIBridge::runRawCLI(VornSuiteApp app, std::vector<std::string> arguments,
                                   std::vector<std::string> extraSearchDirectories, double timeoutSeconds,
                                   VornLanguage language, Completion done) {
    auto url = cliExecutableURL(app, extraSearchDirectories);
    if (!url) {
        const std::string raw(rawValue(app));
        VornSuiteCommandResult result{
            false,
            127,
            {},
            raw + " CLI binary not found.",
            VornSuiteCommandTransport::unavailable(),
            vornText(raw + " CLI is not installed.", raw + " CLI aracı kurulu değil.", language)};
        // Posted rather than called directly, so that `done` runs after this function has
        // returned, just as it does when a tool was found.
        MainThread::post([done = std::move(done), result = std::move(result)] { done(result); });
        return;
    }
    runExecutable(std::move(*url), std::move(arguments), timeoutSeconds, language, std::move(done));
}

void VornSuiteCLIBridge::runExecutable(std::filesystem::path executable, std::vector<std::string> arguments,
                                       double timeoutSeconds, VornLanguage language, Completion done) {
    // Taken before `executable` is moved into the run below; the transport, the summaries and the
    // refusal text all need the name later.
    const auto binaryName = executable.filename().string();
    auto token = std::make_shared<Cancellation>();
    // A limit of 0.2 becomes one second and 2.5 stays 2.5. Rounding up when converting to the
    // timer's unit keeps the watchdog from firing early.
    const auto wait = std::chrono::duration<double>(std::max(timeoutSeconds, 1.0));
    static GLibScheduler scheduler;
    auto watchdog = std::make_shared<TimerHandle>(
        scheduler.after(std::chrono::ceil<Scheduler::Duration>(wait), [token] { token->cancel(); }));

    VornProcessRun run;
    run.executable = std::move(executable);
    run.arguments = std::move(arguments);
    run.captureFullStdout = true;
    // The watchdog sets this same token, which is how a time-out reaches the running process.
    run.cancellation = token;
    // Shared because the background job and the refusal path below both hold it; only one of the
    // two ever calls it.
    auto finish = std::make_shared<Completion>(std::move(done));
    const auto started = BackgroundWork::start(
        [run = std::move(run), binaryName, language, watchdog, finish]() mutable {
            const auto outcome = VornProcessRunner::run(run);
            VornSuiteCommandResult result;
            result.transport = VornSuiteCommandTransport::cli(binaryName);
            if (outcome) {
                // The trimmed view is copied within the same expression, while the text behind it
                // still exists.
                result.stdoutText = std::string(trimmed(outcome->stdoutString()));
                result.stderrText = std::string(trimmed(outcome->stderrString()));
                result.exitCode = outcome->exitCode;
                result.succeeded = outcome->exitCode == 0;
                result.summary = extractSummary(result.stdoutText, result.stderrText, binaryName, result.exitCode);
            } else {
                // There is no exit status from the tool in this branch, so -1 marks a run that
                // failed or was cancelled.
                result.exitCode = -1;
                result.stderrText = result.summary = outcome.error().describe(language);
            }
            BackgroundWork::deliver([watchdog = std::move(watchdog), finish, result = std::move(result)] {
                watchdog->cancel();
                (*finish)(result);
            });
        },
        token);
    if (started) return;
    // No job will run, so nothing else would stop the timer.
    watchdog->cancel();
    VornSuiteCommandResult refused{false,
                                   -1,
                                   {},
                                   binaryName + " CLI could not start: " + started.error().systemMessage,
                                   VornSuiteCommandTransport::cli(binaryName),
                                   started.error().describe(language)};
    MainThread::post([finish, refused = std::move(refused)] { (*finish)(refused); });
}

std::string VornSuiteCLIBridge::extractSummary(const std::string& stdoutText, const std::string& stderrText,
                                               const std::string& binaryName, std::int32_t exitCode) {
    // With exceptions off, text that is not JSON yields a discarded value, which is neither object
    // nor array and falls through to the line scan. An object without a usable key does so too, so
    // {"count":3} is itself the summary.
    const auto parsed = nlohmann::json::parse(stdoutText, nullptr, false);
    if (parsed.is_object()) {
        for (const char* key : {"summary", "message", "error"})
            if (auto text = nonEmptyText(parsed, key)) return *text;
    } else if (parsed.is_array()) {
        return binaryName + ": " + std::to_string(parsed.size()) + " item(s)";
    }
    // Error output counts only after a failure. When a failing tool left it empty, the normal
    // output is scanned instead.
    const std::string& scanned = exitCode != 0 && !stderrText.empty() ? stderrText : stdoutText;
    for (const auto line : lines(scanned))
        if (!trimmed(line).empty()) return std::string(trimmed(line));
    if (exitCode != 0) return binaryName + " exited with code " + std::to_string(exitCode) + ".";
    return binaryName + " completed.";
}

void VornSuiteCLIBridge::runCLI(const VornSuiteCommandEnvelope& envelope,
                                std::vector<std::string> extraSearchDirectories, double timeoutSeconds,
                                VornLanguage language,
                                std::function<void(std::optional<VornSuiteCommandResult>)> done) {
    auto call = invocation(envelope);
    auto url = call ? cliExecutableURL(call->targetApp, extraSearchDirectories) : std::nullopt;
    // Covers both a command without a command-line form and a tool that is not installed. The
    // empty value tells the caller that nothing ran, so it may choose another route.
    if (!url) {
        MainThread::post([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    runExecutable(std::move(*url), std::move(call->arguments), timeoutSeconds, language,
                  [done = std::move(done)](VornSuiteCommandResult result) { done(std::move(result)); });
}

}  // namespace vorn
