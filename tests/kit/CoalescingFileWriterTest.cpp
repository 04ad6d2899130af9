#include "kit/Utilities/CoalescingFileWriter.hpp"
#include "kit/Utilities/FolderWriteLock.hpp"
#include "support/unit/FileMode.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono;
using vorn::CoalescingFileWriter;
using vorn::FileError;
using Refusing = CoalescingFileWriter::RefusedWrites;
using Files = std::vector<fs::path>;

namespace {

// What happens in a folder. Every atomic write creates a temporary file of its own
// (".<name>.XXXXXX"), so counting those counts writes: their names differ, and the kernel merges
// only identical events.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch() { ::close(fd_); }

    int writesOf(const std::string& name) {
        drain();
        const auto prefix = "." + name + ".";
        return static_cast<int>(std::count_if(created_.begin(), created_.end(),
                                              [&](const std::string& made) { return made.starts_with(prefix); }));
    }
    // Waits up to five seconds for `name` to be renamed into place.
    bool waitForReplacement(const std::string& name) {
        const auto deadline = steady_clock::now() + seconds(5);
        for (drain(); !replaced_.contains(name) && steady_clock::now() < deadline; drain()) {
            pollfd ready{fd_, POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(duration_cast<milliseconds>(deadline - steady_clock::now()).count()));
        }
        return replaced_.contains(name);
    }

private:
    void drain() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && (event->mask & IN_CREATE)) created_.emplace_back(event->name);
                if (event->len > 0 && (event->mask & IN_MOVED_TO)) replaced_.insert(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int fd_;
    std::vector<std::string> created_;
    std::set<std::string> replaced_;
};

std::string contentOf(const fs::path& file) { return vorn::readWholeFile(file).value_or("<missing>"); }

bool anyBytes(const std::string&) { return true; }

// A change whose first making waits until the test lets it go, so the test acts while its write is under way;
// made again (by a read), it gives its bytes at once.
class HeldWrite {
public:
    explicit HeldWrite(std::string bytes) : bytes_(std::move(bytes)) {}
    ~HeldWrite() { release(); }

    CoalescingFileWriter::Content content() {
        return [this] {
            if (!made_.exchange(true)) {
                started_.set_value();
                released_.wait();
            }
            return bytes_;
        };
    }
    bool started() { return startedFuture_.wait_for(seconds(5)) == std::future_status::ready; }
    void release() {
        if (!releasedOnce_.exchange(true)) release_.set_value();
    }

private:
    std::string bytes_;
    std::atomic<bool> made_ = false, releasedOnce_ = false;
    std::promise<void> started_, release_;
    std::future<void> startedFuture_ = started_.get_future();
    std::shared_future<void> released_ = release_.get_future().share();
};

class CoalescingFileWriterTest : public ::testing::Test {
protected:
    CoalescingFileWriter::FailureHandler recordFailures() {
        return [this](const fs::path& file, const FileError& error) {
            std::lock_guard lock(failuresMutex_);
            failures_.push_back(file.filename().string() + ": " + error.message);
        };
    }
    std::string readBytes(CoalescingFileWriter& writer, const fs::path& file = {}) {
        const auto read = writer.read(file.empty() ? file_ : file, anyBytes);
        if (!read.bytes) return "<error " + read.bytes.error().message + ">";
        return read.bytes->value_or("<none>");
    }
    std::vector<std::string> failures() {
        std::lock_guard lock(failuresMutex_);
        return failures_;
    }

    vorn::test::TemporaryDirectory temp_{"vorn-writer"};
    fs::path dir_ = temp_.path() / "store";
    fs::path file_ = dir_ / "feed.json";
    std::mutex failuresMutex_;
    std::vector<std::string> failures_;
};

TEST_F(CoalescingFileWriterTest, ManyChangesBecomeOneWriteOfTheLast) {
    fs::create_directory(dir_);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);  // made private
    FolderWatch watch(dir_);
    std::atomic<int> encoded = 0;
    CoalescingFileWriter writer(hours(1), recordFailures());
    for (int i = 0; i < 100; ++i) {
        writer.replace(file_, [i, &encoded] {
            ++encoded;
            return "version " + std::to_string(i);
        });
    }
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(contentOf(file_), "version 99");
    EXPECT_EQ(watch.writesOf("feed.json"), 1);
    EXPECT_EQ(encoded, 1);  // the bytes of earlier changes were never made
    EXPECT_EQ(vorn::test::fileModeOf(file_), 0600u);
    EXPECT_EQ(vorn::test::fileModeOf(dir_), 0700u);
    EXPECT_FALSE(writer.read(file_, anyBytes).pending);
    EXPECT_TRUE(failures().empty());
}

