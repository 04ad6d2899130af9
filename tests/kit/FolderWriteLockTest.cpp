/*
 * Checks the folder lock against a real second process, since the holder's process id has to be
 * reported. A forked child takes the lock with flock and signals through a pipe, so the parent
 * asks for the lock only once it is really held. Killing and reaping that child frees the lock for
 * the later steps.
 */
#include "kit/Utilities/FolderWriteLock.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

using namespace std::chrono;
using vorn::FolderWriteLock;

namespace {

// Another process that takes the folder's lock and keeps it until it is killed, as a stopped program would.
class OtherHolder {
public:
    explicit OtherHolder(const std::filesystem::path& folder) {
        // Without this signal the parent could ask for the lock before the child had it, and win.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            ::flock(descriptor, LOCK_EX);
            const char taken = 'x';
            (void)!::write(ready[1], &taken, 1);
            // The lock lasts as long as the descriptor stays open, so the child must neither close
            // it nor exit.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char taken = 0;
        // Blocks until the child has passed its flock call.
        EXPECT_EQ(::read(ready[0], &taken, 1), 1);
        ::close(ready[0]);
    }
    ~OtherHolder() { release(); }
    // Waiting for the child matters: once it is reaped its descriptors are closed, so a take with
    // no waiting time can succeed at once. A second call, such as the destructor's, does nothing.
    void release() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Kept from reaching kill() by the check above, where -1 would address every process the
        // user may signal.
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST(FolderWriteLock, GivesUpOnAHolderThatKeepsItAndNamesThatProcess) {
    vorn::test::TemporaryDirectory dir;
    OtherHolder other(dir.path());

    const auto started = steady_clock::now();
    auto taken = FolderWriteLock::take(dir.path(), milliseconds(300));
    const auto waited = steady_clock::now() - started;

    ASSERT_FALSE(taken);
    // The lower bound shows that the whole waiting time was used; the upper one is loose enough
    // for a slow machine.
    EXPECT_GE(waited, milliseconds(300));
    EXPECT_LT(waited, seconds(5));
    EXPECT_NE(taken.error().holder.find("(process " + std::to_string(other.pid()) + ")"), std::string::npos)
        << taken.error().holder;
    EXPECT_EQ(FolderWriteLock::holderOf(dir.path()), taken.error().holder);
}

TEST(FolderWriteLock, IsTakenOnceTheHolderLetsGoAndKeepsOthersOutWhileHeld) {
    vorn::test::TemporaryDirectory dir;
    OtherHolder other(dir.path());
    ASSERT_FALSE(FolderWriteLock::take(dir.path(), milliseconds(0)));
    other.release();

    auto taken = FolderWriteLock::take(dir.path(), milliseconds(0));
    ASSERT_TRUE(taken);
    EXPECT_TRUE(FolderWriteLock::holderOf(dir.path()).find(std::to_string(::getpid())) != std::string::npos);
    // A second open of the folder, even in this process, waits like another program.
    EXPECT_FALSE(FolderWriteLock::take(dir.path(), milliseconds(20)));
    // Ownership moves with the object, so the folder must still be locked afterwards.
    auto moved = std::move(*taken);
    EXPECT_FALSE(FolderWriteLock::take(dir.path(), milliseconds(0)));
}

TEST(FolderWriteLock, AFolderThatCannotBeOpenedHoldsNothing) {
    vorn::test::TemporaryDirectory dir;
    // A missing folder counts as taken rather than as an error, and it has no holder to name.
    EXPECT_TRUE(FolderWriteLock::take(dir.path() / "gone", milliseconds(0)));
    EXPECT_EQ(FolderWriteLock::holderOf(dir.path() / "gone"), "");
    EXPECT_EQ(FolderWriteLock::holderOf(dir.path()), "");
}

}  // namespace
