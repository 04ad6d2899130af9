/*
 * Runs one program to its end on the calling thread and returns its exit code and captured output.
 * The runner creates two pipes, spawns the child in its own process group, closes its copies of
 * the write ends and hands the read ends to a supervisor. That supervisor loops on poll(2) over
 * the pipes, the child's exit and the two cancellation descriptors, until both pipes are closed
 * and the child is reaped. A cancel sends SIGTERM and, after the grace period, SIGKILL; a stop
 * goes straight to SIGKILL.
 */
#include "kit/System/VornProcessRunner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "kit/System/VornProcessEnvironment.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Owns one file descriptor, with -1 for none. A move leaves -1 in the source, so the descriptor is
// closed by one owner only.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read, write;
};

bool makePipe(Pipe& pipe) {
    int fds[2];
    // Close-on-exec keeps both ends out of children that other threads start meanwhile. The copies
    // dup2 makes in the spawned child don't carry the flag, so its stdout and stderr survive the
    // exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    pipe.read = Descriptor(fds[0]);
    pipe.write = Descriptor(fds[1]);
    return true;
}

// The tail of one stream, or all of it.
class CapturedStream {
public:
    explicit CapturedStream(bool keepAll) : keepAll_(keepAll) {}
    void append(std::string_view chunk) {
        bytes_.append(chunk);
        if (!keepAll_ && bytes_.size() > VornProcessRunner::tailLimit)
            bytes_.erase(0, bytes_.size() - VornProcessRunner::tailLimit);
    }
    std::string take() { return std::move(bytes_); }

private:
    bool keepAll_;
    std::string bytes_;
};

// The desktop's environment (its own values of what this process set for itself) with the run's additions.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overlay) {
    std::map<std::string, std::string> merged;
    for (const auto& entry : VornProcessEnvironment::forStartedPrograms()) {
        std::string_view text(entry);
        const auto equals = text.find('=');
        if (equals != std::string_view::npos) merged[std::string(text.substr(0, equals))] = text.substr(equals + 1);
    }
    // The run's entries go in last and so replace desktop ones of the same name.
    for (const auto& [key, value] : overlay) merged[key] = value;
    std::vector<std::string> out;
    for (const auto& [key, value] : merged) out.push_back(key + "=" + value);
    return out;
}

// The result points into the strings, which must stay alive and unchanged until the spawn returns;
// the closing null marks the end of the array.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// An exit with 3 gives 3; death by SIGTERM, signal 15, gives 128 + 15 = 143.
std::int32_t statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

VornProcessError launchError(int code) { return VornProcessError::launchFailed(code, std::strerror(code)); }

// Starts the child as the leader of a new process group, so that a cancel reaches whatever it
// started too, with every signal at its default and nothing blocked.
tl::expected<pid_t, VornProcessError> spawn(const VornProcessRun& run, Pipe& out, Pipe& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);
    if (run.workingDirectory) posix_spawn_file_actions_addchdir_np(&actions, run.workingDirectory->c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Group 0 makes the child's own pid the group id, which is what lets the supervisor signal
    // -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv{run.executable.string()};
    argv.insert(argv.end(), run.arguments.begin(), run.arguments.end());
    auto argvPointers = pointers(argv);
    auto envp = environmentWith(run.environment.value_or(std::map<std::string, std::string>{}));
    auto envpPointers = pointers(envp);

    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, and takes the path as given
    // without searching PATH.
    const int code =
        ::posix_spawn(&pid, run.executable.c_str(), &actions, &attributes, argvPointers.data(), envpPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (code != 0) return tl::unexpected(launchError(code));
    return pid;
}

// Reads both pipes as they fill and waits for the child, killing it when a cancelled child
// outlives its grace period.
class ChildSupervisor {
public:
    // Takes over the read ends of both pipes. The run and the tokens are held by address, so they
    // must outlive this object.
    ChildSupervisor(const VornProcessRun& run, const Cancellation* cancellation, const Cancellation* stop, pid_t pid,
                    Pipe& out, Pipe& err)
        : run_(run),
          cancellation_(cancellation),
          stop_(stop),
          pid_(pid),
          exitWatch_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))),
          out_(std::move(out.read)),
          err_(std::move(err.read)),
          stdout_(run.captureFullStdout),
          stderr_(false) {}

    // The pipes may reach their end before the child exits or after it, so the loop waits for all
    // three.
    void superviseToTheEnd() {
        while (out_.open() || err_.open() || !exited_) waitForSomething();
    }

    std::int32_t exitCode() const { return exitCode_; }
    std::string takeStdout() { return stdout_.take(); }
    std::string takeStderr() { return stderr_.take(); }

