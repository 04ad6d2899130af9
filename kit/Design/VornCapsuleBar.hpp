#pragma once

#include <gtkmm/drawingarea.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// A progress bar as a capsule track with a capsule fill whose gradient runs left to right; a
// small positive share still shows a sliver.
class VornCapsuleBar : public Gtk::DrawingArea {
public:
    struct Look {
        double height = 6;
        VornColor track;
        VornColor fillFrom;
        VornColor fillTo;
        double minimumFill = 4;  // points, when the share is above 0
    };
    VornCapsuleBar(double fraction, const Look& look);

    // The fill's width on a bar `width` wide: the share (limited to 0...1) of it, but at least the
    // minimum when the share is above 0.
    static double fillWidth(double fraction, double width, double minimumFill);

private:
    double fraction_;
    Look look_;
};

}  // namespace vorn
