#pragma once

#include "kit/Utilities/AtomicFile.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <tl/expected.hpp>

namespace vorn {

// Writes files on one worker thread, so callers never wait for the disk. Changes of one file
// coalesce: the latest wins, and it is written at most `delay` (or the delay its first unwritten
// change asked for) after that change, so a crash loses at most that much. One worker writes one file at a time, so an
// older change never lands after a newer one. Files are replaced atomically (0600) in a folder made private (0700); a
// failed write leaves the old file and is reported once through `onFailure`.
// A file whose owner said what it read of it (`noteOnDisk`) may be kept from another program's writes: its change is
// then written only while the disk holds what this writer last read or wrote there, or no file at all, checked and
// replaced under the folder's write lock (`FolderWriteLock`), which such programs take for their own writes.
class CoalescingFileWriter {
public:
    // Makes a file's bytes on the worker, from a copy the caller handed over; it reads nothing else.
    using Content = std::function<std::string()>;
    struct Change {
        Content content;  // empty: the file is removed
        bool removesFile() const { return !content; }
    };
    // What the disk holds of a file beside what this writer last read or wrote there.
    enum class DiskState { asLastKnown, missing, changedByOthers };
    // Called on the worker thread; a change dropped to keep another program's write is a failure whose error has
    // `changedUnderneath` set.
    using FailureHandler = std::function<void(const std::filesystem::path& file, const FileError& error)>;

    // How long a write waits for another program's hold of the folder's lock before it fails with
    // `folderLockBusy`.
    static constexpr std::chrono::milliseconds folderLockPatience{2000};

    CoalescingFileWriter(std::chrono::milliseconds delay, FailureHandler onFailure);
    // Writes every change still waiting, then stops the worker.
    ~CoalescingFileWriter();
    CoalescingFileWriter(const CoalescingFileWriter&) = delete;
    CoalescingFileWriter& operator=(const CoalescingFileWriter&) = delete;

    void replace(const std::filesystem::path& file, Content content);
    // For a file that changes all the time and may lag further behind than the others.
    void replace(const std::filesystem::path& file, Content content, std::chrono::milliseconds delay);
    void remove(const std::filesystem::path& file);
    // Drops the file's change that is still waiting, and waits for a write of it already under way.
    void discard(const std::filesystem::path& file);
    // From now on a change of the file lands only over what this writer last read or wrote there, or over no file.
    void keepOthersWrites(const std::filesystem::path& file);
    // What the owner read of the file (nothing: there was no file), which a kept file's next change is checked
    // against.
    void noteOnDisk(const std::filesystem::path& file, std::optional<std::string> bytes);
    // The file on disk now, beside what this writer last read or wrote there, once its write under way is done.
    DiskState stateOnDisk(const std::filesystem::path& file);
    // When the file is missing: writes its waiting change now, or else what this writer last read or wrote there.
    void restoreIfMissing(const std::filesystem::path& file);
    // The file's newest change that may not be on disk yet; nothing when the disk has the latest.
    std::shared_ptr<const Change> pendingChange(const std::filesystem::path& file) const;
    // Starts writing every change handed over before the call now, without waiting for them; a
    // flush afterwards waits only for what is left.
    void writeNow();
    // Writes every change handed over before the call now and waits for them. The first write
    // that failed since the previous flush, if any.
    tl::expected<void, FileError> flush();

private:
    struct Entry {
        std::shared_ptr<const Change> change;
        std::uint64_t firstSequence = 0;  // the oldest change this entry still owes the disk
        std::chrono::steady_clock::time_point due;
    };
    struct InFlight {
        std::filesystem::path file;
        Entry entry;
    };
    // What the disk held of a file when this writer last read or wrote it (nothing: no file).
    struct Known {
        bool seen = false;
        std::optional<std::string> bytes;
        bool keepsOthersWrites = false;
    };
    // The bytes the disk holds after a write (nothing: the file is gone).
    using Written = tl::expected<std::optional<std::string>, FileError>;

    void hand(const std::filesystem::path& file, Change change, std::chrono::milliseconds delay);
    void run();
    bool settledThrough(std::uint64_t sequence) const;
    void waitForWriteOf(std::unique_lock<std::mutex>& lock, const std::filesystem::path& file);
    static Written apply(const std::filesystem::path& file, const Change& change, const std::optional<Known>& known);

    const std::chrono::milliseconds delay_;
    const FailureHandler onFailure_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the worker waits here
    std::condition_variable progress_;  // flushes wait here
    std::map<std::filesystem::path, Entry> waiting_;
    std::optional<InFlight> writing_;
    std::map<std::filesystem::path, Known> known_;
    std::uint64_t sequence_ = 0;
    std::uint64_t flushThrough_ = 0;
    std::optional<FileError> failureSinceFlush_;
    bool stopping_ = false;
    std::thread worker_;  // started by the first change
};

}  // namespace vorn
