#include "kit/Utilities/CoalescingFileWriter.hpp"

#include "kit/Utilities/FolderWriteLock.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

namespace vorn {
namespace {

// The disk's bytes of a file; nothing when there is no file, not even where a folder of its path should be.
tl::expected<std::optional<std::string>, FileError> diskBytes(const std::filesystem::path& file) {
    auto bytes = readWholeFile(file);
    if (bytes) return std::optional(std::move(*bytes));
    if (bytes.error().code == ENOENT || bytes.error().code == ENOTDIR) return std::optional<std::string>();
    return tl::unexpected(std::move(bytes.error()));
}

std::chrono::milliseconds retryPause(int refusals) {
    auto pause = CoalescingFileWriter::firstRetryPause;
    for (int i = 1; i < refusals && pause < CoalescingFileWriter::longestRetryPause; ++i) pause *= 2;
    return std::min(pause, CoalescingFileWriter::longestRetryPause);
}

}  // namespace

CoalescingFileWriter::CoalescingFileWriter(std::chrono::milliseconds delay, FailureHandler onFailure,
                                           RefusedWrites refusedWrites)
    : delay_(delay), onFailure_(std::move(onFailure)), refusedWrites_(refusedWrites) {}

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
    handLocked(file, std::move(shared), delay);
}

