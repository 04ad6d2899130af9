/*
 * Builds the full list of candidate paths in order of preference, then returns the first that
 * passes isExecutableFile(). The order of the push_back calls is therefore the search order.
 * Nothing is checked on disk before the final loop, and duplicates are harmless because the first
 * hit wins.
 */
#include "kit/System/VornBinaryLocator.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "kit/System/VornResources.hpp"

namespace vorn {

bool VornBinaryLocator::isExecutableFile(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a program counts. The regular-file test is needed
    // because folders usually carry the execute bit too and would pass access().
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> VornBinaryLocator::programResourcesDirectory() {
    return VornResources::installedDirectory();
}

std::optional<std::filesystem::path> VornBinaryLocator::locate(
    std::string_view name, const std::optional<std::filesystem::path>& resourcesDirectory,
    const std::vector<std::string>& extraSearchDirectories) {
    std::vector<std::filesystem::path> candidates;
    if (resourcesDirectory) {
        candidates.push_back(*resourcesDirectory / "bin" / name);
        candidates.push_back(*resourcesDirectory / name);
    }
    for (const auto& directory : extraSearchDirectories) candidates.push_back(std::filesystem::path(directory) / name);
    for (const char* prefix : {"/usr/local/bin", "/usr/bin", "/bin"})
        candidates.push_back(std::filesystem::path(prefix) / name);
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            // "/a::/b" gives "/a", an empty piece that is skipped, then "/b". At the last piece
            // find returns npos, so substr takes all that remains and `rest` becomes empty, which
            // ends the loop.
            const auto colon = rest.find(':');
            const auto piece = rest.substr(0, colon);
            if (!piece.empty()) candidates.push_back(std::filesystem::path(piece) / name);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const auto& candidate : candidates)
        if (isExecutableFile(candidate)) return candidate;
    return std::nullopt;
}

}  // namespace vorn
