#include "app/App/KavoTrayIconArt.hpp"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "app/Views/KavoArtworkCanvas.hpp"

namespace vorn {
namespace {

// The colour the count is shown in beside the tray symbol.
constexpr VornColor cyan{0.22, 0.91, 1.0, 1};

// Two figures fill most of the square; three shrink to fit its width.
constexpr double figureHeight = 0.62;
constexpr double figureRoom = 0.9;

Pango::FontDescription figureFont(double pixelSize) {
    Pango::FontDescription font("Sans Bold");
    font.set_absolute_size(pixelSize * PANGO_SCALE);
    return font;
}

}  // namespace

KavoTrayIconArt::KavoTrayIconArt()
    : context_(Glib::wrap(pango_font_map_create_context(pango_cairo_font_map_get_default()))) {
    for (int size : sizes) {
        SizedLayout sized{size, figureFont(size * figureHeight), Pango::Layout::create(context_)};
        sized.layout->set_font_description(sized.font);
        layouts_.push_back(std::move(sized));
    }
}

const std::vector<KavoTrayIconPixmap>& KavoTrayIconArt::countPixmaps(const std::string& countText) {
    const auto found =
        std::find_if(kept_.begin(), kept_.end(), [&](const Drawn& drawn) { return drawn.countText == countText; });
    if (found != kept_.end()) {
        std::rotate(kept_.begin(), found, std::next(found));
        return kept_.front().pixmaps;
    }
    Drawn drawn{countText, {}};
    for (auto& sized : layouts_) drawn.pixmaps.push_back(draw(countText, sized));
    if (kept_.size() == keptTexts) kept_.pop_back();
    kept_.push_front(std::move(drawn));
    return kept_.front().pixmaps;
}

KavoTrayIconPixmap KavoTrayIconArt::draw(const std::string& countText, SizedLayout& sized) {
    const int size = sized.size;
    auto surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, size, size);
    auto cr = Cairo::Context::create(surface);
    KavoArtworkCanvas canvas(cr, size);
    canvas.addRoundedRect({0, 0, 1, 1}, size * 0.22, KavoCornerStyle::circular);
    canvas.fill(cyan);

    auto& layout = *sized.layout;
    layout.set_text(countText);
    int width = 0, height = 0;
    layout.get_pixel_size(width, height);
    const double room = size * figureRoom;
    const bool shrunk = width > room;
    if (shrunk) {
        layout.set_font_description(figureFont(size * figureHeight * room / width));
        layout.get_pixel_size(width, height);
    }
    cr->move_to((size - width) / 2.0, (size - height) / 2.0);
    cr->set_source_rgba(0.04, 0.09, 0.11, 1);
    layout.show_in_cairo_context(cr);
    if (shrunk) layout.set_font_description(sized.font);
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
                return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255u, (channel * 255 + alpha / 2) / alpha));
            };
            pixmap.argb.insert(pixmap.argb.end(), {alpha, straight((word >> 16) & 0xFF), straight((word >> 8) & 0xFF),
                                                   straight(word & 0xFF)});
        }
    }
    return pixmap;
}

}  // namespace vorn
