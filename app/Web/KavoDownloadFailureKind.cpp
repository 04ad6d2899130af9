#include "app/Web/KavoDownloadFailureKind.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

namespace vorn {

namespace {

using Kind = KavoDownloadFailure::Kind;

std::optional<Kind> kindOfIOError(int code) {
    switch (code) {
        case G_IO_ERROR_NO_SPACE:
            return Kind::diskFull;
        case G_IO_ERROR_PERMISSION_DENIED:
        case G_IO_ERROR_READ_ONLY:
        case G_IO_ERROR_NOT_DIRECTORY:
        case G_IO_ERROR_IS_DIRECTORY:
            return Kind::destinationNotWritable;
        case G_IO_ERROR_CANCELLED:
            return Kind::cancelled;
        case G_IO_ERROR_TIMED_OUT:
        case G_IO_ERROR_HOST_NOT_FOUND:
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
        case G_IO_ERROR_CONNECTION_REFUSED:
        case G_IO_ERROR_CONNECTION_CLOSED:
        case G_IO_ERROR_NOT_CONNECTED:
        case G_IO_ERROR_PARTIAL_INPUT:  // the connection ended before the body did
        case G_IO_ERROR_PROXY_FAILED:
            return Kind::network;
        default:
            return std::nullopt;
    }
}

// The engine could not write the file: a folder closed to the user, or a disk that filled up as it wrote.
// Anything else (a quota, a broken disk) keeps the engine's own words.
std::optional<Kind> kindOfDestinationError(const KavoDownloadFailureKind::Destination& destination) {
    if (!destination.writable) return Kind::destinationNotWritable;
    // Whether or not the engine has deleted what it wrote by now, a disk that filled has no more room than
    // the download took.
    if (destination.freeBytes <= destination.receivedBytes + KavoDownloadFailureKind::fullDiskSlack)
        return Kind::diskFull;
    return std::nullopt;
}

std::optional<Kind> kindOf(const GError& error, const KavoDownloadFailureKind::Destination& destination) {
    if (error.domain == WEBKIT_DOWNLOAD_ERROR) {
        if (error.code == WEBKIT_DOWNLOAD_ERROR_NETWORK) return Kind::network;
        if (error.code == WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER) return Kind::cancelled;
        if (error.code == WEBKIT_DOWNLOAD_ERROR_DESTINATION) return kindOfDestinationError(destination);
    }
    if (error.domain == WEBKIT_NETWORK_ERROR) {
        if (error.code == WEBKIT_NETWORK_ERROR_CANCELLED) return Kind::cancelled;
        if (error.code == WEBKIT_NETWORK_ERROR_FAILED || error.code == WEBKIT_NETWORK_ERROR_TRANSPORT)
            return Kind::network;
    }
    if (error.domain == G_IO_ERROR) return kindOfIOError(error.code);
    if (error.domain == G_RESOLVER_ERROR || error.domain == G_TLS_ERROR) return Kind::network;
    return std::nullopt;
}

}  // namespace

KavoDownloadFailure KavoDownloadFailureKind::ofError(const GError* error, const Destination& destination) {
    if (!error) return {};
    const std::string detail = error->message ? error->message : "";
    return {kindOf(*error, destination).value_or(Kind::other), detail};
}

KavoDownloadFailure KavoDownloadFailureKind::ofErrno(int error) {
    const std::string detail = std::strerror(error);
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return {Kind::diskFull, detail};
        case EACCES:
        case EPERM:
        case EROFS:
            return {Kind::destinationNotWritable, detail};
        default:
            return {Kind::other, detail};
    }
}

KavoDownloadFailureKind::Destination KavoDownloadFailureKind::destinationOf(const std::filesystem::path& folder,
                                                                            std::uint64_t receivedBytes) {
    Destination destination{.receivedBytes = receivedBytes};
    // With the effective user's rights, as the engine writes; a read-only file system answers too.
    destination.writable = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    struct statvfs space {};
    // Unknown room is taken as plenty, so a failure there is not called a full disk.
    destination.freeBytes = ::statvfs(folder.c_str(), &space) == 0
                                ? static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize
                                : std::numeric_limits<std::uint64_t>::max();
    return destination;
}

std::string KavoDownloadFailureKind::logName(KavoDownloadFailure::Kind kind) {
    switch (kind) {
        case Kind::network:
            return "network connection failed";
        case Kind::diskFull:
            return "disk full";
        case Kind::cancelled:
            return "cancelled";
        case Kind::destinationNotWritable:
            return "Downloads folder not writable";
        case Kind::other:
            break;
    }
    return "failed";
}

}  // namespace vorn
