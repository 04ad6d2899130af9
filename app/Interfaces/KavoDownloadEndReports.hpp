#pragma once

#include <filesystem>
#include <string>

#include "app/Interfaces/KavoDownloadFailure.hpp"

namespace vorn {

// Takes how each download ended.
class KavoDownloadEndReports {
public:
    virtual ~KavoDownloadEndReports() = default;

    virtual void downloadCompleted(const std::filesystem::path& file, const std::string& fileName) = 0;
    virtual void downloadFailed(const std::string& fileName, const KavoDownloadFailure& failure) = 0;
    // A download failed because the downloads folder was missing and could not be created.
    virtual void downloadsFolderNotCreated(const std::filesystem::path& folder) = 0;
};

}  // namespace vorn
