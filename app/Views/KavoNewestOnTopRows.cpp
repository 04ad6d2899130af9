#include "app/Views/KavoNewestOnTopRows.hpp"

#include <algorithm>

namespace vorn {

KavoNewestOnTopRows::KavoNewestOnTopRows(int spacing) : spacing_(spacing) {
    // A widget its parent disposes is finalized before its C++ side goes, and must not still hold rows then.
    signal_destroy().connect(sigc::mem_fun(*this, &KavoNewestOnTopRows::releaseRows));
}

KavoNewestOnTopRows::~KavoNewestOnTopRows() { releaseRows(); }

void KavoNewestOnTopRows::releaseRows() {
    while (auto* row = get_first_child()) row->unparent();
}

void KavoNewestOnTopRows::placeBelow(Gtk::Widget& row, Gtk::Widget* above) {
    // Below on screen is before among the children; the end of them is the top.
    if (row.get_parent() == this && row.get_next_sibling() == above) return;
    if (above)
        row.insert_before(*this, *above);
    else
        row.insert_at_end(*this);
}

void KavoNewestOnTopRows::remove(Gtk::Widget& row) {
    if (row.get_parent() == this) row.unparent();
}

std::vector<Gtk::Widget*> KavoNewestOnTopRows::rowsFromTop() {
    std::vector<Gtk::Widget*> rows;
    for (auto* row = get_last_child(); row; row = row->get_prev_sibling()) rows.push_back(row);
    return rows;
}

Gtk::SizeRequestMode KavoNewestOnTopRows::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void KavoNewestOnTopRows::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                        int& minimumBaseline, int& naturalBaseline) const {
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
    if (orientation == Gtk::Orientation::VERTICAL && forSize < 0) forSize = widthOnScreen();
    int shown = 0;
    for (const auto* row = get_first_child(); row; row = row->get_next_sibling()) {
        if (!row->get_visible()) continue;
        int rowMinimum = 0, rowNatural = 0, ignored = -1;
        if (orientation == Gtk::Orientation::HORIZONTAL) {
            row->measure(orientation, -1, rowMinimum, rowNatural, ignored, ignored);
            minimum = std::max(minimum, rowMinimum);
            natural = std::max(natural, rowNatural);
        } else {
            row->measure(orientation, forSize, rowMinimum, rowNatural, ignored, ignored);
            minimum += rowMinimum;
            natural += rowNatural;
            ++shown;
        }
    }
    if (shown > 1) {
        minimum += spacing_ * (shown - 1);
        natural += spacing_ * (shown - 1);
    }
}

int KavoNewestOnTopRows::widthOnScreen() const {
    if (get_width() <= 0) return -1;
    int minimum = 0, natural = 0, ignored = -1;
    measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, ignored, ignored);
    return std::max(get_width(), minimum);
}

void KavoNewestOnTopRows::size_allocate_vfunc(int width, int height, int) {
    // Rows get their natural heights while they all fit, as a box gives them, else their smallest.
    int minimum = 0, natural = 0, ignored = -1;
    measure(Gtk::Orientation::VERTICAL, width, minimum, natural, ignored, ignored);
    const bool naturalFits = natural <= height;
    int y = 0;
    for (auto* row = get_last_child(); row; row = row->get_prev_sibling()) {
        if (!row->get_visible()) continue;
        int rowMinimum = 0, rowNatural = 0;
        row->measure(Gtk::Orientation::VERTICAL, width, rowMinimum, rowNatural, ignored, ignored);
        const int rowHeight = naturalFits ? rowNatural : rowMinimum;
        row->size_allocate(Gtk::Allocation(0, y, width, rowHeight), -1);
        y += rowHeight + spacing_;
    }
}

void KavoNewestOnTopRows::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!inView_.snapshot(snapshot, false)) Gtk::Widget::snapshot_vfunc(snapshot);
}

}  // namespace vorn
