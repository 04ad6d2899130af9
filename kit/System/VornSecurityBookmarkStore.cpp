/*
 * Keeps a set of remembered paths as one JSON object in the user defaults. Saving and removing
 * each read the stored object, change one entry and write the whole object back under the lock.
 * Resolving takes a copy under the same lock and then checks which files still exist.
 */
#include "kit/System/VornSecurityBookmarkStore.hpp"

#include <algorithm>
#include <cerrno>

namespace vorn {
namespace {

constexpr const char* pathMember = "path";

bool isBookmark(const nlohmann::json& value) {
    return value.is_object() && value.contains(pathMember) && value[pathMember].is_string();
}

}  // namespace

VornSecurityBookmarkStore::VornSecurityBookmarkStore(std::string storageKey, VornUserDefaults& defaults)
    : storageKey_(std::move(storageKey)), defaults_(defaults) {}

std::filesystem::path VornSecurityBookmarkStore::standardized(const std::filesystem::path& file) {
    auto normal = file.lexically_normal();
    // "/a/b/" normalises with an empty last part, and its parent is "/a/b". The root "/" has no
    // relative part and is kept as it is.
    if (normal.has_relative_path() && normal.filename().empty()) normal = normal.parent_path();
    return normal;
}

nlohmann::json VornSecurityBookmarkStore::storedMapLocked() const {
    auto value = defaults_.value(storageKey_);
    if (!value || !value->is_object()) return nlohmann::json::object();
    // One malformed entry makes the whole map count as empty, so callers can read the path member
    // of each entry without checking it again.
    for (const auto& [path, bookmark] : value->items())
        if (!isBookmark(bookmark)) return nlohmann::json::object();
    return *value;
}

tl::expected<void, FileError> VornSecurityBookmarkStore::saveBookmark(const std::filesystem::path& file) {
    const auto path = standardized(file);
    std::error_code ec;
    if (!path.is_absolute() || !std::filesystem::exists(path, ec))
        return tl::unexpected(FileError{path, ENOENT, "cannot remember " + path.string() + ": no such file"});
    // The lock spans both the read and the write, so two saves through this object cannot
    // overwrite each other's entry.
    std::lock_guard guard(lock_);
    auto map = storedMapLocked();
    map[path.string()] = {{pathMember, path.string()}};
    return defaults_.set(storageKey_, std::move(map));
}

std::vector<std::filesystem::path> VornSecurityBookmarkStore::resolveAllBookmarks() const {
    nlohmann::json map;
    {
        // Only the copy is made under the lock; the existence checks below may be slow and run
        // without it.
        std::lock_guard guard(lock_);
        map = storedMapLocked();
    }
    std::vector<std::filesystem::path> files;
    for (const auto& [key, bookmark] : map.items()) {
        std::filesystem::path file(bookmark[pathMember].get<std::string>());
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.string() < b.string(); });
    return files;
}

tl::expected<void, FileError> VornSecurityBookmarkStore::removeBookmark(const std::string& path) {
    std::lock_guard guard(lock_);
    auto map = storedMapLocked();
    // Erasing an absent path changes nothing, yet the map is still written back.
    map.erase(path);
    return defaults_.set(storageKey_, std::move(map));
}

}  // namespace vorn
