#pragma once

#include "core/Models/KavoLoadFailure.hpp"

typedef struct _GError GError;

namespace vorn {

// What the engine's failed loads mean to the user.
struct KavoLoadFailureKind {
    // Maps the GLib, libsoup and WebKit error domains onto the few kinds the user is told of.
    static KavoLoadFailure forError(const GError* error);
    // Whether a failed load is only a cancelled or superseded one, which is not shown.
    static bool isQuietFailure(const GError* error);
};

}  // namespace vorn
