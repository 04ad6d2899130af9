/*
 * Runs a child process through GLib and gathers what it printed and how it ended, while the main
 * loop keeps turning. Two asynchronous requests, one for the pipes and one for the process's end,
 * report into local variables that the function polls. A child still running at the limit is
 * killed, and the loop turns again for its late answers.
 */
#include "ui/ProgramRun.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>
#include <utility>

#include "support/unit/MainLoopWait.hpp"

namespace vorn::test {

ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment, std::chrono::seconds limit) {
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(
        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
    for (const auto& [name, value] : environment)
        g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
    std::vector<const char*> argv;
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    // GLib reads up to this null; the pointers before it borrow from `arguments`.
    argv.push_back(nullptr);
    GError* error = nullptr;
    GSubprocess* program = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    ProgramRun run;
    if (!program) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return run;
    }
    // Standard output, then standard error.
    std::optional<std::pair<std::string, std::string>> output;
    g_subprocess_communicate_utf8_async(
        program, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            gchar* text = nullptr;
            gchar* errors = nullptr;
            // A failed read leaves both texts null, which still fills `output`, with empty
            // strings, so the wait below can end.
            g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, &text, &errors, nullptr);
            *static_cast<std::optional<std::pair<std::string, std::string>>*>(data) = {text ? text : "",
                                                                                       errors ? errors : ""};
            g_free(text);
            g_free(errors);
        },
        &output);
    bool ended = false;
    // The pipes can close before the process ends, so its end is awaited separately.
    g_subprocess_wait_async(
        program, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            g_subprocess_wait_finish(G_SUBPROCESS(source), result, nullptr);
            *static_cast<bool*>(data) = true;
        },
        &ended);
    EXPECT_TRUE(iterateMainContextUntil([&] { return output.has_value() && ended; }, limit));
    // A program that returns 3 gives exitStatus 3 and no signal; one ended by SIGTERM gives signal
    // 15 and no exitStatus. Both are read before the kill below, so a run past its limit has
    // neither.
    if (ended && g_subprocess_get_if_exited(program)) run.exitStatus = g_subprocess_get_exit_status(program);
    if (ended && g_subprocess_get_if_signaled(program)) run.signal = g_subprocess_get_term_sig(program);
    if (!ended) {
        g_subprocess_force_exit(program);
        // The answers still to come write into this frame.
        iterateMainContextUntil([&] { return output.has_value() && ended; });
    }
    g_object_unref(program);
    if (output) std::tie(run.output, run.errors) = *output;
    std::fputs(run.errors.c_str(), stderr);
    return run;
}

}  // namespace vorn::test
