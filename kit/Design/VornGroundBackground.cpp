#include "kit/Design/VornGroundBackground.hpp"

#include <algorithm>

#include <cairomm/context.h>
#include <gdk/gdk.h>
#include <gtkmm/snapshot.h>

namespace vorn {
namespace {

// Radii 20 to 520 around the corner: the glow's stops are placed along the end radius.
constexpr double glowInnerRadius = 20.0;
constexpr double glowOuterRadius = 520.0;
constexpr double glowOpacity = 0.09;
// Device pixels per pixel of the kept image, each way.
constexpr int groundCell = 4;

void addStop(const Cairo::RefPtr<Cairo::Gradient>& gradient, double offset, const VornColor& c) {
    gradient->add_color_stop_rgba(offset, c.red, c.green, c.blue, c.opacity);
}

void paintGround(const Cairo::RefPtr<Cairo::Context>& cr, VornProductPalette palette, double width, double height) {
    const auto stops = groundStops(palette);
    auto diagonal = Cairo::LinearGradient::create(0, 0, width, height);
    addStop(diagonal, 0.0, stops.topLeft);
    addStop(diagonal, 0.5, stops.middle);
    addStop(diagonal, 1.0, stops.bottomRight);
    cr->set_source(diagonal);
    cr->paint();

    auto glow = Cairo::RadialGradient::create(0, 0, 0, 0, 0, glowOuterRadius);
    glow->add_color_stop_rgba(glowInnerRadius / glowOuterRadius, 1, 1, 1, glowOpacity);
    glow->add_color_stop_rgba(1.0, 1, 1, 1, 0);
    cr->set_source(glow);
    // Beyond its end radius the glow is clear: paint only the corner square it can reach.
    cr->rectangle(0, 0, std::min(width, glowOuterRadius), std::min(height, glowOuterRadius));
    cr->fill();
}

}  // namespace

VornGroundBackground::VornGroundBackground(VornProductPalette palette) : palette_(palette) {
    set_can_target(false);
    set_hexpand(true);
    set_vexpand(true);
}

const Glib::RefPtr<Gdk::Texture>& VornGroundBackground::ground(int width, int height, int scale) {
    if (ground_ && groundWidth_ == width && groundHeight_ == height && groundScale_ == scale) return ground_;
    const auto cells = [scale](int points) { return (points * scale + groundCell - 1) / groundCell; };
    auto image = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, cells(width), cells(height));
    const double cellsPerPoint = static_cast<double>(scale) / groundCell;
    cairo_surface_set_device_scale(image->cobj(), cellsPerPoint, cellsPerPoint);
    paintGround(Cairo::Context::create(image), palette_, width, height);
    image->flush();
    const auto stride = static_cast<gsize>(image->get_stride());
    GBytes* pixels = g_bytes_new(image->get_data(), stride * static_cast<gsize>(image->get_height()));
    // GDK's default format lays pixels out as cairo does on this machine, so they go over as they are.
    ground_ =
        Glib::wrap(gdk_memory_texture_new(image->get_width(), image->get_height(), GDK_MEMORY_DEFAULT, pixels, stride));
    g_bytes_unref(pixels);
    groundWidth_ = width;
    groundHeight_ = height;
    groundScale_ = scale;
    return ground_;
}

void VornGroundBackground::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const int width = get_width();
    const int height = get_height();
    if (width <= 0 || height <= 0) return;
    snapshot->append_texture(ground(width, height, std::max(1, get_scale_factor())),
                             Gdk::Rectangle(0, 0, width, height));
}

}  // namespace vorn
