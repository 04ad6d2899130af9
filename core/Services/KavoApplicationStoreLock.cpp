#include "core/Services/KavoApplicationStoreLock.hpp"

#include "kit/Utilities/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vorn {

KavoApplicationStoreLock::KavoApplicationStoreLock(const std::filesystem::path& storeDirectory) {
    if (!ensurePrivateDirectory(storeDirectory)) return;
    // Close-on-exec: a web process or a program the application starts must not keep the store held.
    const int descriptor = ::open((storeDirectory / fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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

bool KavoApplicationStoreLock::isHeld(const std::filesystem::path& storeDirectory) {
    const int descriptor = ::open((storeDirectory / fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return false;
    const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

}  // namespace vorn
