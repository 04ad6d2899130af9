/*
 * Lays out child widgets in a grid whose column count follows from the width it is given.
 * Measuring and allocating both derive columns, column width and row heights through the same
 * helpers, so the height requested for a width matches the space the rows then take. Only the
 * children reported as visible take part, so a hidden child leaves no hole.
 */
#include "kit/Design/VornAdaptiveGrid.hpp"

#include "kit/Design/VornOwnedChildren.hpp"

#include <algorithm>
#include <cmath>

namespace vorn {

VornAdaptiveGrid::VornAdaptiveGrid(double minimumColumnWidth, double columnSpacing, double rowSpacing)
    : minimumColumnWidth_(minimumColumnWidth), columnSpacing_(columnSpacing), rowSpacing_(rowSpacing) {
    VornOwnedChildren::releaseWhenDestroyed(*this);
}

VornAdaptiveGrid::~VornAdaptiveGrid() { VornOwnedChildren::release(*this); }

void VornAdaptiveGrid::append(Gtk::Widget& child) {
    child.set_parent(*this);
    queue_resize();
}

int VornAdaptiveGrid::columnsFor(double width, double minimumColumnWidth, double columnSpacing) {
    // One spacing is added to the width because n columns have only n - 1 gaps. For width 320,
    // minimum 100 and spacing 10, 330 / 110 gives 3 columns.
    return std::max(1, static_cast<int>(std::floor((width + columnSpacing) / (minimumColumnWidth + columnSpacing))));
}

int VornAdaptiveGrid::columnWidth(int width) const {
    const int columns = columnsFor(width, minimumColumnWidth_, columnSpacing_);
    // The fraction is dropped so that the columns never exceed the width: 325 with two gaps of 10
    // leaves 305, or 101 for each of 3 columns.
    return std::max(0, static_cast<int>((width - columnSpacing_ * (columns - 1)) / columns));
}

std::vector<int> VornAdaptiveGrid::rowHeights(int width) const {
    const auto children = VornOwnedChildren::visible(*this);
    const int columns = columnsFor(width, minimumColumnWidth_, columnSpacing_);
    // Rounds up so a partly filled last row counts: 7 children in 3 columns need 3 rows. No
    // children give no rows.
    std::vector<int> heights((children.size() + columns - 1) / columns, 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        int minimum = 0, natural = 0, minimumBaseline = 0, naturalBaseline = 0;
        // Heights are asked for at the column width the child will be allocated, since wrapped
        // content grows taller when narrower.
        children[i]->measure(Gtk::Orientation::VERTICAL, columnWidth(width), minimum, natural, minimumBaseline,
                             naturalBaseline);
        heights[i / columns] = std::max(heights[i / columns], natural);
    }
    return heights;
}

Gtk::SizeRequestMode VornAdaptiveGrid::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH; }

void VornAdaptiveGrid::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                     int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    const auto children = VornOwnedChildren::visible(*this);
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        // Narrowest: one column; natural: every child side by side at the minimum width.
        int widest = 0;
        for (auto* child : children) {
            int min = 0, nat = 0, minBase = 0, natBase = 0;
            child->measure(Gtk::Orientation::HORIZONTAL, -1, min, nat, minBase, natBase);
            widest = std::max(widest, min);
        }
        // A child that needs more than the minimum column width raises the grid's own minimum, so
        // one column can hold it.
        minimum = std::max(widest, static_cast<int>(std::ceil(minimumColumnWidth_)));
        // Counting at least one keeps the gap term from going negative in an empty grid. Four
        // children at 100 with spacing 10 ask for 430.
        const auto count = static_cast<double>(std::max<std::size_t>(children.size(), 1));
        natural =
            std::max(minimum, static_cast<int>(std::ceil(count * minimumColumnWidth_ + (count - 1) * columnSpacing_)));
        return;
    }
    // A negative forSize means no width is known yet, so the height is that of the grid at its
    // minimum column width.
    const int width = forSize >= 0 ? forSize : static_cast<int>(std::ceil(minimumColumnWidth_));
    const auto heights = rowHeights(width);
    int total = 0;
    // Adding to an int drops the spacing's fraction at each row, which agrees with the whole-pixel
    // steps used when allocating.
    for (std::size_t row = 0; row < heights.size(); ++row) total += heights[row] + (row > 0 ? rowSpacing_ : 0);
    minimum = natural = total;
}

void VornAdaptiveGrid::size_allocate_vfunc(int width, int, int) {
    const auto children = VornOwnedChildren::visible(*this);
    const int columns = columnsFor(width, minimumColumnWidth_, columnSpacing_);
    const int column = columnWidth(width);
    const auto heights = rowHeights(width);
    int y = 0;
    for (std::size_t row = 0; row < heights.size(); ++row) {
        for (int c = 0; c < columns; ++c) {
            const std::size_t i = row * columns + c;
            if (i >= children.size()) break;
            // Each x is rounded from the exact product, so errors do not build up: columns of 100
            // with spacing 7.5 start at 0, 108 and 215.
            const int x = static_cast<int>(std::lround(c * (column + columnSpacing_)));
            children[i]->size_allocate(Gtk::Allocation(x, y, column, heights[row]), -1);
        }
        y += heights[row] + static_cast<int>(rowSpacing_);
    }
}

}  // namespace vorn
