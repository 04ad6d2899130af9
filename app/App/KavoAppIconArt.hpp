#pragma once

#include <cairomm/context.h>

namespace vorn {

// The application icon, drawn: the deepCyan ground on a rounded square with the brand mark.
// The installed SVG icon shows the same picture.
struct KavoAppIconArt {
    static void draw(const Cairo::RefPtr<Cairo::Context>& cr, double size);
};

}  // namespace vorn
