#pragma once

#include <glib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/Interfaces/KavoDownloadFailure.hpp"

namespace vorn {

// What kind of failure the engine's error or a system call's errno is, for the user's toast, each with its
// own text for the log.
namespace KavoDownloadFailureKind {

// The folder a download was written to, as it stood when the engine could not write there: the engine
// names a full disk and a folder closed to the user alike.
struct Destination {
    bool writable = true;
    std::uint64_t freeBytes = 0;      // what the user may still write there
    std::uint64_t receivedBytes = 0;  // what the download had, and so tried to write
};

// Room the file system keeps for itself and the engine may hold unwritten: a write that failed within it of
// the free space failed on a full disk.
inline constexpr std::uint64_t fullDiskSlack = 1 << 20;

// The engine's download and network errors, and the file system's and the connection's errors of GIO.
KavoDownloadFailure ofError(const GError* error, const Destination& destination);
// Moving the finished file into place.
KavoDownloadFailure ofErrno(int error);
// The folder as it stands now, for a download that had `receivedBytes`.
Destination destinationOf(const std::filesystem::path& folder, std::uint64_t receivedBytes);
// The kind in a few English words, for the log.
std::string logName(KavoDownloadFailure::Kind kind);

}  // namespace KavoDownloadFailureKind

}  // namespace vorn
