/*
 * Runs real child processes through VornProcessRunner::run and checks what comes back: a result
 * with the exit code and the captured bytes of both streams, or an error if the child could not be
 * launched or was cancelled. One VornProcessRun describes the run and carries the output callback
 * and the cancellation token, through which a test acts while the child is alive. ran() unwraps
 * runs that should succeed, while tests that expect an error call run() directly. The last part
 * checks the error texts and the search for a program's path.
 */
#include "kit/System/VornProcessRunner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>

#include "kit/Localization/ToolkitMessageLanguage.hpp"
#include "kit/System/VornBinaryLocator.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using vorn::test::ScopedEnvironment;
using vorn::test::TemporaryDirectory;

namespace {

// The children are small shell scripts: the runner itself never goes through a shell.
VornProcessRun shell(const std::string& script) {
    VornProcessRun run;
    run.executable = "/bin/sh";
    run.arguments = {"-c", script};
    return run;
}

// For runs that should launch: a nonzero exit code still passes here. The message is put together
// only if the expectation fails, so error() is not called on a success; after a failure the empty
// result lets the test go on.
VornProcessResult ran(const VornProcessRun& run) {
    auto result = VornProcessRunner::run(run);
    EXPECT_TRUE(result) << result.error().describe(VornLanguage::en);
    return result ? *result : VornProcessResult{};
}

// "BEGIN" followed by x's, `total` bytes in all, written to `fd`.
std::string writeMarked(std::size_t total, int fd) {
    // BEGIN takes 5 of the bytes, so total must be at least 5 or the unsigned subtraction wraps;
    // for 10 the script adds 5 x's.
    return "printf BEGIN >&" + std::to_string(fd) + "; head -c " + std::to_string(total - 5) +
           " /dev/zero | tr '\\0' x >&" + std::to_string(fd);
}

TEST(VornProcessRunner, KeepsTheTailOfEachStreamUnlessAllOfStandardOutputIsWanted) {
    struct Case {
        std::size_t stdoutBytes, stderrBytes;
        bool captureFullStdout;
        std::size_t keptStdout, keptStderr;
    };
    // The limit is 32768 bytes a stream. Output of exactly that size is kept whole; of 100000
    // bytes the first 67232 go, and BEGIN with them. captureFullStdout lifts the limit for
    // standard output alone.
    const Case cases[] = {
        {10, 40000, false, 10, 32768},
        {32768, 32768, false, 32768, 32768},
        {100000, 100000, true, 100000, 32768},
        {100000, 10, false, 32768, 10},
    };
    for (const auto& c : cases) {
        auto run = shell(writeMarked(c.stdoutBytes, 1) + "; " + writeMarked(c.stderrBytes, 2));
        run.captureFullStdout = c.captureFullStdout;
        const auto result = ran(run);
        EXPECT_EQ(result.stdoutBytes.size(), c.keptStdout) << c.stdoutBytes;
        EXPECT_EQ(result.stderrBytes.size(), c.keptStderr) << c.stderrBytes;
        // Kept whole exactly when nothing was dropped: the oldest bytes go first.
        EXPECT_EQ(result.stdoutBytes.starts_with("BEGIN"), c.keptStdout == c.stdoutBytes);
        EXPECT_EQ(result.stderrBytes.starts_with("BEGIN"), c.keptStderr == c.stderrBytes);
    }
}

TEST(VornProcessRunner, AChildFillingBothPipesAtOnceNeverStalls) {
    // Each stream far beyond a pipe's buffer, written alternately.
    const auto result =
        ran(shell("i=0; while [ $i -lt 40 ]; do head -c 65536 /dev/zero; head -c 65536 /dev/zero >&2; "
                  "i=$((i+1)); done"));
    // 40 rounds of 65536 bytes make 2621440 on each stream. A runner that read one pipe to its end
    // first would leave the child blocked on the other, and this line would not be reached.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdoutBytes.size(), VornProcessRunner::tailLimit);
    EXPECT_EQ(result.stderrBytes.size(), VornProcessRunner::tailLimit);
}

TEST(VornProcessRunner, ReportsExitStatusesAsResults) {
    // A child ended by a signal is given as 128 plus the signal's number, as a shell does: 137 for
    // SIGKILL.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", 128 + 9}, {"echo oops >&2; exit 1", 1}};
    for (const auto& [script, code] : cases) EXPECT_EQ(ran(shell(script)).exitCode, code) << script;
    const auto failed = ran(shell("printf 'no such thing\\n' >&2; exit 2"));
    EXPECT_EQ(failed.stderrString(), "no such thing\n");
}

TEST(VornProcessRunner, StandardInputIsAtItsEndAtOnce) {
    // cat ends with 0 as soon as it meets the end of its input; on an inherited terminal it would
    // wait.
    const auto result = ran(shell("cat; echo \"read $?\""));
    EXPECT_EQ(result.stdoutString(), "read 0\n");
}

TEST(VornProcessRunner, EnvironmentOverlayAndWorkingDirectory) {
    TemporaryDirectory dir;
    ScopedEnvironment inherited("VORN_RUNNER_PROBE", "kept");
    auto run = shell("echo \"$PATH|$VORN_RUNNER_PROBE|$(pwd)\"");
    EXPECT_EQ(ran(run).stdoutString().find(std::string("|kept|")) != std::string::npos, true);

    // The map is laid over the inherited environment: PATH is replaced, and the probe it doesn't
    // name still reaches the child.
    run.environment = std::map<std::string, std::string>{{"PATH", "/bin:/usr/bin:/only-here"}};
    run.workingDirectory = dir.path();
    EXPECT_EQ(ran(run).stdoutString(), "/bin:/usr/bin:/only-here|kept|" + dir.path().string() + "\n");
    EXPECT_NE(std::getenv("PATH"), std::string("/bin:/usr/bin:/only-here"));
}

// This process's $LANGUAGE follows the interface language for its libraries; a program it starts gets the desktop's.
TEST(VornProcessRunner, ChildrenGetTheDesktopsMessageLanguage) {
    ScopedEnvironment desktop("LANGUAGE", "sv_SE:en");
    ToolkitMessageLanguage::use(VornLanguage::ar);
    EXPECT_EQ(ran(shell("echo \"$LANGUAGE\"")).stdoutString(), "sv_SE:en\n");
}

TEST(VornProcessRunner, ALaunchThatFailsIsTheSystemsError) {
    TemporaryDirectory dir;
    // Written without execute permission, so launching it gives EACCES whatever its text.
    const auto plainFile = dir / "not-a-program";
    std::ofstream(plainFile) << "#!/bin/sh\necho hi\n";
    struct Case {
        VornProcessRun run;
        int code;
    };
    // The shell itself exists, so ENOENT can come only from the missing working directory.
    auto badFolder = shell("true");
    badFolder.workingDirectory = dir / "missing";
    VornProcessRun missing, notExecutable;
    missing.executable = dir / "nowhere";
    notExecutable.executable = plainFile;
    for (const auto& c : {Case{missing, ENOENT}, Case{notExecutable, EACCES}, Case{badFolder, ENOENT}}) {
        auto result = VornProcessRunner::run(c.run);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), VornProcessError::Kind::launchFailed);
        EXPECT_EQ(result.error().code(), c.code);
        EXPECT_EQ(result.error().describe(VornLanguage::tr), std::strerror(c.code));
    }
}

