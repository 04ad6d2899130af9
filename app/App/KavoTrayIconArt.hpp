#pragma once

#include "app/Interfaces/KavoTrayItem.hpp"
#include "app/Views/KavoShapedFigures.hpp"

#include <cairomm/surface.h>
#include <glibmm/refptr.h>
#include <pangomm/context.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

// The tray image that carries an unread count: the count in dark bold figures on a rounded square
// of the tray's cyan, in the sizes hosts pick from. A total moves up and down among a few values,
// so the images of the last few count texts are kept. A new text is set from parts made once per
// size: the bare square is copied, and each count text is laid out once and then drawn from its
// glyphs, so a total seen before neither fills a path nor lays out text.
class KavoTrayIconArt {
public:
    static constexpr int sizes[] = {22, 44};
    static constexpr std::size_t keptTexts = 4;

    KavoTrayIconArt();
    ~KavoTrayIconArt();
    KavoTrayIconArt(const KavoTrayIconArt&) = delete;
    KavoTrayIconArt& operator=(const KavoTrayIconArt&) = delete;

    // The images for `countText`, one per size; valid until the next call.
    const std::vector<KavoTrayIconPixmap>& countPixmaps(const std::string& countText);

private:
    struct SizedArt {
        int size;
        std::unique_ptr<KavoShapedFigures> figures;
        Cairo::RefPtr<Cairo::ImageSurface> ground;  // the bare square
    };
    struct Drawn {
        std::string countText;
        std::vector<KavoTrayIconPixmap> pixmaps;
    };

    static KavoTrayIconPixmap draw(const std::string& countText, SizedArt& sized);

    Glib::RefPtr<Pango::Context> context_;
    std::vector<SizedArt> sized_;
    // The most recently used first.
    std::deque<Drawn> kept_;
};

}  // namespace vorn
