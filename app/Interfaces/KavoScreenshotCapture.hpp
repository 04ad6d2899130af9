#pragma once

#include <filesystem>

namespace vorn {

// A screenshot written by the pool: the PNG file and its size in pixels.
struct KavoScreenshotCapture {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

}  // namespace vorn
