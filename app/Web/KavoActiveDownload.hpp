#pragma once

#include <filesystem>
#include <string>

namespace vorn {

// One download in flight: the engine writes the hidden partial file; the destination is made
// only by the final move.
struct KavoActiveDownload {
    std::filesystem::path partURL;
    std::filesystem::path finalURL;
    std::string fileName;
};

}  // namespace vorn