TEST_F(CoalescingFileWriterTest, AChangeReachesTheDiskWithinTheDelayWithoutAFlush) {
    fs::create_directory(dir_);
    FolderWatch watch(dir_);
    CoalescingFileWriter writer(milliseconds(20), recordFailures());
    writer.replace(file_, [] { return "soon"; });
    EXPECT_TRUE(watch.waitForReplacement("feed.json"));
    EXPECT_EQ(contentOf(file_), "soon");
}

// Writing now starts the changes handed over so far and returns before they are on disk (the
// quit goes on meanwhile); a change handed over afterwards keeps its delay until a flush.
TEST_F(CoalescingFileWriterTest, WritingNowStartsTheEarlierChangesWithoutWaitingForThem) {
    fs::create_directory(dir_);
    FolderWatch watch(dir_);
    const auto history = dir_ / "history.json";
    std::promise<void> returned;
    auto writeNowReturned = returned.get_future().share();
    std::atomic<bool> madeAfterReturn = false;
    CoalescingFileWriter writer(hours(1), recordFailures());
    writer.replace(file_, [&] {
        madeAfterReturn = writeNowReturned.wait_for(seconds(5)) == std::future_status::ready;
        return "settings";
    });
    writer.writeNow();
    returned.set_value();
    writer.replace(history, [] { return "later"; });
    EXPECT_TRUE(watch.waitForReplacement("feed.json"));
    EXPECT_TRUE(madeAfterReturn) << "writing now waited for the disk";
    EXPECT_EQ(contentOf(file_), "settings");
    EXPECT_FALSE(fs::exists(history));
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(contentOf(history), "later");
    EXPECT_TRUE(failures().empty());
}

// A file given a longer delay lags behind without holding up the others, and still reaches the
// disk at a flush and when the writer goes.
TEST_F(CoalescingFileWriterTest, AFileWithALongerDelayWaitsWithoutHoldingUpTheOthers) {
    fs::create_directory(dir_);
    FolderWatch watch(dir_);
    const auto history = dir_ / "history.json";
    {
        CoalescingFileWriter writer(milliseconds(20), recordFailures());
        writer.replace(
            history, [] { return "first"; }, hours(1));
        writer.replace(file_, [] { return "settings"; });
        EXPECT_TRUE(watch.waitForReplacement("feed.json"));
        EXPECT_FALSE(fs::exists(history));
        ASSERT_TRUE(writer.flush());
        EXPECT_EQ(contentOf(history), "first");

        writer.replace(
            history, [] { return "second"; }, hours(1));
    }
    EXPECT_EQ(contentOf(history), "second");
    EXPECT_TRUE(failures().empty());
}

// While an older change is being written, it still counts as pending; a newer change waits for
// it and lands last.
TEST_F(CoalescingFileWriterTest, ANewerChangeLandsAfterTheWriteUnderWay) {
    fs::create_directory(dir_);
    FolderWatch watch(dir_);
    HeldWrite older("older");
    CoalescingFileWriter writer(milliseconds(0), recordFailures());
    writer.replace(file_, older.content());
    ASSERT_TRUE(older.started());
    EXPECT_EQ(readBytes(writer), "older");

    writer.replace(file_, [] { return "newer"; });
    EXPECT_EQ(readBytes(writer), "newer");
    older.release();
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(contentOf(file_), "newer");
    EXPECT_EQ(watch.writesOf("feed.json"), 2);
}

TEST_F(CoalescingFileWriterTest, ARemovalReadsAsNoFileAndLandsInItsTurn) {
    ASSERT_TRUE(vorn::ensurePrivateDirectory(dir_));
    ASSERT_TRUE(vorn::writeFileAtomically(file_, "kept until removed"));
    CoalescingFileWriter writer(hours(1), recordFailures());

    writer.replace(file_, [] { return "replaced"; });
    writer.remove(file_);
    const auto read = writer.read(file_, anyBytes);
    EXPECT_TRUE(read.pending);
    ASSERT_TRUE(read.bytes);
    EXPECT_FALSE(*read.bytes);

    ASSERT_TRUE(writer.flush());
    EXPECT_FALSE(fs::exists(file_));
    writer.remove(file_);  // already gone: no failure
    EXPECT_TRUE(writer.flush());
}

