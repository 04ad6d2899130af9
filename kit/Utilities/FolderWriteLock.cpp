#include "kit/Utilities/FolderWriteLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <fmt/format.h>

namespace vorn {
namespace {

std::string processName(const std::string& pid) {
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

tl::expected<FolderWriteLock, FolderWriteLock::Busy> FolderWriteLock::take(const std::filesystem::path& folder,
                                                                           std::chrono::milliseconds patience) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return FolderWriteLock(-1);
    // flock has no timed wait: a holder lets go within one write, so a short poll costs nothing.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return FolderWriteLock(descriptor);
        if (errno != EWOULDBLOCK && errno != EINTR) return FolderWriteLock(descriptor);  // nothing to wait for
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    ::close(descriptor);
    return tl::unexpected(Busy{holderOf(folder)});
}

std::string FolderWriteLock::holderOf(const std::filesystem::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return {};
    // /proc/locks names each flock by device and inode, with the process that took it.
    const auto where = fmt::format("{:02x}:{:02x}:{}", major(status.st_dev), minor(status.st_dev), status.st_ino);
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, pid, inode;
        fields >> number >> kind;
        if (kind == "->") continue;  // a waiter, not the holder
        fields >> advisory >> access >> pid >> inode;
        if (kind != "FLOCK" || inode != where) continue;
        const auto name = processName(pid);
        return name.empty() ? fmt::format("process {}", pid) : fmt::format("{} (process {})", name, pid);
    }
    return {};
}

FolderWriteLock::~FolderWriteLock() {
    // Closing the last descriptor of the open folder lets the lock go.
    if (descriptor_ >= 0) ::close(descriptor_);
}

FolderWriteLock::FolderWriteLock(FolderWriteLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FolderWriteLock& FolderWriteLock::operator=(FolderWriteLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

}  // namespace vorn
