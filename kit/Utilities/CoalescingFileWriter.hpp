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
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <tl/expected.hpp>

namespace vorn {

// Writes files on one worker thread, so callers never wait for the disk. Changes of one file
// coalesce: the latest wins, and it is written at most `delay` (or the delay its first unwritten
// change asked for) after that change, so a crash loses at most that much. One worker writes one file at a time, so an
// older change never lands after a newer one. Files are replaced atomically (0600) in a folder made private (0700); a
// failed write leaves the old file and is reported through `onFailure`.
// The writer owns what it knows of its files: a read goes through it (`read`), which notes what the disk held. A
// file kept from another program's writes (`keepOthersWrites`) then takes a change only while the disk holds what
// this writer last read or wrote there, or no file at all, checked and replaced under the folder's write lock
// (`FolderWriteLock`), which such programs take for their own writes.
// Reads and changes of one file come from one thread, the owner's; no call of the owner's waits for the disk or for
// the folder's lock, but `flush`.
class CoalescingFileWriter {
public:
    // Makes a file's bytes on the worker, from a copy the caller handed over; it reads nothing else.
    using Content = std::function<std::string()>;
    struct Change {
        Content content;  // empty: the file is removed
        bool removesFile() const { return !content; }
    };
    // What becomes of a write that the disk refuses (a read-only or full disk) or that another program's hold of
    // the folder's lock outlasts the patience for.
    enum class RefusedWrites {
        // Reported and dropped; a write the lock outlasts fails (a command says so and changes nothing).
        drop,
        // Reported and kept: tried again after a pause that grows, at `takeOutsideChanges`, at each flush and once
        // more when the writer goes, until it lands or a newer change replaces it. A write the lock outlasts goes
        // ahead without the lock, still compared with the disk first.
        keepTrying,
    };
    // Called on the worker thread for each failed write; a change dropped to keep another program's write is a
    // failure whose error has `changedUnderneath` set.
    using FailureHandler = std::function<void(const std::filesystem::path& file, const FileError& error)>;

    // A read through the writer: the file's change that has not reached the disk, or else the disk's bytes.
    struct Read {
        bool pending = false;
        // Nothing: there is no file, or the change removes it.
        tl::expected<std::optional<std::string>, FileError> bytes = std::optional<std::string>();
    };
    // What another program did to the files since this writer last read or wrote them.
    struct OutsideChanges {
        // Another program's files: their unwritten changes of this writer's were dropped, for the owner to read them.
        std::vector<std::filesystem::path> changed;
        // The files whose change of this writer's was dropped, here or at its write, for another program's.
        std::vector<std::filesystem::path> overtaken;
        // Missing files of which this writer holds nothing to write back: the owner writes what it has.
        std::vector<std::filesystem::path> missing;
    };
    // A file whose latest change the disk refused and that is kept to be tried again, and the last refusal.
    struct Refused {
        std::filesystem::path file;
        FileError error;
    };

    // How long a write waits for another program's hold of the folder's lock. It counts from the first write that
    // found the lock held, so the writes of one hold wait for it once between them.
    static constexpr std::chrono::milliseconds folderLockPatience{2000};
    // The first pause before a refused change is tried again, and the longest it grows to.
    static constexpr std::chrono::milliseconds firstRetryPause{500};
    static constexpr std::chrono::milliseconds longestRetryPause{8000};

    CoalescingFileWriter(std::chrono::milliseconds delay, FailureHandler onFailure,
                         RefusedWrites refusedWrites = RefusedWrites::drop);
    // Writes every change still waiting, then stops the worker.
    ~CoalescingFileWriter();
    CoalescingFileWriter(const CoalescingFileWriter&) = delete;
    CoalescingFileWriter& operator=(const CoalescingFileWriter&) = delete;

    void replace(const std::filesystem::path& file, Content content);
    // For a file that changes all the time and may lag further behind than the others.
    void replace(const std::filesystem::path& file, Content content, std::chrono::milliseconds delay);
    void remove(const std::filesystem::path& file);
    // From now on a change of the file lands only over what this writer last read or wrote there, or over no file.
    void keepOthersWrites(const std::filesystem::path& file);

