/*
 * Turns a failed load's GError into a pair of English and Turkish sentences. forError first
 * reduces the error to a private Kind through kindOf, then picks the text for that kind, so the
 * sorting of errors and the wording can change apart. The certificate text is its own function
 * because the engine can also report that failure without a GError.
 */
#include "app/Web/KavoLoadFailureText.hpp"

#include <gio/gio.h>
#include <webkit/webkit.h>

namespace vorn {

namespace {

enum class Kind { insecure, offline, unreachable, timedOut, blockedPort, other };

// Compares the domain before the code, since the same number can stand for different errors in two
// domains. A null error and whatever matches no case both end as Kind::other. For example,
// G_IO_ERROR with G_IO_ERROR_TIMED_OUT gives timedOut, while G_IO_ERROR_CANCELLED falls to the
// default and gives other.
Kind kindOf(const GError* error) {
    if (!error) return Kind::other;
    if (error->domain == G_TLS_ERROR) return Kind::insecure;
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
    // Only the transport code counts as offline; other codes of this domain go on to the last
    // return.
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_TRANSPORT) return Kind::offline;
    if (error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT)
        return Kind::blockedPort;
    return Kind::other;
}

}  // namespace

KavoLoadFailureText KavoLoadFailureText::forError(const GError* error) {
    // The switch names each kind and has no default, so a compiler that warns about unhandled enum
    // values points here when a kind is added.
    switch (kindOf(error)) {
        case Kind::insecure:
            return untrustedCertificate();
        case Kind::offline:
            return {"No internet connection. Check your network and try reloading.",
                    "İnternet bağlantısı kurulamadı. Ağınızı kontrol edip yenileyin."};
        case Kind::unreachable:
            return {"The service address could not be reached. Verify the URL in service settings.",
                    "Servis adresine ulaşılamadı. Servis ayarlarından URL'yi kontrol edin."};
        case Kind::timedOut:
            return {"The service took too long to respond. Click Retry to try again.",
                    "Servis yanıt vermedi (zaman aşımı). Yeniden denemek için Tekrar Dene düğmesine tıklayın."};
        case Kind::blockedPort:
            return {"The web engine blocks this address's port for safety. Change the address in service settings.",
                    "Web motoru bu adresin bağlantı noktasını güvenlik için engelliyor. Adresi servis ayarlarından "
                    "değiştirin."};
        case Kind::other:
            // Leaves the switch for the general text below, which needs no knowledge of the cause.
            break;
    }
    return {"This page could not be loaded right now. Click Retry to try again.",
            "Sayfa şu anda yüklenemedi. Yeniden denemek için Tekrar Dene düğmesine tıklayın."};
}

KavoLoadFailureText KavoLoadFailureText::untrustedCertificate() {
    return {"Secure HTTPS connection could not be verified for this address.",
            "Bu adres için güvenli HTTPS bağlantısı doğrulanamadı."};
}

KavoLoadFailureText KavoLoadFailureText::repeatedCrash() {
    return {"This page keeps crashing and was not reloaded again. Click Retry to try again.",
            "Sayfa tekrar tekrar çöktüğü için yeniden yüklenmedi. Yeniden denemek için Tekrar Dene düğmesine "
            "tıklayın."};
}

// Works from the domain and code alone, apart from kindOf. A null error is not quiet, so it still
// gets the general text from forError.
bool KavoLoadFailureText::isQuietFailure(const GError* error) {
    if (!error) return false;
    if (error->domain == WEBKIT_NETWORK_ERROR) return error->code == WEBKIT_NETWORK_ERROR_CANCELLED;
    if (error->domain == WEBKIT_POLICY_ERROR)
        return error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
    if (error->domain == WEBKIT_DOWNLOAD_ERROR) return true;
    return error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED;
}

}  // namespace vorn
