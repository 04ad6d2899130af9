/*
 * Places two widgets side by side or one above the other, depending on the width. One test on
 * their natural widths decides which, and both measuring and allocation go through it, so the
 * height asked for matches the layout that is drawn. Heights follow from widths: the split of the
 * width is settled first, then each part is measured at its share.
 */
#include "kit/Design/VornLeadingTrailingRow.hpp"

#include "kit/Design/VornOwnedChildren.hpp"

#include <algorithm>

namespace vorn {

// The parts are held by reference, so both must stay alive for as long as the row is measured or
// allocated.
VornLeadingTrailingRow::VornLeadingTrailingRow(Gtk::Widget& leading, Gtk::Widget& trailing, int spacing,
                                               int lineSpacing)
    : leading_(leading), trailing_(trailing), spacing_(spacing), lineSpacing_(lineSpacing) {
    VornOwnedChildren::releaseWhenDestroyed(*this);
    leading_.set_parent(*this);
    trailing_.set_parent(*this);
}

VornLeadingTrailingRow::~VornLeadingTrailingRow() { VornOwnedChildren::release(*this); }

int VornLeadingTrailingRow::naturalWidth(const Gtk::Widget& part) {
    int minimum = 0, natural = 0, minimumBaseline = 0, naturalBaseline = 0;
    part.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, minimumBaseline, naturalBaseline);
    return natural;
}

int VornLeadingTrailingRow::naturalHeight(const Gtk::Widget& part, int width) {
    int minimum = 0, natural = 0, minimumBaseline = 0, naturalBaseline = 0;
    part.measure(Gtk::Orientation::VERTICAL, width, minimum, natural, minimumBaseline, naturalBaseline);
    return natural;
}

bool VornLeadingTrailingRow::sharesOneRow(int width) const {
    // An exact fit still counts as one row: parts of 120 and 60 with a spacing of 10 share a row
    // at 190 and are stacked at 189.
    return naturalWidth(leading_) + spacing_ + naturalWidth(trailing_) <= width;
}

VornLeadingTrailingRow::Heights VornLeadingTrailingRow::heightsAt(int width) const {
    const int trailingWidth = std::min(naturalWidth(trailing_), width);
    // On one row the leading part gets all that the trailing part and the gap leave: at 300, with
    // a trailing part of 60 and a gap of 10, it gets 230. Stacked, it gets the full width.
    const int leadingWidth = sharesOneRow(width) ? width - spacing_ - trailingWidth : width;
    return {naturalHeight(leading_, leadingWidth), naturalHeight(trailing_, trailingWidth)};
}

Gtk::SizeRequestMode VornLeadingTrailingRow::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void VornLeadingTrailingRow::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                           int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        // Narrowest: the trailing part whole, the leading part as narrow as it goes, one above the other.
        int leadingMinimum = 0, leadingNatural = 0, base = 0, naturalBase = 0;
        leading_.measure(Gtk::Orientation::HORIZONTAL, -1, leadingMinimum, leadingNatural, base, naturalBase);
        minimum = std::max(leadingMinimum, naturalWidth(trailing_));
        // At exactly this width the one-row test passes, so a row given its natural width is never
        // stacked.
        natural = leadingNatural + spacing_ + naturalWidth(trailing_);
        return;
    }
    // With no width given (-1), the height is that of the natural width, which is the one-row
    // layout.
    const int width = forSize >= 0 ? forSize : naturalWidth(leading_) + spacing_ + naturalWidth(trailing_);
    const auto heights = heightsAt(width);
    // Minimum and natural are the same, so the row does not offer to shrink below what its parts
    // need at this width.
    minimum = natural = sharesOneRow(width) ? std::max(heights.leading, heights.trailing)
                                            : heights.leading + lineSpacing_ + heights.trailing;
}

void VornLeadingTrailingRow::size_allocate_vfunc(int width, int height, int) {
    const bool mirrored = get_direction() == Gtk::TextDirection::RTL;
    const auto heights = heightsAt(width);
    const int trailingWidth = std::min(naturalWidth(trailing_), width);
    const bool oneRow = sharesOneRow(width);
    // This must stay the same split as in `heightsAt`, or the parts would be drawn at widths other
    // than those they were measured at.
    const int leadingWidth = oneRow ? width - spacing_ - trailingWidth : width;
    const int trailingTop = oneRow ? 0 : heights.leading + lineSpacing_;
    const int rowHeight = oneRow ? height : heights.leading;
    // Stacked, any spare height goes to the trailing part: with 50 granted, a leading height of 20
    // and a line spacing of 4, it starts at 24 and gets 26.
    const int trailingHeight = oneRow ? height : height - trailingTop;
    // Allocations count from the left in either direction, so mirroring is done by hand: at 300
    // with a trailing part of 60 and a gap of 10, the leading part starts at 0, or at 70 when
    // mirrored, and the trailing part at 240, or at 0.
    leading_.size_allocate(Gtk::Allocation(mirrored ? width - leadingWidth : 0, 0, leadingWidth, rowHeight), -1);
    trailing_.size_allocate(
        Gtk::Allocation(mirrored ? 0 : width - trailingWidth, trailingTop, trailingWidth, trailingHeight), -1);
}

}  // namespace vorn