void CoalescingFileWriter::handLocked(const std::filesystem::path& file, std::shared_ptr<const Change> change,
                                      std::chrono::milliseconds delay) {
    ++sequence_;
    auto [entry, added] = waiting_.try_emplace(file);
    entry->second.change = std::move(change);
    if (added) {
        // Later changes ride along: the deadline stays where the first unwritten change set it.
        entry->second.firstSequence = sequence_;
        entry->second.due = std::chrono::steady_clock::now() + delay;
        wake_.notify_one();
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void CoalescingFileWriter::keepOthersWrites(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    known_[file].keepsOthersWrites = true;
}

void CoalescingFileWriter::setRefusedListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    refusedListener_ = std::move(listener);
}

CoalescingFileWriter::Read CoalescingFileWriter::read(const std::filesystem::path& file,
                                                      const std::function<bool(const std::string&)>& usable) {
    std::shared_ptr<const Change> pending;
    {
        std::lock_guard lock(mutex_);
        if (auto found = waiting_.find(file); found != waiting_.end())
            pending = found->second.change;
        else if (writing_ && writing_->file == file && !writing_->dropped)
            pending = writing_->entry.change;
    }
    if (pending) {
        if (pending->removesFile()) return Read{true, std::optional<std::string>()};
        try {
            return Read{true, std::optional(pending->content())};
        } catch (const std::exception& e) {
            return Read{true, tl::unexpected(FileError{file, 0, "cannot make " + file.string() + ": " + e.what()})};
        }
    }
    auto disk = diskBytes(file);
    const bool taken = disk && (!*disk || usable(**disk));
    std::lock_guard lock(mutex_);
    note(known_[file], disk, taken);
    return Read{false, std::move(disk)};
}

void CoalescingFileWriter::note(Known& known, const tl::expected<std::optional<std::string>, FileError>& disk,
                                bool usable) {
    if (disk && !*disk) {
        known.state = Known::State::absent;
        known.bytes.clear();
        known.writeBack.reset();
        return;
    }
    // What could not be read stays the user's: kept off. What goes in its place once it is gone is the owner's.
    known.state = usable ? Known::State::holds : Known::State::unreadable;
    known.bytes = disk ? **disk : std::string();
    known.writeBack = usable ? std::optional(known.bytes) : std::nullopt;
}

CoalescingFileWriter::DiskState CoalescingFileWriter::compare(
    const Known& known, const std::optional<std::optional<std::string>>& underWay,
    const tl::expected<std::optional<std::string>, FileError>& disk) {
    if (!disk) return DiskState::changedByOthers;
    if (!*disk) return DiskState::missing;
    if (underWay && *underWay == *disk) return DiskState::asLastKnown;
    if (known.state == Known::State::holds && known.bytes == **disk) return DiskState::asLastKnown;
    if (known.state == Known::State::unreadable && known.bytes == **disk) return DiskState::keptOff;
    return DiskState::changedByOthers;
}

CoalescingFileWriter::OutsideChanges CoalescingFileWriter::takeOutsideChanges(
    const std::vector<std::filesystem::path>& files) {
    OutsideChanges changes;
    std::unique_lock lock(mutex_);
    bool refusedChanged = false;
    for (const auto& file : files) {
        for (;;) {
            const auto steps = writeSteps_;
            const auto known = known_[file];
            std::optional<std::optional<std::string>> underWay;
            if (writing_ && writing_->file == file) underWay = writing_->bytes;
            // Read without the lock, so neither the worker nor this step waits for the other.
            lock.unlock();
            const auto disk = diskBytes(file);
            lock.lock();
            // A write of ours moved on while the disk was read: that read may hold it or not, so read again.
            if (steps != writeSteps_) continue;
            const auto waiting = waiting_.find(file);
            const bool underWayHere = writing_ && writing_->file == file;
            switch (compare(known, underWay, disk)) {
                case DiskState::missing:
                    if (waiting != waiting_.end()) {
                        waiting->second.due = std::chrono::steady_clock::now();
                    } else if (underWayHere) {
                        // It lands on no file as it is; a write-back queued behind it would be older.
                    } else if (known.writeBack) {
                        handLocked(file,
                                   std::make_shared<const Change>(Change{[bytes = *known.writeBack] { return bytes; }}),
                                   std::chrono::milliseconds(0));
                    } else {
                        changes.missing.push_back(file);
                    }
                    break;
                case DiskState::changedByOthers: {
                    if (!known.keepsOthersWrites) break;
                    bool dropped = false;
                    if (waiting != waiting_.end()) {
                        waiting_.erase(waiting);
                        dropped = true;
                    }
                    if (underWayHere && !writing_->dropped) {
                        writing_->dropped = true;
                        dropped = true;
                    }
                    if (dropped) overtaken_.insert(file);
                    refusedChanged |= refused_.erase(file) > 0;
                    changes.changed.push_back(file);
                    break;
                }
                case DiskState::asLastKnown:
                case DiskState::keptOff:
                    break;
            }
            break;
        }
    }
    changes.overtaken.assign(overtaken_.begin(), overtaken_.end());
    overtaken_.clear();
    // The disk may take them now: a full disk freed, a mount back.
    for (auto& [file, entry] : waiting_)
        if (entry.refusals > 0) entry.due = std::chrono::steady_clock::now();
    wake_.notify_one();
    progress_.notify_all();
    const auto listener = refusedChanged ? refusedListener_ : nullptr;
    lock.unlock();
    if (listener) listener();
    return changes;
}

std::vector<CoalescingFileWriter::Refused> CoalescingFileWriter::refusedChanges() const {
    std::lock_guard lock(mutex_);
    std::vector<Refused> refused;
    for (const auto& [file, error] : refused_) refused.push_back({file, error});
    return refused;
}

void CoalescingFileWriter::writeNow() {
    std::lock_guard lock(mutex_);
    ++flushRound_;
    flushThrough_ = sequence_;
    wake_.notify_one();
}

tl::expected<void, FileError> CoalescingFileWriter::flush() {
    std::unique_lock lock(mutex_);
    const auto round = ++flushRound_;
    const auto through = sequence_;
    flushThrough_ = through;
    wake_.notify_one();
    progress_.wait(lock, [&] { return settledThrough(through, round); });
    if (auto failure = std::exchange(failureSinceFlush_, std::nullopt)) return tl::unexpected(std::move(*failure));
    return {};
}

bool CoalescingFileWriter::owedNow(const Entry& entry) const {
    if (stopping_) return true;
    // A change refused in this round waits for its pause, or it would be tried again at once.
    return entry.firstSequence <= flushThrough_ && !(entry.refusals > 0 && entry.refusedInRound == flushRound_);
}

bool CoalescingFileWriter::settledThrough(std::uint64_t sequence, std::uint64_t round) const {
    if (writing_ && writing_->entry.firstSequence <= sequence) return false;
    return std::none_of(waiting_.begin(), waiting_.end(), [&](const auto& waiting) {
        const auto& entry = waiting.second;
        return entry.firstSequence <= sequence && !(entry.refusals > 0 && entry.refusedInRound >= round);
    });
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
        auto next = std::min_element(waiting_.begin(), waiting_.end(), [&](const auto& a, const auto& b) {
            if (owedNow(a.second) != owedNow(b.second)) return owedNow(a.second);
            if (owedNow(a.second)) return a.second.firstSequence < b.second.firstSequence;
            return a.second.due < b.second.due;
        });
        if (!owedNow(next->second) && std::chrono::steady_clock::now() < next->second.due) {
            wake_.wait_until(lock, next->second.due);
            continue;
        }
        writing_ = InFlight{next->first, std::move(next->second), std::nullopt, false};
        waiting_.erase(next);
        const auto file = writing_->file;
        const auto change = writing_->entry.change;
        const auto known = known_[file];
        lock.unlock();
        // Nothing may escape the worker thread: a failure to make the bytes is a failed write.
        std::optional<std::string> bytes;
        Written written = std::optional<std::string>();
        try {
            if (!change->removesFile()) bytes = change->content();
        } catch (const std::exception& e) {
            written = tl::unexpected(FileError{file, 0, "cannot write " + file.string() + ": " + e.what()});
        }
        if (written) {
            lock.lock();
            writing_->bytes = bytes;
            ++writeSteps_;
            lock.unlock();
            written = apply(file, bytes, known);
        }
        lock.lock();
        // Reported before any flush returns, so a flush's caller finds the failure already logged; a change refused
        // again for the same reason is not reported again.
        if (!written && onFailure_) {
            const auto refused = refused_.find(file);
            if (refused == refused_.end() || refused->second.message != written.error().message) {
                lock.unlock();
                onFailure_(file, written.error());
                lock.lock();
            }
        }
        const bool refusedChanged = settle(std::move(*writing_), std::move(written));
        writing_.reset();
        ++writeSteps_;
        progress_.notify_all();
        if (refusedChanged && refusedListener_) {
            const auto listener = refusedListener_;
            lock.unlock();
            listener();
            lock.lock();
        }
    }
}

