#include "app/App/KavoFrameBufferHeap.hpp"

#include <malloc.h>

#include <algorithm>

#include <gdkmm/surface.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

namespace vorn {

std::size_t KavoFrameBufferHeap::largestFrameBuffer(int width, int height, int scale) {
    const auto devicePixels = [scale](int pixels) {
        return static_cast<std::size_t>(std::max(pixels, 0)) * static_cast<std::size_t>(std::max(scale, 1));
    };
    const std::size_t frame = devicePixels(width) * devicePixels(height) * 4;
    // A frame's images reach a little past the surface (a row's stride, a rounded-out clip), and the
    // heap grows by a buffer and the library's padding (as large as its default threshold), all of
    // which lies free at the top once the frame is drawn; so no window goes below the default.
    const std::size_t margin = frame / 16 + 2 * libraryDefault;
    return frame + margin;
}

void KavoFrameBufferHeap::fit(std::size_t bytes) {
    bytes = std::clamp(bytes, libraryDefault, reusedCeiling);
    if (bytes == applied_) return;
    applied_ = bytes;
    // A buffer up to that size comes from the heap, and the heap's top goes back to the system only
    // once more than a frame's buffers lie free there, so the last frame's buffers are still mapped
    // when the next frame asks for them.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(buffersOfAFrame * bytes));
}

void KavoFrameBufferHeap::follow(Gtk::Window& window) {
    realized_.disconnect();
    // A window has its surface from its realisation on; it may be realised again after a hide.
    realized_ = window.signal_realize().connect([this, &window] { watchSurface(window); });
    if (window.get_realized()) watchSurface(window);
}

void KavoFrameBufferHeap::watchSurface(Gtk::Window& window) {
    auto surface = window.get_surface();
    // The window's renderer is made with its surface, before the handlers of its realisation run.
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window.gobj()));
    if (!surface || !renderer || !G_TYPE_CHECK_INSTANCE_TYPE(renderer, GSK_TYPE_CAIRO_RENDERER)) return;
    widthChanged_ = surface->property_width().signal_changed().connect([this, &window] { fitToSurface(window); });
    heightChanged_ = surface->property_height().signal_changed().connect([this, &window] { fitToSurface(window); });
    scaleChanged_ =
        surface->property_scale_factor().signal_changed().connect([this, &window] { fitToSurface(window); });
    fitToSurface(window);
}

void KavoFrameBufferHeap::fitToSurface(Gtk::Window& window) {
    if (auto surface = window.get_surface())
        fit(largestFrameBuffer(surface->get_width(), surface->get_height(), surface->get_scale_factor()));
}

}  // namespace vorn
