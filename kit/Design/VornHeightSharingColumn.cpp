/*
 * Stacks the visible children from the top and asks for the sum of their heights plus the gaps.
 * When GTK then grants a height, each child is measured again at the granted width, and the
 * sharing rule splits what the gaps leave. Children are parented directly to this widget, so they
 * have to be released before it is gone.
 */
#include "kit/Design/VornHeightSharingColumn.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/Design/VornOwnedChildren.hpp"

namespace vorn {

VornHeightSharingColumn::VornHeightSharingColumn(int spacing, double floorShare)
    : spacing_(spacing), sharing_{floorShare} {
    VornOwnedChildren::releaseWhenDestroyed(*this);
}

VornHeightSharingColumn::~VornHeightSharingColumn() { VornOwnedChildren::release(*this); }

void VornHeightSharingColumn::append(Gtk::Widget& part) {
    part.set_parent(*this);
    queue_resize();
}

Gtk::SizeRequestMode VornHeightSharingColumn::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void VornHeightSharingColumn::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                            int& minimumBaseline, int& naturalBaseline) const {
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
    const auto parts = VornOwnedChildren::visible(*this);
    for (const auto* part : parts) {
        int partMinimum = 0, partNatural = 0, ignored = -1;
        if (orientation == Gtk::Orientation::HORIZONTAL) {
            // No height is passed (-1): the widths come first and the heights follow from them.
            // The widest part sets the column's width.
            part->measure(orientation, -1, partMinimum, partNatural, ignored, ignored);
            minimum = std::max(minimum, partMinimum);
            natural = std::max(natural, partNatural);
        } else {
            part->measure(orientation, forSize, partMinimum, partNatural, ignored, ignored);
            minimum += partMinimum;
            natural += partNatural;
        }
    }
    // Gaps stand only between visible parts: three parts at a spacing of 8 add 16, a single part
    // adds nothing.
    if (orientation == Gtk::Orientation::VERTICAL && parts.size() > 1) {
        minimum += spacing_ * static_cast<int>(parts.size() - 1);
        natural += spacing_ * static_cast<int>(parts.size() - 1);
    }
}

void VornHeightSharingColumn::size_allocate_vfunc(int width, int height, int) {
    const auto parts = VornOwnedChildren::visible(*this);
    if (parts.empty()) return;
    std::vector<VornHeightSharing::Part> sizes;
    for (const auto* part : parts) {
        int minimum = 0, natural = 0, ignored = -1;
        part->measure(Gtk::Orientation::VERTICAL, width, minimum, natural, ignored, ignored);
        sizes.push_back({minimum, natural});
    }
    // The gaps are not shared, so they come off first: a height of 300 with three parts and a
    // spacing of 10 leaves 280 to split.
    const auto heights = sharing_.heights(height - spacing_ * static_cast<int>(parts.size() - 1), sizes);
    int y = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i]->size_allocate(Gtk::Allocation(0, y, width, heights[i]), -1);
        y += heights[i] + spacing_;
    }
}

}  // namespace vorn
