#pragma once

#include <string>

typedef struct _GError GError;

namespace vorn {

// The readable text of a failed page load, in English and Turkish.
struct KavoLoadFailureText {
    std::string en;
    std::string tr;

    bool operator==(const KavoLoadFailureText&) const = default;

    // Maps the GLib, libsoup and WebKit error domains onto the few texts the user sees.
    static KavoLoadFailureText forError(const GError* error);
    // A TLS failure that the engine reports through its own signal.
    static KavoLoadFailureText untrustedCertificate();
    // Shown when a page's web process keeps crashing and is no longer reloaded.
    static KavoLoadFailureText repeatedCrash();
    // Whether a failed load is only a cancelled or superseded one, which is not shown.
    static bool isQuietFailure(const GError* error);
};

}  // namespace vorn
