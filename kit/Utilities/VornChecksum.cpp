/*
 * Computes SHA-256 digests of files, either over the whole content or over the size plus a sample
 * from each end. Both ways open the file through a small owner that closes it on every return
 * path, and push bytes through one shared read loop into a GLib checksum. System call failures
 * come back as a FileError carrying the errno value.
 */
#include "kit/Utilities/VornChecksum.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace vorn {
namespace {

// Takes the error code by value, so the caller's errno is captured before the strings are built.
FileError errorFor(const std::filesystem::path& path, int code, std::string_view what) {
    return FileError{path, code, std::string(what) + " " + path.string() + ": " + std::strerror(code)};
}

struct ChecksumDeleter {
    void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};
using Sha256 = std::unique_ptr<GChecksum, ChecksumDeleter>;

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Feeds up to `limit` bytes (all when 0) from the file's position; false on a read error.
bool feed(GChecksum* checksum, int fd, std::vector<guchar>& buffer, std::size_t limit) {
    std::size_t left = limit;
    for (;;) {
        // A limit of 0 means no limit, and `left` is then unused. With a limit, `want` shrinks to
        // 0 once it is used up, which ends the loop; a shorter file ends it at n == 0.
        const std::size_t want = limit == 0 ? buffer.size() : std::min(buffer.size(), left);
        if (want == 0) return true;
        const ssize_t n = ::read(fd, buffer.data(), want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        g_checksum_update(checksum, buffer.data(), n);
        if (limit != 0) left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

tl::expected<std::string, FileError> VornChecksum::sha256(const std::filesystem::path& file, std::size_t chunkSize) {
    OpenFile input(file);
    if (input.fd() < 0) return tl::unexpected(errorFor(file, errno, "cannot open"));
    Sha256 checksum(g_checksum_new(G_CHECKSUM_SHA256));
    std::vector<guchar> buffer(std::max<std::size_t>(chunkSize, 1));
    if (!feed(checksum.get(), input.fd(), buffer, 0)) return tl::unexpected(errorFor(file, errno, "cannot read"));
    // The checksum owns the digest text, so it is copied before the checksum is freed on return.
    return std::string(g_checksum_get_string(checksum.get()));
}

tl::expected<std::string, FileError> VornChecksum::partialFingerprint(const std::filesystem::path& file,
                                                                      std::size_t sampleBytes) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return tl::unexpected(errorFor(file, errno, "cannot read the size of"));
    OpenFile input(file);
    if (input.fd() < 0) return tl::unexpected(errorFor(file, errno, "cannot open"));
    const std::int64_t size = st.st_size;
    const std::size_t k = std::max<std::size_t>(sampleBytes, 1);
    Sha256 checksum(g_checksum_new(G_CHECKSUM_SHA256));
    guchar sizeBytes[8];
    // Shifting writes the lowest byte first whatever the machine's byte order: a size of 258 gives
    // 2, 1 and six zeros. Changing this layout would change every fingerprint.
    for (int i = 0; i < 8; ++i) sizeBytes[i] = static_cast<guchar>(static_cast<std::uint64_t>(size) >> (8 * i));
    g_checksum_update(checksum.get(), sizeBytes, sizeof sizeBytes);

    // A large sample is read in pieces, so memory use stays at 1 MiB or less.
    std::vector<guchar> buffer(std::min<std::size_t>(k, 1 << 20));
    if (!feed(checksum.get(), input.fd(), buffer, k)) return tl::unexpected(errorFor(file, errno, "cannot read"));
    // With k = 4, a 10-byte file adds bytes 0-3 and 6-9. A 6-byte file adds 0-3 and 2-5, so the
    // overlap counts twice. A file of at most k bytes was already read whole.
    if (static_cast<std::int64_t>(k) < size) {
        if (::lseek(input.fd(), size - static_cast<std::int64_t>(k), SEEK_SET) < 0)
            return tl::unexpected(errorFor(file, errno, "cannot seek in"));
        if (!feed(checksum.get(), input.fd(), buffer, k)) return tl::unexpected(errorFor(file, errno, "cannot read"));
    }
    return std::string(g_checksum_get_string(checksum.get()));
}

}  // namespace vorn
