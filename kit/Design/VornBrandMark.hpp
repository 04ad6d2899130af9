#pragma once

#include <gtkmm/drawingarea.h>

namespace vorn {

// The maker's three-piece vector mark at `size` pixels, each piece filled with a silver body
// gradient and a diagonal sheen.
class VornBrandMark : public Gtk::DrawingArea {
public:
    explicit VornBrandMark(int size);

    // Draws the mark into a cairo context covering width x height.
    static void draw(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height);
};

}  // namespace vorn