private:
    enum Slot { outSlot, errSlot, exitSlot, cancelSlot, stopSlot, slotCount };

    // The largest time point stands for "SIGKILL already sent", so it is never taken for a real
    // deadline.
    bool killed() const { return killDeadline_ == std::chrono::steady_clock::time_point::max(); }

    void waitForSomething() {
        std::array<pollfd, slotCount> fds{};
        fds[outSlot] = {out_.get(), POLLIN, 0};
        fds[errSlot] = {err_.get(), POLLIN, 0};
        fds[exitSlot] = {exited_ ? -1 : exitWatch_.get(), POLLIN, 0};
        // Once a deadline is set this slot gets -1, which poll ignores. A descriptor that stays
        // readable would otherwise end each poll at once, repeat the SIGTERM and push the deadline
        // back.
        const bool watchCancel = cancellation_ && !killDeadline_ && !exited_;
        fds[cancelSlot] = {watchCancel ? cancellation_->pollDescriptor() : -1, POLLIN, 0};
        const bool watchStop = stop_ && !killed() && !exited_;
        fds[stopSlot] = {watchStop ? stop_->pollDescriptor() : -1, POLLIN, 0};
        if (::poll(fds.data(), fds.size(), pollTimeout()) < 0 && errno != EINTR) return;

        // A hang-up shows in revents too, so a pipe closed by its writers is still read to its end
        // and then dropped.
        if (fds[outSlot].revents) drain(out_, stdout_);
        if (fds[errSlot].revents) drain(err_, stderr_);
        if (fds[cancelSlot].revents) {
            // Not reaped yet, so the id is still the child's.
            ::kill(-pid_, SIGTERM);
            killDeadline_ = std::chrono::steady_clock::now() + run_.terminationGrace;
        }
        // Stopping all work, as quitting does, waits out no grace.
        if (fds[stopSlot].revents) killDeadline_ = std::chrono::steady_clock::now();
        // Reaping comes before the deadline check: once the child is reaped its id may be reused,
        // so exited_ must already bar the SIGKILL. Without a process descriptor each round has to
        // look.
        if (!exited_ && (fds[exitSlot].revents || !exitWatch_.open())) reapIfExited();
        if (!exited_ && killDeadline_ && std::chrono::steady_clock::now() >= *killDeadline_) {
            ::kill(-pid_, SIGKILL);
            killDeadline_ = std::chrono::steady_clock::time_point::max();
        }
    }

    // Without a process descriptor (an old kernel) the exit is noticed by looking every 50 ms.
    int pollTimeout() const {
        int timeout = exitWatch_.open() || exited_ ? -1 : 50;
        if (killDeadline_ && !exited_ && !killed()) {
            // Rounding up keeps poll from waking just short of the deadline and spinning on a zero
            // timeout: 0.4 ms left waits 1 ms, and a deadline already past waits 0. With 1200 ms
            // left, the timeout is 1200 when the exit is watched and 50 when it is looked for.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*killDeadline_ - std::chrono::steady_clock::now());
            const int leftMs = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
            timeout = timeout < 0 ? leftMs : std::min(timeout, leftMs);
        }
        return timeout;
    }

    void drain(Descriptor& fd, CapturedStream& stream) {
        char buffer[65536];
        // One read per round, so a busy stream holds up neither the other one nor the deadline;
        // poll reports whatever is left next time. The pipe is blocking, so this is called only
        // after poll has reported it.
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        // Zero means that every writer has closed the pipe; other read errors end the stream as
        // well.
        if (n <= 0) {
            fd.reset();
            return;
        }
        const std::string_view chunk(buffer, static_cast<std::size_t>(n));
        stream.append(chunk);
        if (run_.onOutput && UnicodeText::isValidUtf8(chunk)) run_.onOutput(chunk);
    }

    void reapIfExited() {
        siginfo_t info{};
        // WNOWAIT looks without reaping, and si_pid stays 0 while the child runs. The waitpid
        // below therefore meets a child that has already ended and doesn't block.
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
            return;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        exitCode_ = statusOf(status);
        exited_ = true;
    }

    const VornProcessRun& run_;
    const Cancellation* cancellation_;
    const Cancellation* stop_;
    pid_t pid_;
    Descriptor exitWatch_;
    Descriptor out_, err_;
    CapturedStream stdout_, stderr_;
    bool exited_ = false;
    std::int32_t exitCode_ = -1;
    // Empty until a cancel or stop arrives, then the time at which SIGKILL is due.
    std::optional<std::chrono::steady_clock::time_point> killDeadline_;
};

}  // namespace

tl::expected<VornProcessResult, VornProcessError> VornProcessRunner::run(const VornProcessRun& run) {
    // The run's own token takes precedence over that of the current worker.
    const Cancellation* cancellation = run.cancellation ? run.cancellation.get() : Cancellation::ofCurrentWorker();
    if (cancellation && cancellation->isCancelled()) return tl::unexpected(VornProcessError::cancelled());
    Pipe out, err;
    if (!makePipe(out) || !makePipe(err)) return tl::unexpected(launchError(errno));
    auto pid = spawn(run, out, err);
    if (!pid) return tl::unexpected(pid.error());
    // With these copies open the pipes would never reach their end, and the supervisor would wait
    // forever.
    out.write.reset();
    err.write.reset();

    ChildSupervisor child(run, cancellation, Cancellation::stopOfCurrentWorker(), *pid, out, err);
    child.superviseToTheEnd();
    // A cancel wins over the result, even when the child had finished by itself, and its output is
    // dropped.
    if (cancellation && cancellation->isCancelled()) return tl::unexpected(VornProcessError::cancelled());
    return VornProcessResult{child.exitCode(), child.takeStdout(), child.takeStderr()};
}

}  // namespace vorn
