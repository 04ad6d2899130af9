#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include <tl/expected.hpp>

namespace vorn {

// An exclusive advisory lock (flock) on a folder, held while a file in it is compared with what its writer last
// read and then replaced, so that two programs that both check before they replace never interleave. A holder
// that stopped (a debugger, a suspended command, a stuck sync tool) may keep it for ever, so it is waited for only
// a while.
class FolderWriteLock {
public:
    // Another program kept the lock for longer than we would wait.
    struct Busy {
        // Who holds it as "name (process N)", or empty when the system does not say.
        std::string holder;
    };

    // Takes the lock, waiting at most `patience` for another holder. A folder that cannot be opened gives a lock
    // that holds nothing: its files cannot be written either, and their write says why.
    static tl::expected<FolderWriteLock, Busy> take(const std::filesystem::path& folder,
                                                    std::chrono::milliseconds patience);

    ~FolderWriteLock();
    FolderWriteLock(FolderWriteLock&& other) noexcept;
    FolderWriteLock& operator=(FolderWriteLock&& other) noexcept;
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;

    // Who holds the folder's lock now, as `Busy::holder` says it; empty when nobody or unknown.
    static std::string holderOf(const std::filesystem::path& folder);

private:
    explicit FolderWriteLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace vorn
