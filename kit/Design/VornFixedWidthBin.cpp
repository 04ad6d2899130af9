/*
 * A widget that parents a single child itself and answers GTK's layout calls for it. Measuring
 * settles the width first and asks the child for its height at that width; allocation then gives
 * the child the whole area.
 */
#include "kit/Design/VornFixedWidthBin.hpp"

#include <algorithm>

namespace vorn {

VornFixedWidthBin::VornFixedWidthBin(int width) : width_(width) {
    // A bin its parent disposes is finalized before its C++ side goes, and must not still hold its child then.
    signal_destroy().connect(sigc::mem_fun(*this, &VornFixedWidthBin::releaseChild));
}

VornFixedWidthBin::~VornFixedWidthBin() { releaseChild(); }

// Runs on the destroy signal and again from the destructor; clearing the pointer makes the second
// run do nothing.
void VornFixedWidthBin::releaseChild() {
    if (child_) child_->unparent();
    child_ = nullptr;
}

void VornFixedWidthBin::setChild(Gtk::Widget& child) {
    // The earlier child is let go first, as the bin holds one at a time.
    if (child_) child_->unparent();
    child_ = &child;
    child_->set_parent(*this);
}

Gtk::SizeRequestMode VornFixedWidthBin::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

// The larger of the fixed width and the child's minimum: with a width of 200, a minimum of 150
// gives 200 and one of 260 gives 260.
int VornFixedWidthBin::widthFor(const Gtk::Widget& child) const {
    int minimum = 0, natural = 0, minimumBaseline = -1, naturalBaseline = -1;
    child.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, minimumBaseline, naturalBaseline);
    return std::max(width_, minimum);
}

void VornFixedWidthBin::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                      int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    if (!child_ || !child_->get_visible()) {
        // Without a visible child the bin keeps its width but takes no height.
        minimum = natural = orientation == Gtk::Orientation::HORIZONTAL ? width_ : 0;
        return;
    }
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        minimum = natural = widthFor(*child_);
        return;
    }
    // A negative forSize means no width is given, so the height is measured for the width the bin
    // would ask for.
    child_->measure(orientation, forSize < 0 ? widthFor(*child_) : forSize, minimum, natural, minimumBaseline,
                    naturalBaseline);
}

void VornFixedWidthBin::size_allocate_vfunc(int width, int height, int baseline) {
    if (child_ && child_->get_visible()) child_->size_allocate(Gtk::Allocation(0, 0, width, height), baseline);
}

}  // namespace vorn
