#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Finds an executable by name: the running program's own resources, the caller's folders, the
// Linux install prefixes, then $PATH.
class VornBinaryLocator {
public:
    // The first executable file among: `resourcesDirectory`/bin/name and `resourcesDirectory`/name
    // (when given), each extra folder, /usr/local/bin, /usr/bin, /bin, then every non-empty piece
    // of $PATH in order. A file that exists but is not executable is passed over.
    static std::optional<std::filesystem::path> locate(std::string_view name,
                                                       const std::optional<std::filesystem::path>& resourcesDirectory,
                                                       const std::vector<std::string>& extraSearchDirectories);

    // The running program's shipped files (VornResources), its resources folder for `locate`.
    static std::optional<std::filesystem::path> programResourcesDirectory();

    static bool isExecutableFile(const std::filesystem::path& path);
};

}  // namespace vorn
