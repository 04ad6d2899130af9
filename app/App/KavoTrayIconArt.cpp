/*
 * Draws an unread count on a ready-made rounded square and returns it as raw pixels for the tray,
 * once per size. The constructor prepares a font layout and a bare square for each size;
 * countPixmaps then looks among the kept texts and has draw make the images of one it does not
 * find. The kept list is ordered by last use and the returned reference points into it, so a later
 * call may drop what it refers to.
 */
#include "app/App/KavoTrayIconArt.hpp"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

#include "app/Views/KavoArtworkCanvas.hpp"

namespace vorn {
namespace {

// The colour the count is shown in beside the tray symbol.
constexpr VornColor cyan{0.22, 0.91, 1.0, 1};

// Two figures fill most of the square; three shrink to fit its width.
constexpr double figureHeight = 0.62;
// The share of the square's width the figures may take: 19.8 of 22 pixels, 39.6 of 44.
constexpr double figureRoom = 0.9;

// An absolute size is in device units, so the figures keep their height whatever the font
// resolution: 22 * 0.62 = 13.64 pixels in the small icon.
Pango::FontDescription figureFont(double pixelSize) {
    Pango::FontDescription font("Sans Bold");
    font.set_absolute_size(pixelSize * PANGO_SCALE);
    return font;
}

// The bare square of a size, drawn once.
Cairo::RefPtr<Cairo::ImageSurface> squareOf(int size) {
    auto surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, size, size);
    KavoArtworkCanvas canvas(Cairo::Context::create(surface), size);
    canvas.addRoundedRect({0, 0, 1, 1}, size * 0.22, KavoCornerStyle::circular);
    canvas.fill(cyan);
    surface->flush();
    return surface;
}

}  // namespace

KavoTrayIconArt::KavoTrayIconArt()
    : context_(Glib::wrap(pango_font_map_create_context(pango_cairo_font_map_get_default()))) {
    for (int size : sizes) {
        auto layout = Pango::Layout::create(context_);
        layout->set_font_description(figureFont(size * figureHeight));
        sized_.push_back({size, std::make_unique<KavoShapedFigures>(std::move(layout)), squareOf(size)});
    }
}

KavoTrayIconArt::~KavoTrayIconArt() = default;

const std::vector<KavoTrayIconPixmap>& KavoTrayIconArt::countPixmaps(const std::string& countText) {
    const auto found =
        std::find_if(kept_.begin(), kept_.end(), [&](const Drawn& drawn) { return drawn.countText == countText; });
    if (found != kept_.end()) {
        // Moves the hit to the front and shifts those before it back by one: with a, b, c kept,
        // asking for c leaves c, a, b.
        std::rotate(kept_.begin(), found, std::next(found));
        return kept_.front().pixmaps;
    }
    Drawn drawn{countText, {}};
    for (auto& sized : sized_) drawn.pixmaps.push_back(draw(countText, sized));
    // The last entry is the one unused for longest; it makes room so that at most keptTexts
    // remain.
    if (kept_.size() == keptTexts) kept_.pop_back();
    kept_.push_front(std::move(drawn));
    return kept_.front().pixmaps;
}

KavoTrayIconPixmap KavoTrayIconArt::draw(const std::string& countText, SizedArt& sized) {
    const int size = sized.size;
    const auto line = sized.figures->line(countText);

    auto surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, size, size);
    // Both surfaces have the same format and size and so the same stride, which lets whole rows be
    // copied at once. Cairo must then be told that its pixels were written directly.
    std::memcpy(surface->get_data(), sized.ground->get_data(), static_cast<size_t>(surface->get_stride()) * size);
    surface->mark_dirty();
    auto cr = Cairo::Context::create(surface);
    const double textWidth = static_cast<double>(line.width) / PANGO_SCALE;
    const double textHeight = static_cast<double>(line.height) / PANGO_SCALE;
    const double room = size * figureRoom;
    // Only ever shrinks: a text 30 pixels wide in the 22 pixel square gets 19.8 / 30 = 0.66, and
    // one that fits keeps 1. The offsets use the scaled extent and are applied before the scale,
    // so the figures stay centred.
    const double scale = textWidth > room ? room / textWidth : 1;
    cr->translate((size - textWidth * scale) / 2, (size - textHeight * scale) / 2);
    cr->scale(scale, scale);
    cr->set_source_rgba(0.04, 0.09, 0.11, 1);
    sized.figures->forEachRun(countText, [&](PangoFont* font, PangoGlyphString& glyphs, int x) {
        cr->move_to(static_cast<double>(x) / PANGO_SCALE, static_cast<double>(line.baseline) / PANGO_SCALE);
        pango_cairo_show_glyph_string(cr->cobj(), font, &glyphs);
    });
    // Pending drawing must reach the memory before the pixels are read below.
    surface->flush();

    // Cairo keeps native-endian, premultiplied words; the tray wants A, R, G, B bytes, straight.
    KavoTrayIconPixmap pixmap{size, size, {}};
    pixmap.argb.reserve(static_cast<size_t>(size) * size * 4);
    const unsigned char* data = surface->get_data();
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * surface->get_stride());
        for (int x = 0; x < size; ++x) {
            const std::uint32_t word = row[x];
            const std::uint8_t alpha = word >> 24;
            // Only the rounded corners and the figures' edges are partly covered.
            auto straight = [alpha](std::uint32_t channel) {
                if (alpha == 255) return static_cast<std::uint8_t>(channel);
                // Undoes the premultiplication, rounded to nearest: channel 64 at alpha 128 gives
                // (64 * 255 + 64) / 128 = 128. At alpha 0 there is no colour to recover, and the
                // division must not run.
                return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255u, (channel * 255 + alpha / 2) / alpha));
            };
            pixmap.argb.insert(pixmap.argb.end(), {alpha, straight((word >> 16) & 0xFF), straight((word >> 8) & 0xFF),
                                                   straight(word & 0xFF)});
        }
    }
    return pixmap;
}

}  // namespace vorn