TEST(VornProcessRunner, OutputIsReportedAsItArrivesFromBothStreamsUnlessItIsNotText) {
    // The lock keeps the string whole if chunks of the two streams come in on different threads.
    std::mutex lock;
    std::string seen;
    auto record = [&](std::string_view chunk) {
        std::lock_guard guard(lock);
        seen.append(chunk);
    };
    auto run = shell("printf 'one\\n'; printf 'two\\n' >&2; printf 'three\\n'");
    run.onOutput = record;
    ran(run);
    // Two pipes have no common order, so only the presence of the words is checked.
    for (const char* word : {"one", "two", "three"}) EXPECT_NE(seen.find(word), std::string::npos) << word;

    // A chunk that is not UTF-8 is captured, not reported; the text form repairs it.
    seen.clear();
    // The octal bytes are FF and FE, which occur nowhere in UTF-8; the text form turns each into
    // U+FFFD, the bytes EF BF BD.
    auto binary = shell("printf 'a\\377\\376b'");
    binary.onOutput = record;
    const auto result = ran(binary);
    EXPECT_EQ(seen, "");
    EXPECT_EQ(result.stdoutBytes,
              "a\xff\xfe"
              "b");
    EXPECT_EQ(result.stdoutString(),
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");
}

TEST(VornProcessRunner, ATokenCancelledBeforeTheRunStartsNothing) {
    TemporaryDirectory dir;
    auto run = shell("touch " + (dir / "started").string());
    run.cancellation = std::make_shared<Cancellation>();
    run.cancellation->cancel();
    // The second attempt shows that a token stays cancelled after a run has been refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto result = VornProcessRunner::run(run);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), VornProcessError::cancelled());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "started"));
}

TEST(VornProcessRunner, CancellingARunningChildEndsItAndDropsItsOutput) {
    auto run = shell("echo ready; sleep 60");
    run.cancellation = std::make_shared<Cancellation>();
    // Cancelling from the output callback makes sure that the child is already running. The lambda
    // reaches the token through run, which outlives the call.
    run.onOutput = [&](std::string_view) { run.cancellation->cancel(); };
    auto result = VornProcessRunner::run(run);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), VornProcessError::Kind::cancelled);
    EXPECT_EQ(result.error().describe(VornLanguage::en), "Operation cancelled.");
    EXPECT_EQ(result.error().describe(VornLanguage::tr), "İşlem iptal edildi.");
}

