#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace vorn {

// One download in flight: the engine writes the hidden partial file; the destination is made
// only by the final move.
struct KavoActiveDownload {
    std::filesystem::path partURL;
    std::filesystem::path finalURL;
    std::string fileName;
    // Why its folder is missing, when the folder could not be made: the engine cannot write there either.
    std::error_code folderError;
    std::uint64_t startOrder = 0;  // downloads that got their names earlier have lower numbers
    std::uint64_t receivedBytes = 0;
    std::uint64_t expectedBytes = 0;  // 0 while unknown
};

}  // namespace vorn
