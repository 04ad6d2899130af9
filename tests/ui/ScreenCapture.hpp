#pragma once

// What the X server shows of a window, as the user sees it. Unlike the widget pictures of
// WindowScreenshot.hpp, it holds what the web engine draws on its own: the pages.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/x11/gdkx.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "ui/TestPointer.hpp"

namespace vorn::test {

// Whether the screen shows `rgb` (0xRRGGBB, give or take a step per channel) in the middle of
// the widget: a page is on the screen only once the engine has drawn it there.
inline bool screenShowsColourAt(Gtk::Widget& widget, std::uint32_t rgb) {
    const auto point = TestPointer::middleOf(widget);
    if (!point) return false;
    Display* display = gdk_x11_display_get_xdisplay(gtk_widget_get_display(widget.gobj()));
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), point->first, point->second, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    for (const int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 2)
            return false;
    return true;
}

// What the screen shows of a widget, as 0xRRGGBB words row by row.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};

// The pixels of `widget` on the screen; nothing while it is not drawn there.
inline std::optional<ScreenPixels> screenPixelsOf(Gtk::Widget& widget) {
    const auto origin = TestPointer::pointOf(widget, 0, 0);
    if (!origin) return std::nullopt;
    Display* display = gdk_x11_display_get_xdisplay(gtk_widget_get_display(widget.gobj()));
    ScreenPixels pixels{widget.get_width(), widget.get_height(), {}};
    XImage* image = XGetImage(display, DefaultRootWindow(display), origin->first, origin->second, pixels.width,
                              pixels.height, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    pixels.rgb.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            pixels.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

// Writes the pixels on the screen of a window or a popover as a PNG; false while it has none there.
inline bool tryWriteScreenCapture(Gtk::Widget& window, const std::filesystem::path& file) {
    GtkNative* native = gtk_widget_get_native(window.gobj());
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    if (!window.get_mapped() || !surface || !GDK_IS_X11_SURFACE(surface)) return false;
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    const ::Window xWindow = gdk_x11_surface_get_xid(surface);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xWindow, &attributes)) return false;
    XImage* image = XGetImage(display, xWindow, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return false;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(attributes.width) * attributes.height * 3);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb.push_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16));
            rgb.push_back(static_cast<std::uint8_t>((pixel & image->green_mask) >> 8));
            rgb.push_back(static_cast<std::uint8_t>(pixel & image->blue_mask));
        }
    XDestroyImage(image);
    GBytes* bytes = g_bytes_new(rgb.data(), rgb.size());
    GdkTexture* texture = gdk_memory_texture_new(attributes.width, attributes.height, GDK_MEMORY_R8G8B8, bytes,
                                                 static_cast<gsize>(attributes.width) * 3);
    g_bytes_unref(bytes);
    std::filesystem::create_directories(file.parent_path());
    const bool written = gdk_texture_save_to_png(texture, file.c_str());
    g_object_unref(texture);
    return written;
}

}  // namespace vorn::test
