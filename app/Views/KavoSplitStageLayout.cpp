/*
 * Places up to three widgets side by side over the stage's full height: one pane alone, or two
 * panes with a divider between them. A call to setSplit changes which children are visible and
 * queues an allocation; GTK then calls size_allocate_vfunc, which positions the children and
 * records the widths that the getters report. The children are held by reference and unparented in
 * the destructor, so they must outlive the layout.
 */
#include "app/Views/KavoSplitStageLayout.hpp"

#include "app/Layout/KavoStageLayout.hpp"

#include <algorithm>

namespace vorn {

KavoSplitStageLayout::KavoSplitStageLayout(Gtk::Widget& primary, Gtk::Widget& divider, Gtk::Widget& secondary,
                                           std::function<double()> splitRatio)
    : primary_(primary), divider_(divider), secondary_(secondary), splitRatio_(std::move(splitRatio)) {
    set_hexpand(true);
    set_vexpand(true);
    primary_.set_parent(*this);
    divider_.set_parent(*this);
    secondary_.set_parent(*this);
    divider_.set_visible(false);
    secondary_.set_visible(false);
}

// GTK expects a widget to let go of its children before it is finalized.
KavoSplitStageLayout::~KavoSplitStageLayout() {
    primary_.unparent();
    divider_.unparent();
    secondary_.unparent();
}

void KavoSplitStageLayout::setSplit(bool split) {
    if (split_ == split) return;
    split_ = split;
    divider_.set_visible(split);
    secondary_.set_visible(split);
    // Needed for the widths: an unchanged state returns above without a new layout.
    queue_allocate();
}

Gtk::SizeRequestMode KavoSplitStageLayout::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::CONSTANT_SIZE;
}

void KavoSplitStageLayout::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                         int& minimum_baseline, int& natural_baseline) const {
    // The stage takes whatever room the row leaves; its panes never push the window wider.
    minimum = 0;
    natural = 0;
    minimum_baseline = natural_baseline = -1;
    (void)orientation;
}

namespace {

// GTK wants every child measured before it is given a size.
void allocate(Gtk::Widget& child, int x, int width, int height) {
    int minimum = 0, natural = 0, minimumBaseline = 0, naturalBaseline = 0;
    // The results are dropped; only the calls matter.
    child.measure(Gtk::Orientation::HORIZONTAL, height, minimum, natural, minimumBaseline, naturalBaseline);
    child.measure(Gtk::Orientation::VERTICAL, width, minimum, natural, minimumBaseline, naturalBaseline);
    child.size_allocate(Gtk::Allocation(x, 0, width, height), -1);
}

}  // namespace

void KavoSplitStageLayout::size_allocate_vfunc(int width, int height, int) {
    lastStageWidth_ = KavoStageLayout::stageWidth(width);
    if (!split_) {
        // Alone, the primary pane spans the full width, and the ratio is not asked for.
        lastPrimaryWidth_ = width;
        allocate(primary_, 0, width, height);
        return;
    }
    // The ratio is read anew at each split allocation, so a changed ratio shows with the next one.
    // The cast drops fractions of a pixel.
    const int primary = static_cast<int>(KavoStageLayout::primaryWidth(width, splitRatio_()));
    const int divider = static_cast<int>(KavoStageLayout::dividerWidth);
    lastPrimaryWidth_ = primary;
    allocate(primary_, 0, primary, height);
    allocate(divider_, primary, divider, height);
    // The second pane takes the remainder, including dropped fractions: with a width of 1000, a
    // primary of 600 and a divider of 8 it gets 392 at x 608. A stage too narrow for the others
    // gives 0, never a negative width.
    allocate(secondary_, primary + divider, std::max(0, width - primary - divider), height);
}

}  // namespace vorn