TEST_F(CoalescingFileWriterTest, FailuresAreHeardOnceEachAndTheWorkerCarriesOn) {
    ASSERT_TRUE(vorn::writeFileAtomically(temp_.path() / "blocker", "a file where a folder belongs"));
    CoalescingFileWriter writer(hours(1), recordFailures());
    writer.replace(temp_.path() / "blocker" / "settings.json", [] { return "{}"; });
    writer.replace(file_, []() -> std::string { throw std::runtime_error("no bytes today"); });
    const auto first = writer.flush();
    ASSERT_FALSE(first);
    EXPECT_NE(first.error().message.find("blocker"), std::string::npos);  // the first failure
    const auto heard = failures();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NE(heard[0].find("settings.json: not a folder"), std::string::npos) << heard[0];
    EXPECT_NE(heard[1].find("feed.json: cannot write"), std::string::npos) << heard[1];
    EXPECT_NE(heard[1].find("no bytes today"), std::string::npos) << heard[1];

    writer.replace(file_, [] { return "fine"; });
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(contentOf(file_), "fine");
    EXPECT_EQ(failures().size(), 2u);
}

// A file deleted under the writer gets its newest bytes back: what it last wrote, or the write under way, never
// older bytes queued behind that write. A file it never held is left to its owner.
TEST_F(CoalescingFileWriterTest, AMissingFileGetsItsNewestBytesBackAndNeverOlderOnes) {
    fs::create_directory(dir_);
    const auto never = dir_ / "never.json";
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept from others' writes" : "the writer's own");
        CoalescingFileWriter writer(milliseconds(0), recordFailures(), Refusing::keepTrying);
        if (kept) writer.keepOthersWrites(file_);
        writer.replace(file_, [] { return "first"; });
        ASSERT_TRUE(writer.flush());
        fs::remove(file_);
        EXPECT_EQ(writer.takeOutsideChanges({file_, never}).missing, Files{never});
        ASSERT_TRUE(writer.flush());
        EXPECT_EQ(contentOf(file_), "first");

        fs::remove(file_);
        HeldWrite newer("newer");
        writer.replace(file_, newer.content());
        ASSERT_TRUE(newer.started());
        const auto changes = writer.takeOutsideChanges({file_});
        EXPECT_TRUE(changes.changed.empty() && changes.missing.empty());
        newer.release();
        ASSERT_TRUE(writer.flush());
        EXPECT_EQ(contentOf(file_), "newer");
    }
    EXPECT_TRUE(failures().empty());
}

// Another program holds the folder's lock: neither a read nor the outside step waits for the writes that wait for
// it. The command line's writes fail once the patience is over; the application's go ahead, compared with the disk
// first. The writes of one hold wait for it once between them.
TEST_F(CoalescingFileWriterTest, AHeldFolderLockHoldsUpOnlyTheWorker) {
    ASSERT_TRUE(vorn::ensurePrivateDirectory(dir_));
    const auto settings = dir_ / "settings.json";
    for (const auto refusing : {Refusing::drop, Refusing::keepTrying}) {
        const bool keepsTrying = refusing == Refusing::keepTrying;
        SCOPED_TRACE(keepsTrying ? "the application" : "the command line");
        CoalescingFileWriter writer(milliseconds(0), recordFailures(), refusing);
        for (const auto& file : {file_, settings}) {
            writer.keepOthersWrites(file);
            writer.replace(file, [] { return "before"; });
        }
        ASSERT_TRUE(writer.flush());
        auto held = vorn::FolderWriteLock::take(dir_, milliseconds(0));
        ASSERT_TRUE(held);

        const auto start = steady_clock::now();
        writer.replace(file_, [] { return "ours"; });
        writer.replace(settings, [] { return "ours too"; });
        std::this_thread::sleep_for(milliseconds(200));
        const auto stepStart = steady_clock::now();
        EXPECT_EQ(readBytes(writer), "ours");
        const auto changes = writer.takeOutsideChanges({file_, settings});
        EXPECT_LT(steady_clock::now() - stepStart, milliseconds(500)) << "the step waited for the write";
        EXPECT_TRUE(changes.changed.empty() && changes.overtaken.empty());

        const auto flushed = writer.flush();
        EXPECT_LT(steady_clock::now() - start, CoalescingFileWriter::folderLockPatience + milliseconds(1500));
        EXPECT_EQ(flushed.has_value(), keepsTrying);
        if (!flushed) {
            EXPECT_TRUE(flushed.error().folderLockBusy);
        }
        EXPECT_EQ(contentOf(file_), keepsTrying ? "ours" : "before");
        EXPECT_EQ(contentOf(settings), keepsTrying ? "ours too" : "before");
        EXPECT_TRUE(writer.refusedChanges().empty());
    }
}

