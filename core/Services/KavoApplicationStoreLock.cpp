/*
 * Marks a store as in use by holding an flock on a file inside it for as long as the object lives.
 * The constructor tries once without waiting, and held() tells how it went. Others ask through
 * isHeld(), which only probes the lock.
 */
#include "core/Services/KavoApplicationStoreLock.hpp"

#include "kit/Utilities/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vorn {

KavoApplicationStoreLock::KavoApplicationStoreLock(const std::filesystem::path& storeDirectory)
    : file_(storeDirectory / fileName) {
    if (!ensurePrivateDirectory(storeDirectory)) return;
    // Close-on-exec: a web process or a program the application starts must not keep the store held.
    const int descriptor = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return;
    }
    descriptor_ = descriptor;
}

KavoApplicationStoreLock::~KavoApplicationStoreLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void KavoApplicationStoreLock::holdAgainIfLost() {
    // Needed before a new attempt: flock treats separate opens as rivals even within one process,
    // so this object's own lock would refuse it.
    if (holdsTheStoresFile()) return;
    KavoApplicationStoreLock again(file_.parent_path());
    // The old descriptor moves into `again`, whose destructor closes it.
    if (again.held()) std::swap(descriptor_, again.descriptor_);
}

// Device and inode together identify a file. The open descriptor keeps the old inode in use, so a
// file made again under the same name has a different one.
bool KavoApplicationStoreLock::holdsTheStoresFile() const {
    struct stat held {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 && ::lstat(file_.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool KavoApplicationStoreLock::isHeld(const std::filesystem::path& storeDirectory) {
    const int descriptor = ::open((storeDirectory / fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return false;
    // A shared lock is refused while another open holds the exclusive one. EWOULDBLOCK tells that
    // refusal from other errors, which count as not held.
    const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

}  // namespace vorn
