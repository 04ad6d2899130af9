#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

namespace vorn {

struct FileError {
    std::filesystem::path path;
    int code = 0;  // errno
    std::string message;
    // The file was not what its writer last read or wrote: another program had changed it.
    bool changedUnderneath = false;
    // Another program held the folder's write lock for longer than the writer waits; nothing was written.
    bool folderLockBusy = false;
};

// Replaces `target` with `bytes` so that readers and crashes see either the old or the new
// file, never a torn one: a temporary file created with `mode` in the same folder, written,
// flushed to disk, then renamed over the target (and the folder synced).
tl::expected<void, FileError> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                                  unsigned mode = 0600);

// Reads a whole file; a missing file is an error with code ENOENT.
tl::expected<std::string, FileError> readWholeFile(const std::filesystem::path& path);

// Creates `dir` and missing parents; the last component gets `mode`.
tl::expected<void, FileError> ensurePrivateDirectory(const std::filesystem::path& dir, unsigned mode = 0700);

// Moves a file that could not be read out of the way, to "<name>.unreadable-<UTC time>" (with
// "-1", "-2"… when that name is taken), so that no later write can destroy what it holds.
// Returns the new path.
tl::expected<std::filesystem::path, FileError> keepUnreadableFileAside(const std::filesystem::path& file,
                                                                       std::chrono::system_clock::time_point now);

}  // namespace vorn