    // The file as it is about to be: its newest change that may not be on disk yet, or else the disk. A read of
    // the disk notes what it found: the bytes, when `usable` takes them; no file; or a file that is unreadable,
    // which is kept off: no change lands over it while it is there.
    Read read(const std::filesystem::path& file, const std::function<bool(const std::string&)>& usable);
    // The one step for what other programs did to `files`, taken without waiting for a write under way: a missing
    // file gets its waiting change now, or else what this writer last read or wrote there; a kept file another
    // program changed loses this writer's unwritten change of it; refused changes are tried again now.
    OutsideChanges takeOutsideChanges(const std::vector<std::filesystem::path>& files);
    // The files whose changes the disk refused and that wait to be tried again, by file.
    std::vector<Refused> refusedChanges() const;
    // Called on the worker thread whenever `refusedChanges` changed; none when empty.
    void setRefusedListener(std::function<void()> listener);

    // Starts writing every change handed over before the call now, without waiting for them; a
    // flush afterwards waits only for what is left.
    void writeNow();
    // Writes every change handed over before the call now and waits for them, each tried once. The first write
    // that failed since the previous flush, if any.
    tl::expected<void, FileError> flush();

private:
    struct Entry {
        std::shared_ptr<const Change> change;
        std::uint64_t firstSequence = 0;  // the oldest change this entry still owes the disk
        std::chrono::steady_clock::time_point due;
        // Refused this many times in a row; the flush round of the last refusal.
        int refusals = 0;
        std::uint64_t refusedInRound = 0;
    };
    struct InFlight {
        std::filesystem::path file;
        Entry entry;
        // The bytes on their way to the disk once made (nothing: the file goes).
        std::optional<std::optional<std::string>> bytes;
        // The owner let the change go for another program's file: reads pass it by, and it is not kept if refused.
        bool dropped = false;
    };
    // What this writer knows of a file.
    struct Known {
        enum class State { unseen, holds, absent, unreadable };
        State state = State::unseen;
        std::string bytes;                     // holds, unreadable: what the disk had
        std::optional<std::string> writeBack;  // the usable bytes last read or written there
        bool keepsOthersWrites = false;
    };
    // The disk beside what this writer knows of a file and the bytes a write under way puts there.
    enum class DiskState { asLastKnown, missing, changedByOthers, keptOff };
    // The bytes the disk holds after a write (nothing: the file is gone).
    using Written = tl::expected<std::optional<std::string>, FileError>;

    void hand(const std::filesystem::path& file, Change change, std::chrono::milliseconds delay);
    void handLocked(const std::filesystem::path& file, std::shared_ptr<const Change> change,
                    std::chrono::milliseconds delay);
    void run();
    // Takes a finished write in; whether `refusedChanges` changed.
    bool settle(InFlight done, Written written);
    bool owedNow(const Entry& entry) const;
    bool settledThrough(std::uint64_t sequence, std::uint64_t round) const;
    void note(Known& known, const tl::expected<std::optional<std::string>, FileError>& disk, bool usable);
    static DiskState compare(const Known& known, const std::optional<std::optional<std::string>>& underWay,
                             const tl::expected<std::optional<std::string>, FileError>& disk);
    Written apply(const std::filesystem::path& file, const std::optional<std::string>& bytes, const Known& known);

    const std::chrono::milliseconds delay_;
    const FailureHandler onFailure_;
    const RefusedWrites refusedWrites_;
    std::function<void()> refusedListener_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the worker waits here
    std::condition_variable progress_;  // flushes wait here
    std::map<std::filesystem::path, Entry> waiting_;
    std::optional<InFlight> writing_;
    std::map<std::filesystem::path, Known> known_;
    std::map<std::filesystem::path, FileError> refused_;
    std::set<std::filesystem::path> overtaken_;
    std::uint64_t sequence_ = 0;
    std::uint64_t flushThrough_ = 0;
    std::uint64_t flushRound_ = 0;
    // Counts each step of a write that changes what the disk may hold, so a comparison made without the lock can
    // tell that a write of ours moved on meanwhile.
    std::uint64_t writeSteps_ = 0;
    std::optional<FileError> failureSinceFlush_;
    bool stopping_ = false;
    // The worker's own: since when another program has held the folder's lock.
    std::optional<std::chrono::steady_clock::time_point> lockBusySince_;
    std::thread worker_;  // started by the first change
};

}  // namespace vorn
