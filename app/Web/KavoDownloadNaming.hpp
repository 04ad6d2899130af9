#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace vorn {

// Where a download goes on disk: the Downloads folder, a clean free name, the hidden partial file.
class KavoDownloadNaming {
public:
    static constexpr std::string_view fallbackFileName = "VornKavo-Download";

    // GLib's download directory, else ~/Downloads.
    static std::filesystem::path downloadsFolder();
    // Makes `folder` and its missing parents, private to the user; what is there already stays as it is.
    // The error when it cannot be made.
    static std::error_code makeFolder(const std::filesystem::path& folder);
    // The last path component with "/" made "_" and outer white space trimmed; the fallback when
    // nothing is left.
    static std::string cleanFileName(std::string_view suggested);
    // `name` in `folder`, or "base (n).ext" for the first n in 2...999 that is free; after that
    // "base-xxxxxx.ext" with six characters of a new UUID. `isTaken` says whether a path is in use
    // (a file on disk or a destination another download already holds).
    static std::filesystem::path uniqueDestination(const std::filesystem::path& folder, const std::string& name,
                                                   const std::function<bool(const std::filesystem::path&)>& isTaken);
    // "." + destination name + "." + eight characters of a new UUID + ".part", beside it.
    static std::filesystem::path partialFile(const std::filesystem::path& destination);
};

}  // namespace vorn
