#pragma once

#include <cstdint>
#include <string>

namespace vorn {

// How far one download in flight has come.
struct KavoDownloadProgress {
    std::string fileName;
    std::uint64_t receivedBytes = 0;
    std::uint64_t expectedBytes = 0;  // 0 while the server has not said

    bool operator==(const KavoDownloadProgress&) const = default;
};

}  // namespace vorn
