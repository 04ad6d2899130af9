#include "platform/KavoEngineProcesses.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace vorn {
namespace {

// A program that only waits, under the name of one of the engine's programs (the kernel names a
// process after its file).
std::filesystem::path waiterNamed(const test::TemporaryDirectory& folder, const std::string& name) {
    const auto path = folder.path() / name;
    std::filesystem::copy_file("/bin/sleep", path);
    return path;
}

// A child of this process that runs `command` in a shell, as the sandbox runs the engine's programs
// under a helper of its own; the id of the program the shell started in the background.
struct ShellChild {
    explicit ShellChild(const std::string& command) {
        shell = ::popen((command + " & echo $!; wait").c_str(), "r");
        if (shell) (void)std::fscanf(shell, "%d", &started);
    }
    ~ShellChild() {
        if (started > 0) ::kill(started, SIGKILL);
        if (shell) ::pclose(shell);
    }
    FILE* shell = nullptr;
    int started = 0;
};

pid_t startChild(const std::filesystem::path& program) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program.c_str(), program.c_str(), "600", nullptr);
        ::_exit(127);
    }
    return child;
}

// Started by a child that leaves at once: the program is then another's, as far as this one knows.
pid_t startOrphan(const std::filesystem::path& program) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const pid_t middle = ::fork();
    if (middle == 0) {
        const pid_t orphan = startChild(program);
        (void)::write(pipe[1], &orphan, sizeof orphan);
        ::_exit(0);
    }
    pid_t orphan = -1;
    (void)::read(pipe[0], &orphan, sizeof orphan);
    ::close(pipe[0]);
    ::close(pipe[1]);
    ::waitpid(middle, nullptr, 0);
    return orphan;
}

bool runs(pid_t process, const std::string& name) {
    std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
    std::string found;
    std::getline(comm, found);
    return found == name;
}

bool lowestPriority(pid_t process) {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(process)) == 19 && errno == 0;
}

// Web processes right under this one and under a helper yield; the network process, and a web
// process of another program, keep their priority.
TEST(KavoEngineProcesses, PutsEveryWebProcessUnderTheHostAndNothingElseAtTheLowestPriority) {
    test::TemporaryDirectory folder;
    const auto web = waiterNamed(folder, "WebKitWebProcess");
    const auto network = waiterNamed(folder, "WebKitNetworkProcess");
    const pid_t directWeb = startChild(web);
    const pid_t networkProcess = startChild(network);
    ShellChild sandboxed(web.string() + " 600");
    ASSERT_GT(sandboxed.started, 0);
    const pid_t othersWeb = startOrphan(web);
    ASSERT_GT(othersWeb, 0);
    ASSERT_TRUE(test::iterateMainContextUntil([&] {
        return runs(directWeb, "WebKitWebProces") && runs(sandboxed.started, "WebKitWebProces") &&
               runs(othersWeb, "WebKitWebProces") && runs(networkProcess, "WebKitNetworkPr");
    }));

    KavoEngineProcesses().yieldWebProcesses();

    EXPECT_TRUE(lowestPriority(directWeb));
    EXPECT_TRUE(lowestPriority(sandboxed.started));
    EXPECT_FALSE(lowestPriority(networkProcess));
    EXPECT_FALSE(lowestPriority(othersWeb));
    for (const pid_t process : {directWeb, networkProcess, othersWeb}) ::kill(process, SIGKILL);
    ::waitpid(directWeb, nullptr, 0);
    ::waitpid(networkProcess, nullptr, 0);
}

}  // namespace
}  // namespace vorn