// A write the disk refuses is kept and told of until it lands: tried again after a pause, at the outside step and
// at each flush, which returns its failure without waiting for it to land. A newer change takes its place, and a
// refusal for the same reason again is heard once.
TEST_F(CoalescingFileWriterTest, ARefusedChangeIsKeptAndTriedAgainUntilItLands) {
    const auto blocker = dir_;  // a file where the folder belongs
    ASSERT_TRUE(vorn::writeFileAtomically(blocker, "in the way"));
    std::atomic<int> told = 0;
    CoalescingFileWriter writer(milliseconds(0), recordFailures(), Refusing::keepTrying);
    writer.setRefusedListener([&] { ++told; });
    writer.replace(file_, [] { return "first"; });
    EXPECT_FALSE(writer.flush());
    ASSERT_EQ(writer.refusedChanges().size(), 1u);
    EXPECT_EQ(writer.refusedChanges()[0].file, file_);
    EXPECT_GE(told.load(), 1);
    writer.replace(file_, [] { return "second"; });
    EXPECT_EQ(readBytes(writer), "second");
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(failures().size(), 1u);

    fs::remove(blocker);
    (void)writer.takeOutsideChanges({file_});
    const auto landed = [&](const std::string& bytes) {
        const auto deadline = steady_clock::now() + seconds(5);
        while (contentOf(file_) != bytes && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(10));
        return contentOf(file_) == bytes;
    };
    EXPECT_TRUE(landed("second"));
    (void)writer.flush();  // the write that landed is settled
    EXPECT_TRUE(writer.refusedChanges().empty());

    // Refused again, then let be: the pause alone brings it.
    fs::remove_all(dir_);
    ASSERT_TRUE(vorn::writeFileAtomically(blocker, "in the way"));
    writer.replace(file_, [] { return "third"; });
    EXPECT_FALSE(writer.flush());
    fs::remove(blocker);
    EXPECT_TRUE(landed("third"));
    (void)writer.flush();
    EXPECT_TRUE(writer.refusedChanges().empty());
}

// A kept file another program wrote: the outside step drops the unwritten change for it and says so, as it does of
// a change whose write found that program's file. A file the owner could not use is kept off while it is there.
TEST_F(CoalescingFileWriterTest, AnotherProgramsFileWinsAndTheStepSaysWhoseChangeItOvertook) {
    ASSERT_TRUE(vorn::ensurePrivateDirectory(dir_));
    CoalescingFileWriter writer(hours(1), recordFailures(), Refusing::keepTrying);
    writer.keepOthersWrites(file_);
    writer.replace(file_, [] { return "ours"; });
    ASSERT_TRUE(writer.flush());
    auto changes = writer.takeOutsideChanges({file_});
    EXPECT_TRUE(changes.changed.empty() && changes.overtaken.empty()) << "its own write is no change";

    ASSERT_TRUE(vorn::writeFileAtomically(file_, "theirs"));
    writer.replace(file_, [] { return "ours again"; });
    changes = writer.takeOutsideChanges({file_});
    EXPECT_EQ(changes.changed, Files{file_});
    EXPECT_EQ(changes.overtaken, Files{file_});
    EXPECT_EQ(readBytes(writer), "theirs");
    ASSERT_TRUE(writer.flush());

    ASSERT_TRUE(vorn::writeFileAtomically(file_, "theirs later"));
    writer.replace(file_, [] { return "ours at once"; });
    const auto refused = writer.flush();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().changedUnderneath);
    changes = writer.takeOutsideChanges({file_});
    EXPECT_EQ(changes.changed, Files{file_});
    EXPECT_EQ(changes.overtaken, Files{file_});
    EXPECT_EQ(readBytes(writer), "theirs later");
    EXPECT_TRUE(writer.refusedChanges().empty()) << "another program's file is no refusal to try again";

    ASSERT_TRUE(vorn::writeFileAtomically(file_, "[{ cut"));
    EXPECT_TRUE(writer.read(file_, [](const std::string&) { return false; }).bytes);
    EXPECT_TRUE(writer.takeOutsideChanges({file_}).changed.empty()) << "the file it could not use is no news";
    writer.replace(file_, [] { return "over it"; });
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(contentOf(file_), "[{ cut");
    fs::remove(file_);
    writer.replace(file_, [] { return "where it was"; });
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(contentOf(file_), "where it was");
}

}  // namespace
