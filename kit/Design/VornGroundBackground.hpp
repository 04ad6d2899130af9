#pragma once

#include <gtkmm/widget.h>

#include "kit/Design/VornProductPalette.hpp"

namespace vorn {

// The palette's ground: a diagonal gradient of its three stops with a soft white glow in the
// top-leading corner. Draws only; clicks pass through.
class VornGroundBackground : public Gtk::Widget {
public:
    explicit VornGroundBackground(VornProductPalette palette);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    VornProductPalette palette_;
};

}  // namespace vorn
