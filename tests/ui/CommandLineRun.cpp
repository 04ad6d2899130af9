/*
 * Launches the program once with both of its outputs piped, and gathers its output and exit status
 * in one Ending shared by the object and the pending read. The question about the exit status
 * starts it without blocking, so the answer stays empty until the main loop delivers the finished
 * read; running it to its end blocks instead. Whichever call comes first settles the way, as a
 * started program is not launched again.
 */
#include "ui/CommandLineRun.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/unit/FileOpenWatch.hpp"
#include "support/unit/TestPaths.hpp"

namespace vorn::test {
namespace {

// Takes what the process wrote and how it ended, once both pipes were read to their end.
void takeEnding(GSubprocess* process, bool read, char* standardOutput, char* standardError,
                CommandLineRun::Ending& ended) {
    if (standardOutput) ended.standardOutput = standardOutput;
    if (standardError) ended.standardError = standardError;
    g_free(standardOutput);
    g_free(standardError);
    // The exit status may be asked only of a process that exited by itself; a failed read or a
    // death by signal gives -1.
    ended.status = read && g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
    g_object_unref(process);
}

}  // namespace

std::optional<int> CommandLineRun::exitStatus() {
    if (!started_) start(false);
    return ended_->status;
}

bool CommandLineRun::succeeded() {
    const auto status = exitStatus();
    if (!status) return false;
    if (*status != 0) throw std::runtime_error("unexpected: " + ended_->standardError);
    return true;
}

void CommandLineRun::startUntilItOpens(const std::filesystem::path& file, const std::function<void()>& before) {
    // The watch stands before the program starts, so an opening right after the launch is not
    // missed.
    FileOpenWatch opened(file);
    before();
    (void)exitStatus();
    if (!opened.waitForOpening(std::chrono::seconds(60)))
        throw std::runtime_error("the program never opened " + file.string());
}

int CommandLineRun::runToEnd() {
    if (!started_) start(true);
    return ended_->status.value_or(-1);
}

void CommandLineRun::start(bool waitForEnd) {
    // Set before the launch, so a launch that fails is not tried again.
    started_ = true;
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(
        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
    g_subprocess_launcher_setenv(launcher, "XDG_DATA_HOME", dataHome_.c_str(), TRUE);
    const auto program = builtProgram("vornkavo");
    std::vector<const char*> argv{program.c_str()};
    for (const auto& argument : arguments_) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    GError* error = nullptr;
    GSubprocess* process = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    if (!process) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        // A status of -1 ends the polling: succeeded() then throws instead of reporting a program
        // still running.
        ended_->status = -1;
        return;
    }
    // Reads both pipes to their end, then takes the status: the program never waits on a full pipe.
    if (waitForEnd) {
        char* standardOutput = nullptr;
        char* standardError = nullptr;
        const bool read =
            g_subprocess_communicate_utf8(process, nullptr, nullptr, &standardOutput, &standardError, nullptr);
        takeEnding(process, read, standardOutput, standardError, *ended_);
        return;
    }
    g_subprocess_communicate_utf8_async(
        process, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // The callback owns this heap-held share of the Ending, so the result has somewhere to
            // go even when the CommandLineRun is gone by then.
            std::unique_ptr<std::shared_ptr<Ending>> ended(static_cast<std::shared_ptr<Ending>*>(data));
            auto* process = G_SUBPROCESS(source);
            char* standardOutput = nullptr;
            char* standardError = nullptr;
            const bool read =
                g_subprocess_communicate_utf8_finish(process, result, &standardOutput, &standardError, nullptr);
            takeEnding(process, read, standardOutput, standardError, **ended);
        },
        new std::shared_ptr<Ending>(ended_));
}

}  // namespace vorn::test
