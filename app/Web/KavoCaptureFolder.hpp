#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

#include "app/Interfaces/KavoWebViewPoolError.hpp"

namespace vorn {

// The folder of screenshot files: private PNG files named "kavo-<seconds>-<6 characters>.png",
// of which only the newest are kept. Files the pool did not name are never counted or removed.
class KavoCaptureFolder {
public:
    static constexpr std::size_t keptCaptures = 20;
    static constexpr const char* fileErrorDomain = "posix";

    static std::string newFileName(std::chrono::system_clock::time_point now);
    static bool isCaptureFileName(std::string_view name);

    // Creates the folder (0700) and writes `png` atomically as a new 0600 capture file.
    static tl::expected<std::filesystem::path, KavoWebViewPoolError> write(const std::filesystem::path& folder,
                                                                           std::string_view png,
                                                                           std::chrono::system_clock::time_point now);
    // Removes all but the `keptCaptures` most recently modified capture files; errors are ignored.
    static void prune(const std::filesystem::path& folder);
};

}  // namespace vorn
