#pragma once

#include <glib.h>

#include "app/Interfaces/KavoDownloadFailure.hpp"

namespace vorn {

// What kind of failure the engine's error or a system call's errno is, for the user's toast.
namespace KavoDownloadFailureKind {

// The engine's download and network errors, and the file system's and the connection's errors of GIO.
KavoDownloadFailure ofError(const GError* error);
// Moving the finished file into place.
KavoDownloadFailure ofErrno(int error);

}  // namespace KavoDownloadFailureKind

}  // namespace vorn
