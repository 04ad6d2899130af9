/*
 * Replaces, reads and sets aside whole files and prepares private folders, turning each failing
 * system call into a FileError with its errno. A replacement goes through a temporary file in the
 * target's folder: write, set the mode, flush, close, rename, then sync the folder. Until the
 * rename the target is untouched, and a failure up to then removes the temporary file.
 */
#include "kit/Utilities/AtomicFile.hpp"

#include "kit/Utilities/IsoDate.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vorn {
namespace {

// The code is passed in because errno may change before the message is built.
FileError errorFor(const std::filesystem::path& path, int code, std::string_view what) {
    return FileError{path, code, std::string(what) + " " + path.string() + ": " + std::strerror(code)};
}

// Owns one descriptor; a negative one stands for a failed open and is not closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// One write may take only part of the bytes: of 10 bytes it may take 4, and the next round offers
// the other 6. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself last through a crash. Failures are ignored, as the new file is already
// in place by then.
void syncDirectory(const std::filesystem::path& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

tl::expected<void, FileError> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                                  unsigned mode) {
    // A bare name such as "a.json" has an empty parent and means the current folder. The temporary
    // file must share the target's folder because a rename cannot cross file systems.
    const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp creates the file 0600, so the contents are never readable by others.
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return tl::unexpected(errorFor(target, errno, "cannot create a temporary file for"));

    // Keeps errno before unlink can overwrite it.
    auto fail = [&](std::string_view what) {
        int code = errno;
        ::unlink(temp.c_str());
        return tl::unexpected(errorFor(target, code, what));
    };
    if (mode != 0600 && ::fchmod(fd.get(), mode) != 0) return fail("cannot set the mode of");
    if (!writeAll(fd.get(), bytes)) return fail("cannot write");
    // The flush comes before the rename, or a crash could leave the target's name on incomplete
    // contents.
    if (::fsync(fd.get()) != 0) return fail("cannot flush");
    // Released first, so that the destructor does not close the same number again; close may still
    // report a write error.
    if (::close(fd.release()) != 0) return fail("cannot close");
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot replace");
    syncDirectory(dir);
    return {};
}

tl::expected<std::string, FileError> readWholeFile(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return tl::unexpected(errorFor(path, errno, "cannot open"));
    std::string out;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // What was read so far is discarded; a caller never gets part of a file.
            return tl::unexpected(errorFor(path, errno, "cannot read"));
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

tl::expected<void, FileError> ensurePrivateDirectory(const std::filesystem::path& dir, unsigned mode) {
    std::error_code ec;
    // The error is left unread: if a parent is still missing, mkdir below fails and reports it.
    std::filesystem::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), mode) != 0 && errno != EEXIST)
        return tl::unexpected(errorFor(dir, errno, "cannot create"));
    struct stat st {};
    // EEXIST also comes for a plain file, so the type is checked here; a link to a folder passes,
    // as stat follows links.
    if (::stat(dir.c_str(), &st) != 0) return tl::unexpected(errorFor(dir, errno, "cannot inspect"));
    if (!S_ISDIR(st.st_mode)) return tl::unexpected(errorFor(dir, ENOTDIR, "not a folder:"));
    // The umask may have narrowed mkdir's mode, and an existing folder may have another one.
    if ((st.st_mode & 07777) != mode && ::chmod(dir.c_str(), mode) != 0)
        return tl::unexpected(errorFor(dir, errno, "cannot set the mode of"));
    return {};
}

tl::expected<std::filesystem::path, FileError> keepUnreadableFileAside(const std::filesystem::path& file,
                                                                       std::chrono::system_clock::time_point now) {
    auto stem = file;
    stem += ".unreadable-" + IsoDate::formatCompact(now);
    // Never replace an earlier kept copy: a second failure within the same second gets a suffix.
    auto aside = stem;
    // The kernel refuses a taken name within the rename itself, leaving no gap between check and
    // move. Round 1 tries the plain name, round 2 "-1" and round 100 "-99"; an error other than a
    // taken name ends the search.
    for (int n = 1; n <= 100; ++n) {
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST) break;
        aside = stem;
        aside += "-" + std::to_string(n);
    }
    return tl::unexpected(errorFor(file, errno, "cannot keep aside"));
}

}  // namespace vorn
