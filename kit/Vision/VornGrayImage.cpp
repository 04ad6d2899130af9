/*
 * Converts a Cairo surface to tightly packed grey bytes by painting it over white and weighing
 * each pixel's colours. A null or zero-sized surface gives an empty image.
 */
#include "kit/Vision/VornGrayImage.hpp"

#include <cairomm/context.h>

namespace vorn {

VornGrayImage VornGrayImage::from(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
    VornGrayImage gray;
    if (!image || image->get_width() <= 0 || image->get_height() <= 0) return gray;
    gray.width = image->get_width();
    gray.height = image->get_height();
    // Flattened on white, whatever the image's format.
    auto flat = Cairo::ImageSurface::create(Cairo::Surface::Format::RGB24, gray.width, gray.height);
    auto cr = Cairo::Context::create(flat);
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    cr->set_source(image, 0, 0);
    cr->paint();
    // Pending drawing must reach memory before the pixels are read directly.
    flat->flush();
    gray.pixels.resize(static_cast<std::size_t>(gray.width) * gray.height);
    for (int y = 0; y < gray.height; ++y) {
        // Rows are found by stride, which may exceed the width in bytes.
        const auto* row = reinterpret_cast<const std::uint32_t*>(flat->get_data() + y * flat->get_stride());
        for (int x = 0; x < gray.width; ++x) {
            const std::uint32_t p = row[x];
            const double luma = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
            // Adding 0.5 rounds to the nearest level: pure red gives 76.245 and is stored as 76.
            gray.pixels[static_cast<std::size_t>(y) * gray.width + x] = static_cast<std::uint8_t>(luma + 0.5);
        }
    }
    return gray;
}

}  // namespace vorn
