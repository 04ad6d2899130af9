#include "kit/Utilities/CoalescingFileWriter.hpp"

#include "kit/Utilities/FolderWriteLock.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

namespace vorn {

CoalescingFileWriter::CoalescingFileWriter(std::chrono::milliseconds delay, FailureHandler onFailure)
    : delay_(delay), onFailure_(std::move(onFailure)) {}

CoalescingFileWriter::~CoalescingFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void CoalescingFileWriter::replace(const std::filesystem::path& file, Content content) {
    replace(file, std::move(content), delay_);
}

void CoalescingFileWriter::replace(const std::filesystem::path& file, Content content,
                                   std::chrono::milliseconds delay) {
    hand(file, Change{std::move(content)}, delay);
}

void CoalescingFileWriter::remove(const std::filesystem::path& file) { hand(file, Change{}, delay_); }

void CoalescingFileWriter::hand(const std::filesystem::path& file, Change change, std::chrono::milliseconds delay) {
    auto shared = std::make_shared<const Change>(std::move(change));
    std::lock_guard lock(mutex_);
    ++sequence_;
    auto [entry, added] = waiting_.try_emplace(file);
    entry->second.change = std::move(shared);
    if (added) {
        // Later changes ride along: the deadline stays where the first unwritten change set it.
        entry->second.firstSequence = sequence_;
        entry->second.due = std::chrono::steady_clock::now() + delay;
        wake_.notify_one();
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void CoalescingFileWriter::discard(const std::filesystem::path& file) {
    std::unique_lock lock(mutex_);
    if (waiting_.erase(file) > 0) progress_.notify_all();
    waitForWriteOf(lock, file);
}

void CoalescingFileWriter::waitForWriteOf(std::unique_lock<std::mutex>& lock, const std::filesystem::path& file) {
    progress_.wait(lock, [&] { return !writing_ || writing_->file != file; });
}

void CoalescingFileWriter::keepOthersWrites(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    known_[file].keepsOthersWrites = true;
}

void CoalescingFileWriter::noteOnDisk(const std::filesystem::path& file, std::optional<std::string> bytes) {
    std::lock_guard lock(mutex_);
    auto& known = known_[file];
    known.seen = true;
    known.bytes = std::move(bytes);
}

CoalescingFileWriter::DiskState CoalescingFileWriter::stateOnDisk(const std::filesystem::path& file) {
    std::optional<Known> known;
    {
        std::unique_lock lock(mutex_);
        waitForWriteOf(lock, file);
        if (auto found = known_.find(file); found != known_.end()) known = found->second;
    }
    // Read without the lock, so the worker and the saves never wait for it.
    const auto bytes = readWholeFile(file);
    if (!bytes && bytes.error().code == ENOENT) return DiskState::missing;
    if (known && known->seen && bytes && known->bytes == *bytes) return DiskState::asLastKnown;
    return DiskState::changedByOthers;
}

void CoalescingFileWriter::restoreIfMissing(const std::filesystem::path& file) {
    std::unique_lock lock(mutex_);
    if (::access(file.c_str(), F_OK) == 0 || errno != ENOENT) return;
    if (auto waiting = waiting_.find(file); waiting != waiting_.end()) {
        waiting->second.due = std::chrono::steady_clock::now();
        wake_.notify_one();
        return;
    }
    const auto known = known_.find(file);
    if (known == known_.end() || !known->second.seen || !known->second.bytes) return;
    lock.unlock();
    hand(file, Change{[bytes = *known->second.bytes] { return bytes; }}, std::chrono::milliseconds(0));
}

std::shared_ptr<const CoalescingFileWriter::Change> CoalescingFileWriter::pendingChange(
    const std::filesystem::path& file) const {
    std::lock_guard lock(mutex_);
    if (auto found = waiting_.find(file); found != waiting_.end()) return found->second.change;
    if (writing_ && writing_->file == file) return writing_->entry.change;
    return nullptr;
}

void CoalescingFileWriter::writeNow() {
    std::lock_guard lock(mutex_);
    flushThrough_ = sequence_;
    wake_.notify_one();
}

tl::expected<void, FileError> CoalescingFileWriter::flush() {
    std::unique_lock lock(mutex_);
    const auto through = sequence_;
    flushThrough_ = through;
    wake_.notify_one();
    progress_.wait(lock, [&] { return settledThrough(through); });
    if (auto failure = std::exchange(failureSinceFlush_, std::nullopt)) return tl::unexpected(std::move(*failure));
    return {};
}

bool CoalescingFileWriter::settledThrough(std::uint64_t sequence) const {
    if (writing_ && writing_->entry.firstSequence <= sequence) return false;
    return std::none_of(waiting_.begin(), waiting_.end(),
                        [&](const auto& waiting) { return waiting.second.firstSequence <= sequence; });
}

void CoalescingFileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (waiting_.empty()) {
            if (stopping_) return;
            wake_.wait(lock);
            continue;
        }
        // What a flush or the end waits for goes first, oldest first; then whatever is due first.
        auto owedNow = [&](const Entry& entry) { return stopping_ || entry.firstSequence <= flushThrough_; };
        auto next = std::min_element(waiting_.begin(), waiting_.end(), [&](const auto& a, const auto& b) {
            if (owedNow(a.second) != owedNow(b.second)) return owedNow(a.second);
            if (owedNow(a.second)) return a.second.firstSequence < b.second.firstSequence;
            return a.second.due < b.second.due;
        });
        const bool now = owedNow(next->second);
        if (!now && std::chrono::steady_clock::now() < next->second.due) {
            wake_.wait_until(lock, next->second.due);
            continue;
        }
        writing_ = InFlight{next->first, std::move(next->second)};
        waiting_.erase(next);
        const auto file = writing_->file;
        const auto change = writing_->entry.change;
        std::optional<Known> known;
        if (auto found = known_.find(file); found != known_.end()) known = found->second;
        lock.unlock();
        auto written = apply(file, *change, known);
        // Reported before any flush returns, so a flush's caller finds the failure already logged.
        if (!written && onFailure_) onFailure_(file, written.error());
        lock.lock();
        if (written) {
            auto& nowKnown = known_[file];
            nowKnown.seen = true;
            nowKnown.bytes = std::move(*written);
        }
        if (!written && !failureSinceFlush_) failureSinceFlush_ = written.error();
        writing_.reset();
        progress_.notify_all();
    }
}

CoalescingFileWriter::Written CoalescingFileWriter::apply(const std::filesystem::path& file, const Change& change,
                                                          const std::optional<Known>& known) {
    // Nothing may escape the worker thread: a failure to make the bytes is a failed write.
    try {
        if (change.removesFile()) {
            if (::unlink(file.c_str()) != 0 && errno != ENOENT)
                return tl::unexpected(
                    FileError{file, errno, "cannot remove " + file.string() + ": " + std::strerror(errno)});
            return std::nullopt;
        }
        auto bytes = change.content();
        if (auto made = ensurePrivateDirectory(file.parent_path()); !made) return tl::unexpected(made.error());
        // A file kept from others' writes is replaced under the folder's lock, which holds another program's
        // comparing and replacing together, and compared first once this writer has seen it.
        std::optional<FolderWriteLock> folderLock;
        if (known && known->keepsOthersWrites) {
            auto taken = FolderWriteLock::take(file.parent_path(), folderLockPatience);
            if (!taken) {
                const auto& holder = taken.error().holder;
                return tl::unexpected(FileError{file, EWOULDBLOCK,
                                                file.parent_path().string() + " is locked by " +
                                                    (holder.empty() ? std::string("another program") : holder),
                                                /*changedUnderneath=*/false, /*folderLockBusy=*/true});
            }
            folderLock.emplace(std::move(*taken));
        }
        if (known && known->seen && known->keepsOthersWrites) {
            // A missing file is written back; a file that is not what this writer last saw is another program's.
            auto onDisk = readWholeFile(file);
            if (!onDisk && onDisk.error().code != ENOENT) return tl::unexpected(onDisk.error());
            if (onDisk && known->bytes != *onDisk)
                return tl::unexpected(FileError{file, 0, file.filename().string() + " was changed by another program",
                                                /*changedUnderneath=*/true});
        }
        if (auto written = writeFileAtomically(file, bytes, 0600); !written) return tl::unexpected(written.error());
        return std::optional(std::move(bytes));
    } catch (const std::exception& e) {
        return tl::unexpected(FileError{file, 0, "cannot write " + file.string() + ": " + e.what()});
    }
}

}  // namespace vorn
