#pragma once

#include <filesystem>
#include <optional>

namespace vorn {

// The files shipped with the programs (catalogs, release log): <prefix>/share/vornkavo when the
// program runs installed, else the source tree's resources/ folder of the build.
class VornResources {
public:
    // <folder of the executable>/../share/vornkavo, when it holds shipped files.
    static std::optional<std::filesystem::path> installedDirectory();
    // <source>/resources, when this build's source tree is still there.
    static std::optional<std::filesystem::path> sourceTreeDirectory();
    // The installed folder, else the source tree's; empty when neither exists.
    static std::filesystem::path directory();
};

}  // namespace vorn