bool CoalescingFileWriter::settle(InFlight done, Written written) {
    const auto& file = done.file;
    // A write let go for another program's file that landed all the same came before that file, which the owner
    // read since: what it noted stands.
    if (written && done.dropped) return refused_.erase(file) > 0;
    if (written) {
        auto& known = known_[file];
        known.state = *written ? Known::State::holds : Known::State::absent;
        known.bytes = written->value_or(std::string());
        known.writeBack = std::move(*written);
        return refused_.erase(file) > 0;
    }
    const auto& error = written.error();
    if (!failureSinceFlush_) failureSinceFlush_ = error;
    if (error.changedUnderneath) {
        // Another program's file stays; the owner hears that its change was not kept once it reads that file.
        if (!done.dropped) overtaken_.insert(file);
        return refused_.erase(file) > 0;
    }
    if (done.dropped || refusedWrites_ == RefusedWrites::drop || stopping_) return false;
    auto [waiting, added] = waiting_.try_emplace(file, std::move(done.entry));
    auto& entry = waiting->second;
    if (added) {
        ++entry.refusals;
        entry.refusedInRound = flushRound_;
        entry.due = std::chrono::steady_clock::now() + retryPause(entry.refusals);
    } else {
        // A newer change took its place: it owes the disk what the refused one did, and is tried as it comes.
        entry.firstSequence = std::min(entry.firstSequence, done.entry.firstSequence);
    }
    refused_.insert_or_assign(file, error);
    return true;
}

CoalescingFileWriter::Written CoalescingFileWriter::apply(const std::filesystem::path& file,
                                                          const std::optional<std::string>& bytes, const Known& known) {
    if (!bytes) {
        if (::unlink(file.c_str()) != 0 && errno != ENOENT)
            return tl::unexpected(
                FileError{file, errno, "cannot remove " + file.string() + ": " + std::strerror(errno)});
        return std::nullopt;
    }
    if (auto made = ensurePrivateDirectory(file.parent_path()); !made) return tl::unexpected(made.error());
    // A file kept from others' writes is replaced under the folder's lock, which holds another program's
    // comparing and replacing together, and compared first once this writer has seen it.
    std::optional<FolderWriteLock> folderLock;
    if (known.keepsOthersWrites) {
        const auto now = std::chrono::steady_clock::now();
        const auto patience = lockBusySince_ ? std::max(std::chrono::milliseconds(0),
                                                        std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            *lockBusySince_ + folderLockPatience - now))
                                             : folderLockPatience;
        auto taken = FolderWriteLock::take(file.parent_path(), patience);
        if (taken) {
            lockBusySince_.reset();
            folderLock.emplace(std::move(*taken));
        } else {
            if (!lockBusySince_) lockBusySince_ = now;
            const auto& holder = taken.error().holder;
            if (refusedWrites_ == RefusedWrites::drop)
                return tl::unexpected(FileError{file, EWOULDBLOCK,
                                                file.parent_path().string() + " is locked by " +
                                                    (holder.empty() ? std::string("another program") : holder),
                                                /*changedUnderneath=*/false, /*folderLockBusy=*/true});
        }
    }
    if (known.keepsOthersWrites && known.state != Known::State::unseen) {
        // A missing file is written back; a file that is not what this writer last saw is another program's.
        const auto onDisk = diskBytes(file);
        if (!onDisk) return tl::unexpected(onDisk.error());
        const auto state = compare(known, std::nullopt, onDisk);
        if (state != DiskState::asLastKnown && state != DiskState::missing)
            return tl::unexpected(FileError{file, 0, file.filename().string() + " was changed by another program",
                                            /*changedUnderneath=*/true});
    }
    if (auto written = writeFileAtomically(file, *bytes, 0600); !written) return tl::unexpected(written.error());
    return bytes;
}

}  // namespace vorn
