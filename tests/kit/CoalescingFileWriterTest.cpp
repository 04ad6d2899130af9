#include "kit/Utilities/CoalescingFileWriter.hpp"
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
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono;
using vorn::CoalescingFileWriter;
using vorn::FileError;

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

class CoalescingFileWriterTest : public ::testing::Test {
protected:
    CoalescingFileWriter::FailureHandler recordFailures() {
        return [this](const fs::path& file, const FileError& error) {
            std::lock_guard lock(failuresMutex_);
            failures_.push_back(file.filename().string() + ": " + error.message);
        };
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
    EXPECT_FALSE(writer.pendingChange(file_));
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
    std::promise<void> started, release;
    auto released = release.get_future().share();
    CoalescingFileWriter writer(milliseconds(0), recordFailures());
    writer.replace(file_, [&started, released] {
        started.set_value();
        released.wait();
        return std::string("older");
    });
    ASSERT_EQ(started.get_future().wait_for(seconds(5)), std::future_status::ready);
    const auto underWay = writer.pendingChange(file_);
    ASSERT_TRUE(underWay);

    writer.replace(file_, [] { return "newer"; });
    EXPECT_NE(writer.pendingChange(file_), underWay);
    release.set_value();
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(contentOf(file_), "newer");
    EXPECT_EQ(watch.writesOf("feed.json"), 2);
}

TEST_F(CoalescingFileWriterTest, RemovingAndDiscardingFollowTheSameOrder) {
    ASSERT_TRUE(vorn::ensurePrivateDirectory(dir_));
    ASSERT_TRUE(vorn::writeFileAtomically(file_, "kept until removed"));
    const auto other = dir_ / "settings.json";
    CoalescingFileWriter writer(hours(1), recordFailures());

    writer.replace(file_, [] { return "replaced"; });
    writer.remove(file_);
    ASSERT_TRUE(writer.pendingChange(file_));
    EXPECT_TRUE(writer.pendingChange(file_)->removesFile());
    writer.replace(other, [] { return "never written"; });
    writer.discard(other);
    EXPECT_FALSE(writer.pendingChange(other));

    ASSERT_TRUE(writer.flush());
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(other));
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

}  // namespace
