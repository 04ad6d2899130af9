/*
 * Turns a suggested download name into paths on disk. The tracker makes the folder, cleans the
 * name, asks for a free destination and derives the partial file from it. Only makeFolder changes
 * the disk; the other steps just compute paths and reserve nothing, so the caller must record its
 * choice for isTaken to see it.
 */
#include "app/Web/KavoDownloadNaming.hpp"

#include <glib.h>

#include <cerrno>
#include <string>

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string withExtension(const std::string& base, const std::string& extension) {
    return extension.empty() ? base : base + "." + extension;
}

}  // namespace

std::filesystem::path KavoDownloadNaming::downloadsFolder() {
    if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) return dir;
    return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

std::error_code KavoDownloadNaming::makeFolder(const std::filesystem::path& folder) {
    if (g_mkdir_with_parents(folder.c_str(), 0700) == 0) return {};
    return {errno, std::generic_category()};
}

std::string KavoDownloadNaming::cleanFileName(std::string_view suggested) {
    std::string text(suggested);
    // The last component of the name read as a path, ignoring trailing slashes.
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    // "a/b/" has become "a/b" and now gives "b". A lone "/" is left for the loop below, which
    // makes it "_".
    if (auto slash = text.rfind('/'); slash != std::string::npos && text.size() > 1) text.erase(0, slash + 1);
    for (char& c : text)
        if (c == '/') c = '_';
    std::string clean = trimmed(text);
    // "." and ".." would name the folder itself.
    if (clean.empty() || clean == "." || clean == "..") return std::string(fallbackFileName);
    return clean;
}

std::filesystem::path KavoDownloadNaming::uniqueDestination(
    const std::filesystem::path& folder, const std::string& name,
    const std::function<bool(const std::filesystem::path&)>& isTaken) {
    auto first = folder / name;
    if (!isTaken(first)) return first;

    std::string base = name;
    std::string extension;
    // A leading dot starts a hidden name, not an extension.
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        // Only the last dot splits: "a.tar.gz" becomes "a.tar (2).gz". ".profile" and "name." stay
        // whole and get the number at their end.
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
    for (int n = 2; n <= 999; ++n) {
        auto candidate = folder / withExtension(base + " (" + std::to_string(n) + ")", extension);
        if (!isTaken(candidate)) return candidate;
    }
    // This last name is returned without asking isTaken; the random characters make a clash
    // unlikely.
    return folder / withExtension(base + "-" + VornUUID::random().toString().substr(0, 6), extension);
}

// Staying in the destination's folder lets the tracker finish with a plain rename, which cannot
// cross file systems.
std::filesystem::path KavoDownloadNaming::partialFile(const std::filesystem::path& destination) {
    auto name = "." + destination.filename().string() + "." + VornUUID::random().toString().substr(0, 8) + ".part";
    return destination.parent_path() / name;
}

}  // namespace vorn
