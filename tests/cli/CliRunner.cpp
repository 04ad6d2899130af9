/*
 * Runs a program as a child process and collects its output and exit code. The run variants all
 * end in runBinary, which applies the environment overrides and working directory kept in the
 * runner, feeds the input, waits for the end and turns GLib's buffers into strings. The
 * constructor sets a temporary data home and working directory for the child.
 */
#include "cli/CliRunner.hpp"
#include "support/unit/TestPaths.hpp"

#include <gio/gio.h>

#include <csignal>
#include <memory>
#include <stdexcept>

namespace vorn::test {
namespace {

// Takes over the reference and releases it, so the caller must not use bytes afterwards; null
// gives an empty string.
std::string takeBytes(GBytes* bytes) {
    if (!bytes) return {};
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string text(data ? data : "", size);
    g_bytes_unref(bytes);
    return text;
}

}  // namespace

CliRunner::CliRunner() : store_(storeRoot_.path() / "store"), cwd_(storeRoot_.path()) {
    // A program that stops reading its input must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    setEnv("XDG_DATA_HOME", dataHome_.path().string());
}

std::filesystem::path CliRunner::binary() { return builtProgram("vornkavo"); }

CliResult CliRunner::runOnStore(std::vector<std::string> args, const std::string& input) const {
    args.insert(args.begin(), {"--store-dir", store_.string()});
    return run(args, input);
}

CliResult CliRunner::run(const std::vector<std::string>& args, const std::string& input) const {
    return runBinary(binary(), args, input);
}

CliResult CliRunner::runBinary(const std::filesystem::path& program, const std::vector<std::string>& args,
                               const std::string& input) const {
    std::unique_ptr<GSubprocessLauncher, decltype(&g_object_unref)> launcher(
        g_subprocess_launcher_new(static_cast<GSubprocessFlags>(
            G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE)),
        g_object_unref);
    // Applied over the environment inherited from the test; nullopt removes a name, which differs
    // from setting it to empty.
    for (const auto& [name, value] : env_) {
        if (value)
            g_subprocess_launcher_setenv(launcher.get(), name.c_str(), value->c_str(), TRUE);
        else
            g_subprocess_launcher_unsetenv(launcher.get(), name.c_str());
    }
    g_subprocess_launcher_set_cwd(launcher.get(), cwd_.c_str());

    const auto path = program.string();
    // Points into path and args, which must outlive the spawn; the null at the end marks where the
    // list stops.
    std::vector<const char*> argv{path.c_str()};
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    GError* error = nullptr;
    GSubprocess* process = g_subprocess_launcher_spawnv(launcher.get(), argv.data(), &error);
    if (!process) {
        std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot start vornkavo: " + message);
    }
    GBytes* stdinBytes = g_bytes_new(input.data(), input.size());
    GBytes* out = nullptr;
    GBytes* err = nullptr;
    // Writes the input and drains both output pipes together, so a child that fills one pipe
    // cannot block the run.
    g_subprocess_communicate(process, stdinBytes, nullptr, &out, &err, &error);
    g_bytes_unref(stdinBytes);
    if (error) g_error_free(error);
    CliResult result;
    result.out = takeBytes(out);
    result.err = takeBytes(err);
    // A child ended by a signal has no exit status and is reported as -1.
    result.exitCode = g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
    g_object_unref(process);
    return result;
}

}  // namespace vorn::test
