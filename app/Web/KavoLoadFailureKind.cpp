/*
 * Sorts a failed load's GError by domain first and by code second, because a code has a meaning
 * only within its own domain. One function picks the kind to tell the user, the other picks out
 * failures to keep silent. They don't call each other, so a cancelled load passed to forError
 * comes back as Kind::other.
 */
#include "app/Web/KavoLoadFailureKind.hpp"

#include <gio/gio.h>
#include <webkit/webkit.h>

namespace vorn {

KavoLoadFailure KavoLoadFailureKind::forError(const GError* error) {
    using Kind = KavoLoadFailure;
    if (!error) return Kind::other;
    // The code is not looked at: any TLS error gives this one kind.
    if (error->domain == G_TLS_ERROR) return Kind::untrustedCertificate;
    // A resolver that cannot be asked is how an offline machine fails; a name it does not know is a wrong address.
    if (error->domain == G_RESOLVER_ERROR)
        return error->code == G_RESOLVER_ERROR_TEMPORARY_FAILURE ? Kind::offline : Kind::unreachable;
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_NETWORK_UNREACHABLE:
            case G_IO_ERROR_CONNECTION_CLOSED:
                return Kind::offline;
            case G_IO_ERROR_HOST_NOT_FOUND:
            case G_IO_ERROR_HOST_UNREACHABLE:
                return Kind::unreachable;
            case G_IO_ERROR_TIMED_OUT:
                return Kind::timedOut;
            default:
                return Kind::other;
        }
    }
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_TRANSPORT) return Kind::offline;
    if (error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT)
        return Kind::blockedPort;
    return Kind::other;
}

bool KavoLoadFailureKind::isQuietFailure(const GError* error) {
    if (!error) return false;
    if (error->domain == WEBKIT_NETWORK_ERROR) return error->code == WEBKIT_NETWORK_ERROR_CANCELLED;
    if (error->domain == WEBKIT_POLICY_ERROR)
        return error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
    // Any download error is quiet whatever its code, unlike the two WebKit domains above, where a
    // single code counts.
    if (error->domain == WEBKIT_DOWNLOAD_ERROR) return true;
    return error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED;
}

}  // namespace vorn
