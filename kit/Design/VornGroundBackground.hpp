#pragma once

#include <cairomm/surface.h>
#include <gtkmm/widget.h>

#include "kit/Design/VornProductPalette.hpp"

namespace vorn {

// The palette's ground: a diagonal gradient of its three stops with a soft white glow in the
// top-leading corner. Draws only; clicks pass through.
//
// The gradient is painted once per size into a kept image, and each frame copies from it: a page
// behind a see-through web view repaints its whole area on every page frame, and working out a
// gradient pixel by pixel there cost more than the page's own drawing. The image is a quarter of the
// drawn size each way and is scaled up without smoothing, which copies as fast: the ground changes
// by less than a colour step over four pixels, so the picture stays the same at a sixteenth of the
// memory.
class VornGroundBackground : public Gtk::Widget {
public:
    explicit VornGroundBackground(VornProductPalette palette);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    // The kept image for this size and scale, painted again only when either changed.
    const Cairo::RefPtr<Cairo::ImageSurface>& ground(int width, int height, int scale);

    VornProductPalette palette_;
    Cairo::RefPtr<Cairo::ImageSurface> ground_;
    int groundWidth_ = 0;
    int groundHeight_ = 0;
    int groundScale_ = 0;
};

}  // namespace vorn
