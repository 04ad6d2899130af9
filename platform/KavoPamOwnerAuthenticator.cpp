/*
 * Runs the owner check program as a child process for each password and makes an answer of what it
 * prints and how it ends. evaluate spawns the child, hands it the password as input and leaves a
 * heap-allocated Check to GIO; checkFinished takes that Check back, parses the output and calls
 * the completion. The authenticator and its checks share one Cancellation: raising it in the
 * destructor runs killCheck for each running child and makes checkFinished return before the
 * completion.
 */
#include "platform/KavoPamOwnerAuthenticator.hpp"

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/System/VornProcessEnvironment.hpp"
#include "platform/KavoOwnerCheckReply.hpp"

#include <gio/gio.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vorn {
namespace {

using Answer = KavoDeviceOwnerAuthenticator::Answer;
using Verdict = KavoDeviceOwnerAuthenticator::Verdict;

// The processes `parent` started, as the kernel lists them for each of its threads.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code error;
    const auto tasks = "/proc/" + std::to_string(parent) + "/task";
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so a process that has already gone counts as childless.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    return children;
}

// Kills `root` and everything it started. A PAM module may start a program in a session of its own
// (pam_exec does), out of reach of a kill of the group, so the tree is walked; each process is
// stopped first, so that it starts nothing more meanwhile.
void killTree(pid_t root) {
    ::kill(root, SIGSTOP);
    // The children are listed while the parent is stopped but still alive: once it dies they pass
    // to another parent, and this walk could no longer find them.
    for (const pid_t child : childrenOf(root)) killTree(child);
    ::kill(root, SIGKILL);
}

// While the program has not been reaped, its id is still its own.
void killCheck(GCancellable*, gpointer process) {
    // The identifier is null once GIO has seen the process end; there is no tree left to walk
    // then.
    if (const char* id = g_subprocess_get_identifier(G_SUBPROCESS(process))) killTree(std::atoi(id));
    g_subprocess_force_exit(G_SUBPROCESS(process));
}

// The password as the program's input; its bytes are wiped when GIO lets them go.
GBytes* passwordInput(KavoOwnerPassword password) {
    // The password moves to the heap so that the bytes GIO reads stay at one address until the
    // free function deletes their owner. The view is taken after the move for the same reason.
    auto* owned = new KavoOwnerPassword(std::move(password));
    const auto text = owned->view();
    return g_bytes_new_with_free_func(
        text.data(), text.size(), [](gpointer data) { delete static_cast<KavoOwnerPassword*>(data); }, owned);
}

// What one check needs until its result arrives. It owns a reference to the process, and its share
// of the Cancellation keeps that alive after the authenticator has gone.
struct Check {
    GSubprocess* process;
    std::shared_ptr<Cancellation> stopped;
    gulong killer;
    KavoDeviceOwnerAuthenticator::Completion completion;

    ~Check() {
        // Disconnecting waits for a killCheck running in another thread and releases the
        // connection's own reference to the process. A killer of 0, which connecting to an already
        // cancelled object gives, is ignored.
        g_cancellable_disconnect(stopped->cancellable(), killer);
        g_object_unref(process);
    }
};

std::string exitDescription(GSubprocess* process) {
    if (g_subprocess_get_if_exited(process))
        return "it exited with status " + std::to_string(g_subprocess_get_exit_status(process));
    if (g_subprocess_get_if_signaled(process))
        return "it was ended by signal " + std::to_string(g_subprocess_get_term_sig(process));
    return "it ended";
}

