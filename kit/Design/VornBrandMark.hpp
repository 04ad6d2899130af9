#pragma once

#include <gtkmm/drawingarea.h>

#include "kit/Design/Emblems/VornAppIdentity.hpp"

namespace vorn {

// What the brand mark shows: a suite app's emblem, the running app's, or the maker's own mark.
class VornBrandMarkStyle {
public:
    static VornBrandMarkStyle app(VornAppIdentity identity) { return VornBrandMarkStyle(identity, false); }
    static VornBrandMarkStyle currentApp() { return VornBrandMarkStyle(std::nullopt, true); }
    static VornBrandMarkStyle quillSuite() { return VornBrandMarkStyle(std::nullopt, false); }

    // The emblem to show; none means the maker's mark (also for a process that is no suite app).
    std::optional<VornAppIdentity> emblem() const;

private:
    VornBrandMarkStyle(std::optional<VornAppIdentity> app, bool current) : app_(app), current_(current) {}
    std::optional<VornAppIdentity> app_;
    bool current_;
};

// The brand mark at `size` pixels: an app's emblem, or the maker's three-piece vector mark, each
// piece filled with a silver body gradient and a diagonal sheen.
class VornBrandMark : public Gtk::DrawingArea {
public:
    VornBrandMark(int size, VornBrandMarkStyle style);

    // Draws the maker's mark into a cairo context covering width x height.
    static void draw(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height);

private:
    VornBrandMarkStyle style_;
    int size_;
};

}  // namespace vorn
