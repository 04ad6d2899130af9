#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace vorn::test {

// A folder in which nothing can be created, replaced or removed while this holds it, not even by root, as a
// read-only or full disk refuses a write: its immutable attribute is set. That takes the capability and a file system
// that keeps the attribute; `held` says whether it could.
class ImmutableFolder {
public:
    explicit ImmutableFolder(std::filesystem::path folder) : folder_(std::move(folder)), held_(mark(true)) {}
    ~ImmutableFolder() { release(); }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool held() const { return held_; }
    // Writable again.
    void release() {
        if (held_) held_ = !mark(false);
    }

private:
    bool mark(bool immutable) const {
        const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return false;
        int flags = 0;
        bool marked = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        if (marked) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            marked = ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(folder);
        return marked;
    }

    std::filesystem::path folder_;
    bool held_ = false;
};

}  // namespace vorn::test
