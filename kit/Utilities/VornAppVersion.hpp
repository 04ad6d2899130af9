#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/Utilities/VornSemVer.hpp"

namespace vorn {

// The running program's marketing version and build number.
struct VornAppVersion {
    std::string shortVersion;
    std::string buildNumber;

    // The version and build the build system stamped into this program.
    static VornAppVersion current(std::string_view fallbackVersion = "1.0.0", std::string_view fallbackBuild = "100");
    // Trimmed values when present and not blank, else the fallbacks unchanged.
    static VornAppVersion resolve(std::optional<std::string_view> shortVersion, std::optional<std::string_view> build,
                                  std::string_view fallbackVersion, std::string_view fallbackBuild);

    std::string tag() const { return "v" + shortVersion; }
    std::string detailedDisplay() const { return "v" + shortVersion + " (" + buildNumber + ")"; }
    std::optional<VornSemVer> semVer() const { return VornSemVer::parsing(shortVersion); }

    bool operator==(const VornAppVersion&) const = default;
};

}  // namespace vorn
