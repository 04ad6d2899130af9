/*
 * Feeds the children's natural sizes to VornFlowLayout twice, once when GTK measures and once when
 * it allocates. Measuring turns a width into the height its rows need; allocation repeats the
 * wrapping at the final width and positions each child. Both passes take their children from
 * VornOwnedChildren::visible, so they must see the same list for the height to match the rows.
 */
#include "kit/Design/VornFlowBox.hpp"

#include "kit/Design/VornOwnedChildren.hpp"

#include <algorithm>
#include <cmath>

namespace vorn {

VornFlowBox::VornFlowBox(double spacing, double lineSpacing) : layout_{spacing, lineSpacing} {
    VornOwnedChildren::releaseWhenDestroyed(*this);
}

VornFlowBox::~VornFlowBox() { VornOwnedChildren::release(*this); }

void VornFlowBox::append(Gtk::Widget& child) {
    child.set_parent(*this);
    queue_resize();
}

void VornFlowBox::remove(Gtk::Widget& child) {
    // A widget that belongs to another parent is left alone.
    if (child.get_parent() != this) return;
    child.unparent();
    queue_resize();
}

std::vector<VornSize> VornFlowBox::naturalSizes(const std::vector<const Gtk::Widget*>& children) {
    std::vector<VornSize> sizes;
    sizes.reserve(children.size());
    for (auto* child : children) {
        Gtk::Requisition minimum, natural;
        child->get_preferred_size(minimum, natural);
        sizes.push_back({static_cast<double>(natural.get_width()), static_cast<double>(natural.get_height())});
    }
    return sizes;
}

Gtk::SizeRequestMode VornFlowBox::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH; }

void VornFlowBox::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    const auto sizes = naturalSizes(VornOwnedChildren::visible(*this));
    double widest = 0;
    for (const auto& size : sizes) widest = std::max(widest, size.width);
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        // Narrowest: one child per row; natural: everything on one row.
        minimum = static_cast<int>(std::ceil(widest));
        // Children 50 and 30 wide with spacing 10 give a minimum of 50 and a natural width of 90.
        natural = std::max(minimum,
                           static_cast<int>(std::ceil(layout_.sizeThatFits(VornFlowLayout::unlimited, sizes).width)));
        return;
    }
    // A negative forSize means no width was given, so the height is that of the narrowest layout.
    // A width below the widest child is raised to it.
    const double width = forSize >= 0 ? std::max<double>(forSize, widest) : widest;
    minimum = natural = static_cast<int>(std::ceil(layout_.sizeThatFits(width, sizes).height));
}

void VornFlowBox::size_allocate_vfunc(int width, int, int) {
    const auto children = VornOwnedChildren::visible(*this);
    // Sizes, origins and children are matched by index, so both lists must come in the same order.
    const auto sizes = naturalSizes(VornOwnedChildren::visible(std::as_const(*this)));
    const auto origins = layout_.place(0, 0, width, sizes);
    // Right-to-left text runs its rows from the right.
    const bool mirrored = get_direction() == Gtk::TextDirection::RTL;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // In a width of 100, a child 30 wide at x 60 is mirrored to 100 - 60 - 30 = 10.
        const double x = mirrored ? width - origins[i].x - sizes[i].width : origins[i].x;
        children[i]->size_allocate(
            Gtk::Allocation(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(origins[i].y)),
                            static_cast<int>(sizes[i].width), static_cast<int>(sizes[i].height)),
            -1);
    }
}

}  // namespace vorn
