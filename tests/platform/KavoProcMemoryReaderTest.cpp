/*
 * Checks the memory figures of KavoProcMemoryReader, first against a made-up /proc with known
 * numbers, then against the real one. The made-up tree covers parentage, odd names and absent
 * files, so the expected sums can be worked out by hand. The real run forks a child under a web
 * process's name and waits for the total to grow.
 */
#include "platform/KavoProcMemoryReader.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace vorn {
namespace {

// One process folder of a made-up /proc.
void addProcess(const std::filesystem::path& root, int pid, int parent, const std::string& name,
                const std::string& extraStatus, std::optional<int> pssKilobytes) {
    const auto folder = root / std::to_string(pid);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "comm") << name << "\n";
    // The parent is the second field after the name's closing parenthesis, behind the state
    // letter.
    std::ofstream(folder / "stat") << pid << " (" << name << ") S " << parent << " " << pid << " 0 0 -1\n";
    std::ofstream(folder / "status") << "Name:\t" << name << "\n" << extraStatus;
    // Without a figure the file is not written at all. The Rss and Pss_Anon lines surround Pss
    // with numbers that must not be taken for it.
    if (pssKilobytes)
        std::ofstream(folder / "smaps_rollup") << "00400000-7fff [rollup]\nRss:             9999 kB\nPss:   "
                                                  "          "
                                               << *pssKilobytes << " kB\nPss_Anon:          1 kB\n";
}

TEST(KavoProcMemoryReader, ReadsTheHostsResidentSizeAndItsWebProcessesProportionalShares) {
    test::TemporaryDirectory proc;
    const auto root = proc.path();
    addProcess(root, 100, 1, "vornkavo-app", "VmPeak:\t 900000 kB\nVmRSS:\t   2048 kB\n", std::nullopt);
    addProcess(root, 200, 100, "bwrap", "", 50);                       // sandbox helper: not counted
    addProcess(root, 300, 200, "WebKitWebProces", "", 1000);           // grandchild through the sandbox
    addProcess(root, 301, 100, "WebKitNetworkPr", "", 500);            // direct child
    addProcess(root, 302, 301, "WebKitGPUProces", "", std::nullopt);   // no rollup: counts nothing
    addProcess(root, 400, 999, "WebKitWebProces", "", 7000);           // another program's
    // The stat line reads "500 (odd) S 999 (name) S 100". Stopping at the first closing
    // parenthesis would give parent 999 and lose process 501 below; the last one gives 100.
    addProcess(root, 500, 100, "odd) S 999 (name", "", std::nullopt);  // parentheses in the name
    addProcess(root, 501, 500, "WebKitWebProces", "", 250);
    std::filesystem::create_directories(root / "self");  // not a process id
    std::filesystem::create_directories(root / "600");   // a process that went away meanwhile

    const KavoProcMemoryReader reader(root, 100);
    EXPECT_EQ(reader.hostResidentBytes(), 2048u * 1024);
    // 1750 kB, or 1792000 bytes, from processes 300, 301 and 501; the helper's 50 kB and the 7000
    // kB under parent 999 stay out.
    EXPECT_EQ(reader.webProcessesBytes(), (1000u + 500 + 250) * 1024);

    // Nothing readable: zero, no failure.
    const KavoProcMemoryReader missing(root / "nowhere", 100);
    EXPECT_EQ(missing.hostResidentBytes(), 0u);
    EXPECT_EQ(missing.webProcessesBytes(), 0u);
    EXPECT_EQ(KavoProcMemoryReader(root, 200).hostResidentBytes(), 0u);  // a status without VmRSS
}

TEST(KavoProcMemoryReader, CountsAWebProcessOfThisProcessOnTheRealProcFileSystem) {
    const KavoProcMemoryReader reader;
    EXPECT_GT(reader.hostResidentBytes(), 1024u * 1024);
    const auto before = reader.webProcessesBytes();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The kernel keeps 15 characters of a name, which this one fills exactly.
        prctl(PR_SET_NAME, "WebKitWebProces");
        pause();
        _exit(0);
    }
    // The child may not have renamed itself yet, so the total is read again until it rises.
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return reader.webProcessesBytes() > before; }));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace vorn
