/*
 * Finds the folder of shipped data by asking the file system on every call, trying the running
 * executable's own location before the source tree recorded at build time.
 */
#include "kit/System/VornResources.hpp"

#include <VornBuildInfo.hpp>

#include <system_error>

namespace vorn {
namespace {

// The error_code overload keeps a missing or unreadable path from throwing; it simply counts as no
// directory.
bool isDirectory(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

}  // namespace

std::optional<std::filesystem::path> VornResources::installedDirectory() {
    std::error_code error;
    // The link names the running binary, so /usr/bin/app leads through two parent steps to
    // /usr/share/vornkavo, whatever the working directory.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    // The build tree also has a share/vornkavo (with VERSION only); the catalogs mark an installed one.
    const auto share = executable.parent_path().parent_path() / "share" / "vornkavo";
    if (!isDirectory(share / "localization")) return std::nullopt;
    return share;
}

std::optional<std::filesystem::path> VornResources::sourceTreeDirectory() {
    const auto resources = std::filesystem::path(buildinfo::sourceDir) / "resources";
    if (!isDirectory(resources)) return std::nullopt;
    return resources;
}

std::filesystem::path VornResources::directory() {
    if (auto installed = installedDirectory()) return *installed;
    return sourceTreeDirectory().value_or(std::filesystem::path());
}

}  // namespace vorn
