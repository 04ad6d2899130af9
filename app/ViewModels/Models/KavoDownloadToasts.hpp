#pragma once

#include "app/Interfaces/KavoDownloadEndReports.hpp"
#include "app/ViewModels/Contracts/KavoToasts.hpp"

#include <filesystem>
#include <string>

namespace vorn {

// Tells how each download ended in a toast, in the words of the language shown.
class KavoDownloadToasts final : public KavoDownloadEndReports {
public:
    struct Parts {
        KavoToasts& toasts;
    };

    explicit KavoDownloadToasts(Parts parts);

    void downloadCompleted(const std::filesystem::path& file, const std::string& fileName) override;
    void downloadFailed(const std::string& fileName, const KavoDownloadFailure& failure) override;
    void downloadsFolderNotCreated(const std::filesystem::path& folder) override;

private:
    Parts parts_;
};

}  // namespace vorn
