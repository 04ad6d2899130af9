#include "app/Web/KavoDownloadFailureKind.hpp"

#include <gio/gio.h>
#include <webkit/webkit.h>

#include <cerrno>
#include <cstring>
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

std::optional<Kind> kindOf(const GError& error) {
    if (error.domain == WEBKIT_DOWNLOAD_ERROR) {
        if (error.code == WEBKIT_DOWNLOAD_ERROR_NETWORK) return Kind::network;
        if (error.code == WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER) return Kind::cancelled;
        if (error.code == WEBKIT_DOWNLOAD_ERROR_DESTINATION) return Kind::destinationNotWritable;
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

KavoDownloadFailure KavoDownloadFailureKind::ofError(const GError* error) {
    if (!error) return {};
    if (const auto kind = kindOf(*error)) return {*kind, ""};
    return {Kind::other, error->message ? error->message : ""};
}

KavoDownloadFailure KavoDownloadFailureKind::ofErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return {Kind::diskFull, ""};
        case EACCES:
        case EPERM:
        case EROFS:
            return {Kind::destinationNotWritable, ""};
        default:
            return {Kind::other, std::strerror(error)};
    }
}

}  // namespace vorn
