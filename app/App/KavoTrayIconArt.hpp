#pragma once

#include "app/Interfaces/KavoTrayItem.hpp"

#include <glibmm/refptr.h>
#include <pangomm/context.h>
#include <pangomm/layout.h>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace vorn {

// The tray image that carries an unread count: the count in dark bold figures on a rounded square
// of the tray's cyan, in the sizes hosts pick from. A total moves up and down among a few values,
// so the images of the last few count texts are kept, and every size is laid out with one Pango
// context.
class KavoTrayIconArt {
public:
    static constexpr int sizes[] = {22, 44};
    static constexpr std::size_t keptTexts = 4;

    KavoTrayIconArt();

    // The images for `countText`, one per size; valid until the next call.
    const std::vector<KavoTrayIconPixmap>& countPixmaps(const std::string& countText);

private:
    // A layout per size keeps its font between texts, so a new text is only shaped.
    struct SizedLayout {
        int size;
        Pango::FontDescription font;
        Glib::RefPtr<Pango::Layout> layout;
    };
    struct Drawn {
        std::string countText;
        std::vector<KavoTrayIconPixmap> pixmaps;
    };

    static KavoTrayIconPixmap draw(const std::string& countText, SizedLayout& sized);

    Glib::RefPtr<Pango::Context> context_;
    std::vector<SizedLayout> layouts_;
    // The most recently used first.
    std::deque<Drawn> kept_;
};

}  // namespace vorn
