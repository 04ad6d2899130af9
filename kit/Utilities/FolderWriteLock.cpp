#include "kit/Utilities/FolderWriteLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vorn {

FolderWriteLock::FolderWriteLock(const std::filesystem::path& folder)
    : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (descriptor_ < 0) return;
    while (::flock(descriptor_, LOCK_EX) != 0)
        if (errno != EINTR) break;
}

FolderWriteLock::~FolderWriteLock() {
    // Closing the last descriptor of the open folder lets the lock go.
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace vorn
