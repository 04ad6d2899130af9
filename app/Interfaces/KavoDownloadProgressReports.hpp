#pragma once

#include <vector>

#include "app/Interfaces/KavoDownloadProgress.hpp"

namespace vorn {

// Takes the downloads in flight.
class KavoDownloadProgressReports {
public:
    virtual ~KavoDownloadProgressReports() = default;

    // The downloads in flight, in the order they started: when one gets its name, when it has come a
    // percent further (of its size, or of what it has while the size is unknown) and when one ends,
    // before the end's own report.
    virtual void showDownloads(std::vector<KavoDownloadProgress> inFlight) = 0;
};

}  // namespace vorn
