#pragma once

#include <cairomm/surface.h>

#include <cstdint>
#include <vector>

namespace vorn {

// An image as 8-bit grey levels, row by row; transparent parts read as white paper.
struct VornGrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    static VornGrayImage from(const Cairo::RefPtr<Cairo::ImageSurface>& image);
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace vorn
