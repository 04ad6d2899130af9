#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

#include "kit/System/VornUserDefaults.hpp"

namespace vorn {

// Remembers files and folders the user granted across launches. Linux has no sandbox grants, so a
// bookmark is the file's path: under one user-defaults key, a JSON object from each path to
// {"path": path}. Every operation reads the stored value afresh; a value of another shape counts
// as empty and is replaced by the next save or removal.
class VornSecurityBookmarkStore {
public:
    VornSecurityBookmarkStore(std::string storageKey, VornUserDefaults& defaults);

    // Stores the file under its lexically normalised path (no "." or ".." steps, no trailing
    // slash). Fails, storing nothing, when the path is relative or names nothing.
    tl::expected<void, FileError> saveBookmark(const std::filesystem::path& file);
    // The stored files that still exist, sorted by path; a missing one is left out but stays stored.
    std::vector<std::filesystem::path> resolveAllBookmarks() const;
    // Removes the entry stored under exactly this path (it is not normalised).
    tl::expected<void, FileError> removeBookmark(const std::string& path);

    // Runs `body` with access to `file`; on Linux access needs no start or stop, so the body runs
    // as it is and its value or exception passes through.
    template <typename Body>
    static auto withScopedAccess(const std::filesystem::path&, Body&& body) {
        return std::forward<Body>(body)();
    }

    static std::filesystem::path standardized(const std::filesystem::path& file);

private:
    nlohmann::json storedMapLocked() const;

    std::string storageKey_;
    VornUserDefaults& defaults_;
    mutable std::mutex lock_;
};

}  // namespace vorn
