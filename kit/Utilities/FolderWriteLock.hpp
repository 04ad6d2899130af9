#pragma once

#include <filesystem>

namespace vorn {

// An exclusive advisory lock (flock) on a folder, held while a file in it is compared with what its writer last
// read and then replaced, so that two programs that both check before they replace never interleave. Waits for
// the other holder, which holds it only for one write. Holds nothing when the folder cannot be opened.
class FolderWriteLock {
public:
    explicit FolderWriteLock(const std::filesystem::path& folder);
    ~FolderWriteLock();
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;

private:
    int descriptor_ = -1;
};

}  // namespace vorn