TEST(VornProcessRunner, AChildThatIgnoresTerminationIsKilledAfterItsGrace) {
    // The shell and its sleep both ignore SIGTERM; only the kill at the end of the grace stops them.
    auto run = shell("trap '' TERM; echo ready; sleep 60; echo survived");
    run.terminationGrace = std::chrono::milliseconds(200);
    run.cancellation = std::make_shared<Cancellation>();
    std::atomic<bool> survived = false;
    run.onOutput = [&](std::string_view chunk) {
        // If only the sleep were killed, the shell would go on to its last echo, so both have to
        // end.
        if (chunk.find("survived") != std::string_view::npos) survived = true;
        run.cancellation->cancel();
    };
    auto result = VornProcessRunner::run(run);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), VornProcessError::Kind::cancelled);
    EXPECT_FALSE(survived);
}

TEST(VornProcessRunner, ACancelAfterTheRunOnlyMarksTheToken) {
    auto run = shell("echo done");
    run.cancellation = std::make_shared<Cancellation>();
    EXPECT_EQ(ran(run).stdoutString(), "done\n");
    run.cancellation->cancel();
    EXPECT_TRUE(run.cancellation->isCancelled());
    EXPECT_FALSE(VornProcessRunner::run(run));
}

TEST(VornProcessError, DescribesItselfInTheUsersLanguage) {
    // Standard error made only of white space says nothing, so the exit code is named instead;
    // otherwise the child's own words are shown without the line end, in whichever language is
    // asked for.
    const auto blank = VornProcessError::nonZeroExit(2, " \n\t\n");
    const auto worded = VornProcessError::nonZeroExit(2, "denied\n");
    for (auto language : {VornLanguage::en, VornLanguage::tr, VornLanguage::de}) {
        EXPECT_EQ(blank.describe(language), "Process exited with code 2.");
        EXPECT_EQ(worded.describe(language), "denied");
    }
    EXPECT_EQ(VornProcessError::binaryNotFound("brevik-cli").describe(VornLanguage::en),
              "Required executable 'brevik-cli' was not found.");
    EXPECT_EQ(VornProcessError::binaryNotFound("brevik-cli").describe(VornLanguage::tr),
              "Gerekli 'brevik-cli' aracı bulunamadı.");
}

class BinaryLocatorTest : public ::testing::Test {
protected:
    // Without the flag the file gets read permission only, for candidates that the search has to
    // pass over.
    static void makeProgram(const std::filesystem::path& path, bool executable = true) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        std::filesystem::permissions(
            path, executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read);
    }
    TemporaryDirectory dir_;
};

TEST_F(BinaryLocatorTest, SearchesResourcesExtrasPrefixesThenPathInOrder) {
    const auto resources = dir_ / "share";
    // A program of this name also exists in /usr/bin, so this copy shows that the resources' bin
    // folder comes first.
    makeProgram(resources / "bin" / "true");
    EXPECT_EQ(VornBinaryLocator::locate("true", resources, {}), resources / "bin" / "true");
    // Without the resources folder the install prefixes come first.
    EXPECT_EQ(VornBinaryLocator::locate("true", std::nullopt, {}), "/usr/bin/true");

    // The first folder has the name but not the permission, so the search goes on to the next
    // instead of giving up.
    makeProgram(dir_ / "extra" / "vorn-tool", false);
    makeProgram(dir_ / "later" / "vorn-tool");
    EXPECT_EQ(VornBinaryLocator::locate("vorn-tool", resources, {(dir_ / "extra").string(), (dir_ / "later").string()}),
              dir_ / "later" / "vorn-tool");

    makeProgram(dir_ / "p1" / "vorn-path-tool", false);
    makeProgram(dir_ / "p2" / "vorn-path-tool");
    // The doubled and outer colons make empty entries, which must not stop the search before p2.
    ScopedEnvironment path("PATH", "::" + (dir_ / "p1").string() + "::" + (dir_ / "p2").string() + ":");
    EXPECT_EQ(VornBinaryLocator::locate("vorn-path-tool", std::nullopt, {}), dir_ / "p2" / "vorn-path-tool");
    EXPECT_FALSE(VornBinaryLocator::locate("vorn-no-such-tool", resources, {}));
}

}  // namespace
