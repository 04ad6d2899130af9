#pragma once

#include "kit/Design/VornColor.hpp"

#include <gtkmm/widget.h>

namespace vorn {

// The thin capsule bar under a spending row: a track as wide as the bar and a fill from the
// leading edge. Any ratio is taken; it is clamped when drawn.
class VornCompactProgressBar : public Gtk::Widget {
public:
    static constexpr int height = 5;

    VornCompactProgressBar(double ratio, VornColor tint);

    // 0 for a ratio of 0 or less (or not a number), 1 above 1.
    static double clamped(double ratio);
    // The fill's width on a bar `width` wide: at least 4 points once anything is filled.
    static double fillWidth(double ratio, double width);

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    double ratio_;
    VornColor tint_;
};

}  // namespace vorn
