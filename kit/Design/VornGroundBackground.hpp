#pragma once

#include <gdkmm/texture.h>
#include <gtkmm/widget.h>

#include "kit/Design/VornProductPalette.hpp"

namespace vorn {

// The palette's ground: a diagonal gradient of its three stops with a soft white glow in the
// top-leading corner. Draws only; clicks pass through.
//
// The gradient is painted once per size into a kept picture, and each frame draws from it: a page
// behind a see-through web view repaints its whole area on every page frame, and working out a
// gradient pixel by pixel there cost more than the page's own drawing. The picture is a quarter of the
// drawn size each way, at a sixteenth of the memory: the ground changes by less than a colour step
// over four pixels, so scaling it up smoothly shows the same picture. It is drawn as a texture, which
// the renderer scales straight into the frame; drawing commands (a cairo node) would first be replayed
// into an image the size of the frame's damage, a page-sized copy on every page frame.
class VornGroundBackground : public Gtk::Widget {
public:
    explicit VornGroundBackground(VornProductPalette palette);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    // The kept picture for this size and scale, painted again only when either changed.
    const Glib::RefPtr<Gdk::Texture>& ground(int width, int height, int scale);

    VornProductPalette palette_;
    Glib::RefPtr<Gdk::Texture> ground_;
    int groundWidth_ = 0;
    int groundHeight_ = 0;
    int groundScale_ = 0;
};

}  // namespace vorn
