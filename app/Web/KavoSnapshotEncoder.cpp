/*
 * Turns a GdkTexture into PNG bytes held in memory. encode() turns away missing or tiny textures,
 * copies the pixels into a cairo image surface, redraws that into a smaller surface when the width
 * limit asks for it, and has cairo write the PNG through appendBytes() into the result's string.
 * The surfaces are owned by SurfacePtr, so each early return frees them.
 */
#include "app/Web/KavoSnapshotEncoder.hpp"

#include <cairo.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vorn {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr surfaceFromTexture(GdkTexture* texture) {
    int width = gdk_texture_get_width(texture);
    int height = gdk_texture_get_height(texture);
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    // Cairo asks for a flush before its pixels are written directly and for mark_dirty afterwards;
    // without them it may draw from stale content.
    cairo_surface_flush(surface.get());
    // GDK's default download format is cairo's premultiplied ARGB32.
    gdk_texture_download(texture, cairo_image_surface_get_data(surface.get()),
                         cairo_image_surface_get_stride(surface.get()));
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

SurfacePtr scaled(cairo_surface_t* source, int width, int height, int targetWidth) {
    // The height follows the width's ratio and is at least 1: 1600 by 900 at target width 400
    // gives 225, while 5000 by 2 at 100 rounds 0.04 to 0 and is raised to 1.
    int targetHeight = std::max(1, static_cast<int>(std::lround(double(height) * targetWidth / width)));
    SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, targetWidth, targetHeight),
                      cairo_surface_destroy);
    cairo_t* cr = cairo_create(target.get());
    cairo_scale(cr, double(targetWidth) / width, double(targetHeight) / height);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return target;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<KavoSnapshotEncoder::Image> KavoSnapshotEncoder::encode(GdkTexture* texture, double maxWidth) {
    if (!texture) return std::nullopt;
    int width = gdk_texture_get_width(texture);
    int height = gdk_texture_get_height(texture);
    if (width < 2 || height < 2) return std::nullopt;

    SurfacePtr surface = surfaceFromTexture(texture);
    // The limit is rounded down before it is compared, so 800.7 leaves an 800 wide snapshot as it
    // is. A limit of 0.5 rounds to 0 and is raised to a target width of 2.
    if (maxWidth > 0 && std::floor(maxWidth) < width) {
        int targetWidth = std::max(2, static_cast<int>(std::floor(maxWidth)));
        surface = scaled(surface.get(), width, height, targetWidth);
    }
    // Measured on the final surface, so the size reported is that of the PNG and not of the
    // texture.
    Image image;
    image.width = cairo_image_surface_get_width(surface.get());
    image.height = cairo_image_surface_get_height(surface.get());
    if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &image.png) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return image;
}

}  // namespace vorn