void checkFinished(GObject* source, GAsyncResult* result, gpointer data) {
    // Ownership is taken first, so that every way out of this function frees the Check, the early
    // return for a cancelled one included.
    const std::unique_ptr<Check> check(static_cast<Check*>(data));
    GBytes* output = nullptr;
    GError* error = nullptr;
    const bool communicated = g_subprocess_communicate_finish(G_SUBPROCESS(source), result, &output, nullptr, &error);
    std::unique_ptr<GError, decltype(&g_error_free)> errorGuard(error, g_error_free);
    std::unique_ptr<GBytes, decltype(&g_bytes_unref)> outputGuard(output, g_bytes_unref);
    if (check->stopped->isCancelled()) return;
    Answer answer{Verdict::uncheckable, "the owner check program could not be asked: " +
                                            std::string(error ? error->message : "no reason given")};
    if (communicated) {
        gsize size = 0;
        // Empty output may come as null data with a size of 0; the empty view then reads as a
        // reply without a verdict.
        const auto* bytes = output ? static_cast<const char*>(g_bytes_get_data(output, &size)) : nullptr;
        answer = KavoOwnerCheckReply::read(std::string_view(bytes ? bytes : "", size));
        // A bad ending adds to the reason and leaves the verdict as read. A child killed before it
        // printed anything gives uncheckable with "the owner check program gave no verdict; it was
        // ended by signal 9".
        if (!g_subprocess_get_successful(check->process)) answer.reason += "; " + exitDescription(check->process);
    }
    check->completion(std::move(answer));
}

}  // namespace

KavoPamOwnerAuthenticator::KavoPamOwnerAuthenticator(std::string serviceName, std::filesystem::path program)
    : serviceName_(std::move(serviceName)), program_(std::move(program)) {}

KavoPamOwnerAuthenticator::~KavoPamOwnerAuthenticator() { stopped_->cancel(); }

std::filesystem::path KavoPamOwnerAuthenticator::installedProgram(const std::filesystem::path& programFolder) {
    // lexically_normal folds ".." parts by text alone, so the folders need not exist for the path
    // to be formed.
    return (programFolder / VORN_OWNER_CHECK_FROM_BINDIR / programName).lexically_normal();
}

std::filesystem::path KavoPamOwnerAuthenticator::installedProgram() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return installedProgram(error ? std::filesystem::path() : executable.parent_path());
}

void KavoPamOwnerAuthenticator::evaluate(KavoOwnerPassword password, Completion completion) {
    GSubprocessLauncher* launcher =
        g_subprocess_launcher_new(GSubprocessFlags(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE));
    // PAM's messages, which the log keeps, in the desktop's language like every program started here.
    auto environment = VornProcessEnvironment::forStartedPrograms();
    // The launcher wants a null-terminated array of C strings. These point into the strings of
    // environment, which therefore has to outlive the call that sets them.
    std::vector<gchar*> entries;
    for (auto& entry : environment) entries.push_back(entry.data());
    entries.push_back(nullptr);
    g_subprocess_launcher_set_environ(launcher, entries.data());
    GError* error = nullptr;
    GSubprocess* process =
        g_subprocess_launcher_spawn(launcher, &error, program_.c_str(), serviceName_.c_str(), nullptr);
    g_object_unref(launcher);
    if (!process) {
        Answer answer{Verdict::uncheckable,
                      "the owner check program " + program_.string() + " did not start: " + error->message};
        g_error_free(error);
        // Posted to the main thread instead of called here, so a failed start reaches the caller
        // the way a finished check does, after evaluate has returned.
        MainThread::post([completion = std::move(completion), answer = std::move(answer)] { completion(answer); });
        return;
    }
    // The reference from the spawn goes to the Check; this second one belongs to the cancellation
    // handler, whose destroy notify releases it.
    g_object_ref(process);
    const gulong killer = g_cancellable_connect(stopped_->cancellable(),
                                                G_CALLBACK((ExceptionBarrier::guarded<"owner-check", &killCheck>)),
                                                process, reinterpret_cast<GDestroyNotify>(g_object_unref));
    auto* check = new Check{process, stopped_, killer, std::move(completion)};
    GBytes* input = passwordInput(std::move(password));
    // From here on checkFinished owns the Check. GIO calls it once for each operation, a cancelled
    // one included, so nothing else may delete it.
    g_subprocess_communicate_async(process, input, stopped_->cancellable(),
                                   ExceptionBarrier::guarded<"owner-check", &checkFinished>, check);
    g_bytes_unref(input);
}

}  // namespace vorn
